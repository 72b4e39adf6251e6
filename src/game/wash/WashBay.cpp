/*
 * Assembles the washing place in code: turntable, vehicle view, camera, aim, hose, jet,
 * controllers and landing marker. Build computes a rig from the vehicle's framing and the limits,
 * places the objects from it, then wires the components together and returns references to them.
 * Parents matter: the turntable carries the vehicle, while the camera carries both the aim pivot
 * and the hose. ConnectInput and SetAim later steer the built bay by turning the pivot and calling
 * the wash controller.
 */
#include "game/wash/WashBay.h"

#include "game/visual/DirtFinder.h"
#include "game/visual/JetMarker.h"

#include "engine/object/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"

namespace Common::BaseLogic::Game {

namespace {

using engine::GameObject;
using engine::render::Material;
using engine::render::Mesh;
using engine::render::MeshRenderer;
using engine::render::ParticleRenderer;

// Splits 0xRRGGBB into channels from 0 to 1: 0x3B8EEA gives 59/255, 142/255 and 234/255, about
// 0.23, 0.56 and 0.92. Alpha is passed separately.
glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Wet concrete tiles with darker joints, repeated over the bay's floor.
std::shared_ptr<engine::render::Texture> FloorTexture() {
    const int n = 256;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Joints are the first 3 pixels of every 128 in both directions, so the 256-pixel
            // image holds two by two tiles and its pattern continues across the repeat.
            const bool joint = (x % 128) < 3 || (y % 128) < 3;
            // A hash of the pixel's position supplies the grain, so the texture is the same on
            // each run. Unsigned arithmetic matters here, as the products overflow and must wrap.
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const float grain = static_cast<float>((h >> 7) & 15) / 15.0f * 0.06f;
            // Four hash bits give a grain of 0 to 0.06, so tile brightness runs from 0.81 to 0.87
            // around 0.84. The largest byte is then 255 * 0.87, about 221, which cannot overflow.
            // A joint at 0.55 comes out as 129, 134, 140, slightly blue like the tiles.
            const float v = joint ? 0.55f : 0.84f + grain - 0.03f;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(255 * v * 0.92f);
            p[1] = static_cast<std::uint8_t>(255 * v * 0.96f);
            p[2] = static_cast<std::uint8_t>(255 * v);
            p[3] = 255;
        }
    }
    auto t = std::make_shared<engine::render::Texture>();
    t->create(n, n, engine::render::TextureFormat::Rgba8, px);
    // The ground material scales its texture coordinates by 16, so the image has to repeat.
    t->wrap = engine::render::TextureWrap::Repeat;
    t->mipmaps = true;
    return t;
}

std::shared_ptr<const Mesh> MakeMesh(const engine::render::MeshData& data) {
    auto mesh = std::make_shared<Mesh>();
    mesh->set_data(data);
    return mesh;
}

// Position and angles are local to the parent. The mesh is shared, so several objects can use one,
// as the turntable stripes do; the material is copied into the renderer.
MeshRenderer* AddMesh(GameObject* parent, const char* name, std::shared_ptr<const Mesh> mesh, const Material& material,
                      const glm::vec3& position = glm::vec3(0.0f), const glm::vec3& euler = glm::vec3(0.0f)) {
    auto* go = GameObject::create(name, parent);
    go->transform().set_local_position(position);
    go->transform().set_local_euler_angles(euler);
    auto* r = go->add_component<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = material;
    return r;
}

Material Lit(unsigned rgb, float gloss) {
    Material m;
    m.base_color = Hex(rgb);
    m.gloss = gloss;
    return m;
}

