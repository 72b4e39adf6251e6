#include "meta/car/CarStage.h"

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "game/camera/CameraConstantWidth.h"
#include "game/camera/MainMetaGarageCamera.h"
#include "meta/car/CarTurntable.h"

#include <cmath>
#include <memory>

namespace Common::BaseLogic::MetaCar {

namespace {

namespace P = engine::render::primitives;
using engine::GameObject;
using engine::render::Material;
using engine::render::MeshRenderer;

// The car's middle, above the spawn point, which the framings are aimed by.
constexpr glm::vec3 kFocus{0.0f, 0.75f, 0.0f};
constexpr float kPlateRadius = 3.1f;
constexpr float kPlateHeight = 0.18f;
// The plinth stands on the floor and the plate's top above the plinth's: no two surfaces share a
// height (they would flicker where they meet).
constexpr float kPlinthHeight = 0.1f;
constexpr float kPlateTop = 0.14f;

Material Lit(const glm::vec3& rgb, float gloss) {
    Material m;
    m.base_color = glm::vec4(rgb, 1.0f);
    m.gloss = gloss;
    return m;
}

void AddMesh(GameObject* parent, const char* name, engine::render::MeshData data, const Material& material, glm::vec3 at,
             glm::vec3 euler = glm::vec3(0.0f)) {
    auto* go = GameObject::create(name, parent);
    go->transform().set_local_position(at);
    go->transform().set_local_euler_angles(euler);
    auto* r = go->add_component<MeshRenderer>();
    auto mesh = std::make_shared<engine::render::Mesh>();
    mesh->set_data(data);
    r->mesh = std::move(mesh);
    r->material = material;
}

// The turning plate: a dark disc with a yellow rim and stripes, on a wider plinth whose light
// edge stands out from the floor.
void BuildPlate(GameObject* turntable, GameObject* root) {
    AddMesh(root, "Plinth", P::cylinder(kPlateRadius + 0.35f, kPlinthHeight, 72), Lit({0.93f, 0.95f, 0.98f}, 0.35f),
            {0, kPlinthHeight * 0.5f, 0});
    Material glow;
    glow.base_color = {0.45f, 0.80f, 1.0f, 1.0f};
    glow.unlit = true;
    AddMesh(root, "Glow", P::torus(kPlateRadius + 0.35f, 0.035f, 96, 8), glow, {0, kPlinthHeight, 0});
    AddMesh(turntable, "Plate", P::cylinder(kPlateRadius, kPlateHeight, 72), Lit({0.24f, 0.29f, 0.34f}, 0.45f), {0, -kPlateHeight * 0.5f, 0});
    AddMesh(turntable, "Rim", P::torus(kPlateRadius, 0.06f, 96, 10), Lit({1.0f, 0.78f, 0.24f}, 0.5f), {0, -0.02f, 0});
    const Material stripe = Lit({1.0f, 0.78f, 0.24f}, 0.4f);
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        const glm::vec3 at = engine::render::euler_degrees(0.0f, a, 0.0f) * glm::vec3(0.0f, 0.004f, kPlateRadius - 0.45f);
        AddMesh(turntable, "Stripe", P::box({0.16f, 0.01f, 0.55f}), stripe, at, {0.0f, a, 0.0f});
    }
}

} // namespace

namespace {
// Degrees below the view's axis at which a point shows at `screenY` of the height.
float BelowAxis(float screenY, float fovDegrees) {
    return glm::degrees(std::atan((2.0f * screenY - 1.0f) * std::tan(glm::radians(fovDegrees) * 0.5f)));
}
} // namespace

float CarStage::ShiftPitch(float fromY, float toY, float fovDegrees) { return BelowAxis(toY, fovDegrees) - BelowAxis(fromY, fovDegrees); }

glm::vec3 CarStage::FramingRotation(const glm::vec3& offset, const glm::vec3& focus, float screenY, float fovDegrees) {
    const glm::vec3 to = focus - offset;
    const float length = glm::length(to);
    if (!(length > 1e-4f)) return glm::vec3(0.0f);
    const glm::vec3 dir = to / length;
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    const float pitch = glm::degrees(std::asin(glm::clamp(-dir.y, -1.0f, 1.0f)));
    // Looking lower than the focus by this much shows it at screenY.
    const float below = BelowAxis(screenY, fovDegrees);
    return {pitch + below, yaw < 0.0f ? yaw + 360.0f : yaw, 0.0f};
}

CarStage CarStage::Build(bool drawing) {
    CarStage stage;
    GameObject* root = GameObject::create("CarStage");
    GameObject* turntableObject = GameObject::create("Turntable", root);
    turntableObject->transform().set_local_position({0.0f, kPlateTop, 0.0f});
    auto* turntable = turntableObject->add_component<CarTurntable>();
    GameObject* spawn = GameObject::create("Spawn", turntableObject);
    if (drawing) BuildPlate(turntableObject, root);

    GameObject* camera = GameObject::create("CarCamera", root);
    engine::render::CameraView* view = nullptr;
    if (drawing) {
        view = camera->add_component<engine::render::CameraView>();
        view->camera.fov_y_degrees = kCarSceneFov;
        view->camera.near_plane = 0.2f;
        view->camera.far_plane = 140.0f;
        camera->add_component<Utilities::CameraConstantWidth>();
    }
    auto* rig = camera->add_component<MetaGarage::CameraSystem::MainMetaGarageCamera>();
    // The overview from the front right, the menu framing further back and higher.
    rig->_garageOffset = {4.9f, 3.3f, 6.6f};
    rig->_garageRotation = FramingRotation(rig->_garageOffset, kFocus, kCarScreenY);
    rig->_menuOffset = rig->_garageOffset * 1.3f + glm::vec3(0.0f, 1.2f, 0.0f);
    rig->_menuRotation = FramingRotation(rig->_menuOffset, kFocus, kCarScreenY);
    rig->_smoothMenuSpeed = 0.8f;
    rig->_smoothGarageSpeed = 1.0f;
    rig->_smoothCarSpeed = 0.9f;
    rig->_smoothSpeed = 6.0f;
    rig->_animType = engine::tween::Ease::OutCubic;
    rig->SetTarget(spawn);

    stage.root = engine::Ref<GameObject>(root);
    stage.turntable = engine::Ref<CarTurntable>(turntable);
    stage.spawn = engine::Ref<GameObject>(spawn);
    stage.camera = engine::Ref<GameObject>(camera);
    stage.view = engine::Ref<engine::render::CameraView>(view);
    stage.rig = engine::Ref<MetaGarage::CameraSystem::MainMetaGarageCamera>(rig);
    return stage;
}

} // namespace Common::BaseLogic::MetaCar
