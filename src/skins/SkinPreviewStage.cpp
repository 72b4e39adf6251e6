/*
 * Builds the skin shop's preview scene from generated meshes and a generated backdrop, and sways
 * the models shown in it. Build makes the root first, then the scenery, the turning parent, the
 * camera with its render texture, and the parking spot, each below the root. The returned struct
 * holds plain pointers to these objects, while the texture is shared between the struct and the
 * camera's view. The turntable runs by itself once its object is active, turning whatever hangs
 * below it.
 */
#include "skins/SkinPreviewStage.h"

#include "engine/runtime/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/render/SceneComponents.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Common::BaseLogic::Skins {

namespace {

namespace P = engine::render::primitives;
using engine::GameObject;
using engine::render::Material;

// Splits 0xRRGGBB into channels of 0 to 1: 0x2E9BFF gives about (0.18, 0.61, 1.0).
glm::vec3 Rgb(unsigned rgb) { return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f}; }

// A soft spotlight look: light in the middle, the game's blue at the edges.
std::shared_ptr<engine::render::Texture> BackdropTexture() {
    const int n = 128;
    const glm::vec3 inner = Rgb(0xF2F8FF), outer = Rgb(0x7DB7F2);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Measured from a centre a little off the middle, at 0.42 of the height; the factor
            // 1.25 squeezes the glow vertically into an ellipse.
            const glm::vec2 d((static_cast<float>(x) + 0.5f) / n - 0.5f, ((static_cast<float>(y) + 0.5f) / n - 0.42f) * 1.25f);
            // Reaches 1 at a distance of 1 / 2.2, about 0.45, so the outer colour is complete
            // before the left and right edges. The smoothstep in the mix below hides where the
            // fade starts and ends.
            const float t = std::clamp(glm::length(d) * 2.2f, 0.0f, 1.0f);
            const glm::vec3 c = glm::mix(inner, outer, t * t * (3.0f - 2.0f * t));
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
            p[3] = 255;
        }
    }
    auto texture = std::make_shared<engine::render::Texture>();
    texture->create(n, n, engine::render::TextureFormat::Rgba8, px);
    return texture;
}

// Position and angles (degrees) are relative to the parent. Each call makes a mesh of its own,
// owned by the renderer.
void AddMesh(GameObject* parent, const char* name, engine::render::MeshData data, const Material& material,
             const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
    auto* go = GameObject::create(name, parent);
    go->transform().set_local_position(position);
    go->transform().set_local_euler_angles(euler);
    auto* renderer = go->add_component<engine::render::MeshRenderer>();
    renderer->mesh = std::make_shared<const engine::render::Mesh>(std::move(data));
    renderer->material = material;
}

} // namespace

// Applied at once, so the object does not show the angle it was switched off at until the next
// update.
void SkinPreviewTurntable::on_enable() {
    _time = 0.0f;
    Apply();
}

void SkinPreviewTurntable::update() {
    _time += engine::Engine::current().time().unscaled_delta_time();
    Apply();
}

// With the defaults the yaw is 108 at the start, 132 after 1.5 seconds, 108 again after 3 and 84
// after 4.5. A period of zero or less holds it at baseYaw instead of dividing by it.
void SkinPreviewTurntable::Apply() {
    const float phase = periodSeconds > 0.0f ? _time / periodSeconds * 6.2831853f : 0.0f;
    transform().set_local_euler_angles({0.0f, baseYaw + swingDegrees * std::sin(phase), 0.0f});
}

SkinPreviewStage SkinPreviewStage::Build(GameObject* parent) {
    SkinPreviewStage stage;
    stage.root = GameObject::create("SkinPreviewStage", parent);
    // Set in world space after parenting, so the parent's own position and rotation do not move
    // the stage. glm::quat takes w first, which makes the next line the identity rotation.
    stage.root->transform().set_position(kPlace);
    stage.root->transform().set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    Material backdrop;
    backdrop.texture = BackdropTexture();
    backdrop.unlit = true;
    backdrop.fog = false;
    backdrop.double_sided = true;
    // The plane is tipped upright behind the models, 4.45 from the camera along Z and so well
    // before its far plane of 12. At that distance a 30 degree view is about 2.4 high, which the
    // 10 by 10 plane amply covers.
    AddMesh(stage.root, "Backdrop", P::plane({10.0f, 10.0f}, 1), backdrop, {0.0f, 0.0f, 2.6f}, {-90.0f, 0.0f, 0.0f});
    Material pedestal;
    pedestal.base_color = glm::vec4(Rgb(0xF7FAFF), 1.0f);
    pedestal.gloss = 0.25f;
    pedestal.fog = false;
    AddMesh(stage.root, "Pedestal", P::cylinder(0.62f, 0.1f, 64), pedestal, {0.0f, -0.6f, 0.0f});
    // Copied from the pedestal to keep the fog off; only the colour and gloss differ.
    Material rim = pedestal;
    rim.base_color = glm::vec4(Rgb(0x2E9BFF), 1.0f);
    rim.gloss = 0.6f;
    AddMesh(stage.root, "Rim", P::torus(0.62f, 0.03f, 64, 10), rim, {0.0f, -0.55f, 0.0f});

    stage.content = GameObject::create("Models", stage.root);
    stage.content->add_component<SkinPreviewTurntable>();

    stage.camera = GameObject::create("PreviewCamera", stage.root);
    stage.camera->transform().set_local_position({0.0f, 0.36f, -1.85f});
    // look_at needs a world point, hence the conversion: the bare local point would aim the camera
    // at the world's origin, 400 above. The position must be set first, since the direction
    // depends on it.
    stage.camera->transform().look_at(stage.root->transform().transform_point({0.0f, -0.08f, 0.0f}));
    auto* view = stage.camera->add_component<engine::render::CameraView>();
    view->camera.fov_y_degrees = 30.0f;
    view->camera.near_plane = 0.1f;
    view->camera.far_plane = 12.0f;
    view->camera.clear_color = glm::vec4(Rgb(0xB9D9FA), 1.0f);
    stage.texture = std::make_shared<engine::render::RenderTexture>(kTextureWidth, kTextureHeight);
    view->target = stage.texture;
    stage.camera->set_active(false);

    stage.parking = GameObject::create("HoseParking", stage.root);
    stage.parking->set_active(false);
    return stage;
}

} // namespace Common::BaseLogic::Skins