// Writes straight into the scene-wide environment, so it replaces what was there. Fog and horizon
// use the same colour, which lets the distant floor fade into the sky without a visible edge.
void SetEnvironment() {
    auto& env = engine::render::SceneDrawing::environment();
    env.sky.top = glm::vec3(Hex(0x3B8EEA));
    env.sky.horizon = glm::vec3(Hex(0xCDEBFF));
    env.sky.bottom = glm::vec3(Hex(0xCDEBFF));
    env.sky.softness = 0.45f;
    env.fog.enabled = true;
    env.fog.color = glm::vec3(Hex(0xCDEBFF));
    env.fog.start = 16.0f;
    env.fog.end = 48.0f;
    env.light.direction = {0.45f, -0.8f, 0.4f};
    env.light.intensity = 0.95f;
    env.ambient = glm::vec3(Hex(0xB7CCE0));
    env.ground_ambient = glm::vec3(Hex(0x6F6A66));
}

// Drops fly along the emitter's local +Z, which is the jet's direction because the emitter hangs
// under the jet. The 2 degree spread keeps them in a narrow stream, and they grow from 0.05 to
// 0.16 over their life.
engine::render::ParticleEmitterSettings DropSettings() {
    engine::render::ParticleEmitterSettings s;
    s.rate = 220.0f;
    s.speed_min = 15.0f;
    s.speed_max = 17.0f;
    s.direction = {0.0f, 0.0f, 1.0f};
    s.spread_degrees = 2.0f;
    s.shape_radius = 0.03f;
    s.gravity = {0.0f, -1.5f, 0.0f};
    s.size_over_life = {{0.0f, 0.05f}, {1.0f, 0.16f}};
    s.color_over_life = {{0.0f, {0.85f, 0.95f, 1.0f, 0.75f}}, {1.0f, {0.8f, 0.92f, 1.0f, 0.35f}}};
    s.blend = engine::render::BlendMode::Alpha;
    s.max_particles = 400;
    return s;
}

// The wide 65 degree cone throws water back around local +Z. At 260 particles a second living at
// most 0.55 seconds, about 143 exist at once, well below the cap of 500.
engine::render::ParticleEmitterSettings SplashSettings() {
    engine::render::ParticleEmitterSettings s;
    s.rate = 260.0f;
    s.lifetime_min = 0.25f;
    s.lifetime_max = 0.55f;
    s.speed_min = 1.5f;
    s.speed_max = 3.8f;
    s.direction = {0.0f, 0.0f, 1.0f};
    s.spread_degrees = 65.0f;
    s.shape_radius = 0.06f;
    s.gravity = {0.0f, -7.0f, 0.0f};
    s.drag = 0.8f;
    s.size_jitter = 0.4f;
    s.size_over_life = {{0.0f, 0.09f}, {1.0f, 0.3f}};
    s.color_over_life = {{0.0f, {1.0f, 1.0f, 1.0f, 0.95f}}, {1.0f, {0.85f, 0.93f, 1.0f, 0.0f}}};
    s.blend = engine::render::BlendMode::Alpha;
    s.max_particles = 500;
    return s;
}

// Starts from the splash, so drag, size jitter, emitter radius, blending and the particle cap
// follow any change made there. The slightly positive vertical gravity makes the mist drift up
// instead of falling.
engine::render::ParticleEmitterSettings MistSettings() {
    engine::render::ParticleEmitterSettings s = SplashSettings();
    s.rate = 40.0f;
    s.lifetime_min = 0.5f;
    s.lifetime_max = 0.9f;
    s.speed_min = 0.3f;
    s.speed_max = 0.9f;
    s.spread_degrees = 80.0f;
    s.gravity = {0.0f, 0.2f, 0.0f};
    s.size_over_life = {{0.0f, 0.25f}, {1.0f, 0.7f}};
    s.color_over_life = {{0.0f, {1.0f, 1.0f, 1.0f, 0.35f}}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
    return s;
}

} // namespace

// The order of the steps matters: the rig comes first because it places the camera, hose and jet;
// the aim must stand before the hose is turned to it; and the jet must be configured before the
// wash controller receives it. Without a vehicle the rig falls back to a default framing.
WashBay WashBay::Build(std::shared_ptr<Content::VehicleModel> vehicle, const WashBayOptions& options) {
    namespace P = engine::render::primitives;
    // Made within this frame through plain pointers; the bay keeps Refs to them.
    WashBay bay;
    GameObject *root, *turntable, *spawn, *camera, *aimPivot, *hose, *aim, *water, *paint, *splashObject;
    engine::render::CameraView* cameraView = nullptr;
    VehicleView* view = nullptr;
    bay.rig = vehicle ? Content::WashAim::RigFor(*vehicle, options.limits)
                      : Content::WashAim::RigFor(Content::FramingDescription{}, options.limits);
    // With drawing off, the same objects and controllers are still made, but without meshes,
    // particles, camera view or environment changes, so the washing logic can run without
    // graphics.
    const bool draw = options.drawing;

    root = GameObject::create("WashBay");
    if (draw) {
        SetEnvironment();
        Material ground = Lit(0x9AAAB8, 0.15f);
        ground.texture = FloorTexture();
        ground.uv_scale = {16.0f, 16.0f};
        AddMesh(root, "Ground", MakeMesh(P::plane({80, 80}, 1)), ground, {0.0f, -0.22f, 0.0f});
    }

    // The turntable turns with the steps; the vehicle stands on its top (y = 0).
    turntable = GameObject::create("Turntable", root);
    if (draw) {
        // The plate is 0.22 high and centred at -0.11, so it spans -0.22 to 0: its underside meets
        // the floor and its top is the level the vehicle stands on.
        AddMesh(turntable, "Plate", MakeMesh(P::cylinder(2.1f, 0.22f, 72)), Lit(0x5C6B78, 0.3f), {0.0f, -0.11f, 0.0f});
        AddMesh(turntable, "Rim", MakeMesh(P::torus(2.1f, 0.07f, 72, 10)), Lit(0xFFC83D, 0.5f), {0.0f, -0.04f, 0.0f});
        // Stripes on the plate show the turn even under a round vehicle.
        auto stripe = MakeMesh(P::box({0.25f, 0.01f, 1.2f}));
        // Four stripes stand a quarter turn apart. At angle 0 the centre is (0, 0.005, 1.45); with
        // a length of 1.2 the stripe reaches from 0.85 to 2.05, just inside the plate's radius of
        // 2.1. Half its 0.01 thickness lifts it to rest on the surface.
        for (int i = 0; i < 4; ++i) {
            const float a = 90.0f * static_cast<float>(i);
            const glm::vec3 at = engine::render::euler_degrees(0.0f, a, 0.0f) * glm::vec3(0.0f, 0.005f, 1.45f);
            AddMesh(turntable, "Stripe", stripe, Lit(0xFFC83D, 0.4f), at, {0.0f, a, 0.0f});
        }
    }
    spawn = GameObject::create("Spawn", turntable);
    view = spawn->add_component<VehicleView>();
    // Without drawing the view stays empty, so its Vehicle() is null even though the wash
    // controller below still gets the vehicle.
    if (draw) view->Show(vehicle);

    // The camera holds the vehicle's game framing; the aim turns a pivot at its place that
    // carries the jet's aim point, and the hose at the lower right of the view turns to it.
    camera = GameObject::create("WashCamera", root);
    camera->transform().set_position(bay.rig.cameraPosition);
    camera->transform().set_rotation(bay.rig.viewRotation);
    if (draw) {
        cameraView = camera->add_component<engine::render::CameraView>();
        cameraView->camera.fov_y_degrees = Content::WashAim::kViewFovY;
        cameraView->camera.near_plane = 0.2f;
        cameraView->camera.far_plane = 120.0f;
    }
    aimPivot = GameObject::create("AimPivot", camera);
    aim = GameObject::create("Aim", aimPivot);
    // The aim point sits straight ahead of the pivot, so turning the pivot swings it at a constant
    // distance around the camera's position.
    aim->transform().set_local_position({0.0f, 0.0f, bay.rig.aimDistance});
    // This is a world rotation, as in ConnectInput and SetAim, so the camera's own rotation is not
    // added on top.
    aimPivot->transform().set_rotation(bay.rig.CameraRotation(options.limits.basePitch, options.limits.baseYaw));

    // The hose: a pistol-grip nozzle whose tip, tipLength ahead of its grip, is the jet's origin.
    hose = GameObject::create("Hose", camera);
    hose->transform().set_local_position(bay.rig.hoseLocal);
    if (draw) {
        // The cylinder's axis is vertical by default; the 90 degree turn about X lays it along the
        // hose's forward axis. The barrel then runs from -0.18 to 0.32 and the tip piece from 0.26
        // to 0.34, so the two overlap.
        AddMesh(hose, "Barrel", MakeMesh(P::cylinder(0.035f, 0.5f, 20)), Lit(0x2F3A45, 0.5f), {0.0f, 0.0f, 0.07f},
                {90.0f, 0.0f, 0.0f});
        AddMesh(hose, "Tip", MakeMesh(P::cylinder(0.045f, 0.08f, 20)), Lit(0xFFC83D, 0.6f), {0.0f, 0.0f, 0.3f},
                {90.0f, 0.0f, 0.0f});
        AddMesh(hose, "Body", MakeMesh(P::rounded_box({0.09f, 0.12f, 0.26f}, 0.03f)), Lit(0xE8412F, 0.45f),
                {0.0f, -0.01f, -0.14f});
        AddMesh(hose, "Grip", MakeMesh(P::rounded_box({0.07f, 0.2f, 0.08f}, 0.025f)), Lit(0x2F3A45, 0.3f),
                {0.0f, -0.13f, -0.2f}, {-15.0f, 0.0f, 0.0f});
    }

    auto* jetObject = GameObject::create("Jet", hose);
    // The jet starts tipLength ahead of the grip. Its start and end points lie on the same local
    // axis, jetLength apart, so turning the hose turns the whole line of water.
    jetObject->transform().set_local_position({0.0f, 0.0f, bay.rig.tipLength});
    water = GameObject::create("Water", jetObject);
    auto* start = GameObject::create("StartPoint", water);
    auto* end = GameObject::create("EndPoint", water);
    end->transform().set_local_position({0.0f, 0.0f, bay.rig.jetLength});
    // The whole hose points at the aim point, about its grip, so its tip stays on the jet's line.
    hose->transform().look_at(aim->transform().position());

    WashObject::Setup jetSetup;
    jetSetup.startWashPoint = start;
    jetSetup.endWashPoint = end;
    jetSetup.speedActivate = options.jetSpeedActivate;
    jetSetup.painter.brush = options.brush;
    // The splash belongs to the root, so it can be placed at the point of impact without being
    // carried along by the hose or the turntable.
    splashObject = GameObject::create("Splash", root);
    jetSetup.hitEffectsTransform = splashObject;
    if (draw) {
        Material stream;
        stream.base_color = {0.78f, 0.9f, 1.0f, 0.42f};
        stream.blend = engine::render::BlendMode::Alpha;
        stream.emission = {0.2f, 0.25f, 0.3f};
        stream.unlit = true;
        // The stream mesh has a radius and height of 1, so its object's scale directly sets its
        // size in units.
        jetSetup.stream = AddMesh(jetObject, "Stream", MakeMesh(P::cylinder(1.0f, 1.0f, 16, false)), stream);
        auto* drops = GameObject::create("Drops", water)->add_component<ParticleRenderer>(DropSettings(), 7u);
        // The drops start switched off, so no water leaves the nozzle merely because the bay was
        // built.
        drops->system.emitting = false;
        jetSetup.effects.push_back(drops);
        auto* splash = splashObject->add_component<ParticleRenderer>(SplashSettings(), 11u);
        auto* mist = GameObject::create("Mist", splashObject)->add_component<ParticleRenderer>(MistSettings(), 13u);
        jetSetup.hitEffects = {splash, mist};
    }
    WashObject* jet = jetObject->add_component<WashObject>();
    jet->Configure(jetSetup);

    paint = GameObject::create("Paint", root);

    WashController::Setup setup;
    setup.paintTransform = paint;
    // The hose is handed over twice, here and as waterTransform, while fallowTransform receives
    // the aim point. The turntable goes in as a list of one.
    setup.hoseTransform = hose;
    setup.fallowTransform = aim;
    setup.spawnTransform = spawn;
    setup.rotateLevelTransform = {turntable};
    setup.startAngel = options.startAngel;
    setup.speedRotate = options.speedRotate;
    setup.speedRotateIdle = options.speedRotateIdle;
    setup.washObject = jet;
    setup.waterTransform = hose;
    WashController* wash = root->add_component<WashController>();
    wash->Configure(setup);
    wash->Init();
    // Only a plain pointer is passed. With drawing on, the view shares ownership of the vehicle;
    // with drawing off it does not, so the caller must keep its own shared pointer while the bay
    // is in use.
    wash->SetVehicle(vehicle.get());

    // Where the water lands: a ring in white on a dark edge, seen on light and dark paint alike.
    GameObject* ring = GameObject::create("JetMarkerRing", root);
    if (draw) {
        Material edge;
        edge.base_color = {0.05f, 0.1f, 0.2f, 0.55f};
        edge.unlit = true;
        edge.blend = engine::render::BlendMode::Alpha;
        edge.fog = false;
        // The light material copies the edge's settings, so it too ignores lighting and fog and
        // stays readable at a distance. Change shared settings above this line.
        Material light = edge;
        light.base_color = {1.0f, 1.0f, 1.0f, 0.95f};
        const glm::vec3 flat(90.0f, 0.0f, 0.0f); // the torus lies across its object's forward
        // Both rings have radius 1, but the edge's tube is 0.3 against 0.16, so a dark band of
        // 0.14 shows on either side of the white. The small offset keeps their centres from
        // coinciding.
        AddMesh(ring, "Edge", MakeMesh(P::torus(1.0f, 0.3f, 40, 8)), edge, glm::vec3(0.0f, 0.0f, -0.01f), flat);
        AddMesh(ring, "Ring", MakeMesh(P::torus(1.0f, 0.16f, 40, 8)), light, glm::vec3(0.0f), flat);
        AddMesh(ring, "Dot", MakeMesh(P::sphere(0.22f, 12, 8)), light);
    }
    JetMarker* marker = root->add_component<JetMarker>();
    // The ring object exists even without drawing, so the marker is configured with the same set
    // of objects in both modes.
    marker->Configure(jet, wash, ring, camera);
    DirtFinder* dirtFinder = root->add_component<DirtFinder>();
    dirtFinder->Configure(wash, view);

    bay.root = root;
    bay.turntable = turntable;
    bay.spawn = spawn;
    bay.camera = camera;
    bay.aimPivot = aimPivot;
    bay.hose = hose;
    bay.aim = aim;
    bay.water = water;
    bay.paint = paint;
    bay.splash = splashObject;
    // This stays null when drawing is off, so test it before use.
    bay.cameraView = cameraView;
    bay.view = view;
    bay.jet = jet;
    bay.wash = wash;
    bay.marker = marker;
    bay.dirtFinder = dirtFinder;
    return bay;
}

// The callbacks hold their own copies of the references, not the bay itself, so the bay value may
// go away while the input still has them. They check the reference on each call and do nothing
// once the object is destroyed.
void WashBay::ConnectInput(InputController& input) const {
    engine::Ref<WashController> w = wash;
    engine::Ref<engine::GameObject> pivot = aimPivot;
    input.InitActions(
        [w](bool on) {
            if (w) w->OnActivateWashWater(on);
        },
        [pivot](const glm::quat& rotation) {
            if (pivot) pivot->transform().set_rotation(rotation);
        },
        [w] {
            if (w) w->OnUpdateWashWater();
        },
        [w] {
            if (w) w->OnRotateBase();
        });
}

// Sets the aim from angles through the same pivot the input callback turns, so the next input
// rotation replaces it. Only the pivot moves here; the hose is not turned by this call.
void WashBay::SetAim(float pitch, float yaw) const {
    if (aimPivot) aimPivot->transform().set_rotation(rig.CameraRotation(pitch, yaw));
}

} // namespace Common::BaseLogic::Game
