// carwash_scenery_demo: each scenery of the wash game on its own: the bay built from
// assets/visual/sceneries.json, a placeholder box car turning on the turntable, the main camera
// rig in one of its framings and the win fireworks.
//
//   carwash_scenery_demo [--visual 0..4] [--framing menu|game|win] [--frames N]
//                        [--screenshot out.png] [--size WxH] [--assets DIR] [--no-car]
//
// --visual 0 (the default) shows the four sceneries one after another. With --screenshot the
// frame after N frames (150 when not given) is written as a PNG; with several sceneries each
// file gets the scenery's name before ".png" ("shot.png" -> "shot_SunnyDay.png"). The fireworks
// start a second before the shot. Exit status: 0 fine, 1 no window / GL / data / screenshot,
// 2 bad options.

#include "core/PoolController.h"
#include "game/camera/CameraConstantWidth.h"
#include "game/camera/MainCamera.h"
#include "game/visual/Fireworks.h"
#include "game/visual/VisualController.h"

#include "engine/platform/Platform.h"
#include "engine/services/Application.h"
#include "engine/render/Image.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Common::BaseLogic;
using namespace Common::BaseLogic::Game;
using engine::GameObject;
using Common::BaseLogic::Game::LevelSystem::TypeVisualEnum;

namespace {

// Defaults for a run without arguments. A frames value of 0 means the option was not given, since
// Parse raises any given count to at least 1, and an empty screenshot or assets string means the
// same for those two.
struct Options {
    int visual = 0;
    std::string framing = "game";
    int frames = 0;
    std::string screenshot;
    int width = 540, height = 960;
    std::string assets;
    bool car = true;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value it returns, so the loop does not read that value as an option.
        // For an option in last place it gives null; the && then fails, no later branch matches
        // and the parse ends in the final return false.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--visual" && (v = value())) {
            o.visual = std::atoi(v);
            if (o.visual < 0 || o.visual > 4) return false;
        } else if (a == "--framing" && (v = value())) {
            o.framing = v;
            if (o.framing != "menu" && o.framing != "game" && o.framing != "win") return false;
        } else if (a == "--frames" && (v = value())) {
            o.frames = std::max(1, std::atoi(v));
        } else if (a == "--screenshot" && (v = value())) {
            o.screenshot = v;
        } else if (a == "--size" && (v = value())) {
            // Both numbers must be read, as in "720x1280", and each must be at least 64.
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else if (a == "--assets" && (v = value())) {
            o.assets = v;
        } else if (a == "--no-car") {
            o.car = false;
        } else {
            return false;
        }
    }
    // Done after the loop so that the order of --frames and --screenshot does not matter, and a
    // count given by the user is kept.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 150;
    return true;
}

// Takes 0xRRGGBB and makes the colour opaque. 0xFFC83D gives 255/255 = 1.0, 200/255 = 0.784 and
// 61/255 = 0.239.
glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// Turns its object about the vertical axis.
class Spin : public engine::Component {
public:
    // At 12 degrees a second a full turn takes 30 seconds.
    float degreesPerSecond = 12.0f;

protected:
    void update() override {
        transform().rotate({0.0f, degreesPerSecond * engine::Engine::current().time().delta_time(), 0.0f});
    }
};

// Adds one child object with a mesh and material of its own, so changing one piece leaves the
// others alone. Position and angles are relative to the parent. The renderer is returned for
// settings the parameters don't cover, as the headlights need.
engine::render::MeshRenderer* Piece(GameObject& parent, const char* name, engine::render::MeshData data,
                                    const glm::vec4& color, glm::vec3 position, float gloss = 0.2f,
                                    glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* go = GameObject::create(name, &parent);
    go->transform().set_local_position(position);
    go->transform().set_local_euler_angles(euler);
    auto* r = go->add_component<engine::render::MeshRenderer>();
    r->mesh = std::make_shared<engine::render::Mesh>(std::move(data));
    r->material.base_color = color;
    r->material.gloss = gloss;
    return r;
}

// The turntable and, on it, a placeholder car of boxes, nose towards +Z.
GameObject* BuildTurntable(bool withCar) {
    namespace P = engine::render::primitives;
    GameObject* table = GameObject::create("Turntable");
    // Centred at half its 0.22 height, the plate runs from the ground to 0.22, which is the height
    // the car is placed at below. Change the two together.
    Piece(*table, "Plate", P::cylinder(3.1f, 0.22f, 64), Hex(0x56636F), {0, 0.11f, 0}, 0.3f);
    Piece(*table, "Rim", P::torus(3.1f, 0.08f, 64, 10), Hex(0xFFC83D), {0, 0.2f, 0}, 0.5f);
    // Reaches from 0.01 to 0.25, so its top stands 0.03 above the plate instead of sharing a
    // surface with it.
    Piece(*table, "Hub", P::cylinder(0.9f, 0.24f, 48), Hex(0x6D7B88), {0, 0.13f, 0}, 0.3f);
    if (withCar) {
        GameObject* car = GameObject::create("Car", table);
        car->transform().set_local_position({0, 0.22f, 0});
        car->transform().set_local_euler_angles({0, 60.0f, 0});
        car->add_component<Spin>();
        Piece(*car, "Body", P::rounded_box({2.0f, 0.72f, 4.2f}, 0.3f, 5), Hex(0xE53950), {0, 0.78f, 0}, 0.9f);
        Piece(*car, "Cabin", P::rounded_box({1.76f, 0.7f, 2.1f}, 0.28f, 5), Hex(0xE53950), {0, 1.38f, -0.25f}, 0.9f);
        // Slightly wider than the cabin (1.8 against 1.76) but shorter and lower, so it shows as a
        // band 0.02 proud on each side and stays hidden inside the cabin at front and back.
        Piece(*car, "Glass", P::rounded_box({1.8f, 0.48f, 1.8f}, 0.2f, 4), Hex(0x22313F), {0, 1.4f, -0.25f}, 1.0f);
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks the side and the next one the axle: i = 0 is (-0.98, -1.3), 1
            // is (0.98, -1.3), 2 is (-0.98, 1.3) and 3 is (0.98, 1.3).
            const float x = i % 2 ? 0.98f : -0.98f, z = i / 2 ? 1.3f : -1.3f;
            // The 90 degree roll lays the cylinder's axis along X. A centre height equal to the
            // radius, 0.42, puts the bottom of the tyre on the plate.
            Piece(*car, "Tyre", P::cylinder(0.42f, 0.32f, 32), Hex(0x2B2F33), {x, 0.42f, z}, 0.1f, {0, 0, 90});
            // A little wider than the tyre and pushed out by 1%, so its outer face is at about
            // 1.16 against the tyre's 1.14 and is not buried in it.
            Piece(*car, "Rim", P::cylinder(0.22f, 0.34f, 24), Hex(0xCFD8DC), {x * 1.01f, 0.42f, z}, 0.8f, {0, 0, 90});
        }
        Piece(*car, "Bumper", P::rounded_box({1.94f, 0.22f, 0.3f}, 0.1f, 3), Hex(0x37414A), {0, 0.5f, 2.1f});
        Piece(*car, "Bumper", P::rounded_box({1.94f, 0.22f, 0.3f}, 0.1f, 3), Hex(0x37414A), {0, 0.5f, -2.1f});
        for (float x : {-0.68f, 0.68f}) {
            auto* lamp = Piece(*car, "Headlight", P::sphere(0.13f, 16, 10), Hex(0xFFF6D0), {x, 0.86f, 2.08f});
            lamp->material.unlit = true;
        }
    }
    return table;
}

// With a single scenery the path is used exactly as given. Otherwise the name goes before the last
// ".png", and a path without one gets it added: "shot" becomes "shot_SunnyDay.png".
std::string ShotPath(const std::string& base, const std::string& name, bool several) {
    if (!several) return base;
    const auto dot = base.rfind(".png");
    return (dot == std::string::npos ? base : base.substr(0, dot)) + "_" + name + ".png";
}

// Shows one scenery; returns false when something failed.
bool RunScenery(const Options& o, TypeVisualEnum type, const VisualSystem::SceneryFile& sceneries, bool several) {
    engine::PlatformOptions po;
    po.title = "Car Wash - sceneries";
    po.fixed_step = true;
    po.width = o.width;
    po.height = o.height;
    po.vsync = o.screenshot.empty();
    po.frames = o.frames;
    po.load_sounds = false;
    po.ui = false;
    // Each scenery starts a platform of its own, which is why the registration and the whole scene
    // below are repeated on every call.
    auto platform = engine::Platform::start(po);
    if (!platform) return false;
    engine::Engine& engine = platform->engine();
    engine::render::SceneDrawing::reset_environment();
    VisualSystem::RegisterSceneries(engine.assets(), sceneries);
    auto config = std::make_shared<const VisualSystem::VisualsConfig>(sceneries.config);
    const auto effects = VisualSystem::DefaultEffectsConfig();

    GameObject* table = BuildTurntable(o.car);
    auto* pool = GameObject::create("Pool")->add_component<PoolController>();
    // The pool's entry has to be in the list before Init() is called, and front() needs the
    // default effects to hold at least one entry.
    pool->poolTypes.push_back({PoolType::Effect, 1, {effects->EffectVisualDataset().front().EffectObject()}});
    pool->Init();

    GameObject* spawn = GameObject::create("FireworksPoint");
    spawn->transform().set_position({3.0f, 4.6f, 5.0f});

    GameObject* rig = GameObject::create("MainCamera");
    auto* view = rig->add_component<engine::render::CameraView>();
    view->camera.fov_y_degrees = 60.0f;
    view->camera.near_plane = 0.3f;
    view->camera.far_plane = 150.0f;
    view->camera.set_screen_size(o.width, o.height);
    auto* camera = rig->add_component<CameraSystem::MainCamera>();
    camera->_smoothSpeed = 6.0f;
    camera->_animType = engine::tween::Ease::InOutSine;
    // Each offset is paired with angles that look back at the turntable at the origin. For the win
    // view, atan(5.2 / 8.6) is about 31 degrees of yaw, and 6 degrees of pitch over a distance of
    // 10.05 drops 1.06 from 2.6, so it aims about 1.5 above the ground. Changing an offset means
    // working out its angles again.
    camera->_menuOffset = {-9.5f, 7.0f, -9.5f};
    camera->_menuRotation = {25.0f, 45.0f, 0.0f};
    camera->_gameOffset = {-7.4f, 5.4f, -7.4f};
    camera->_gameRotation = {23.0f, 45.0f, 0.0f};
    camera->_winOffset = {-5.2f, 2.6f, -8.6f};
    camera->_winRotation = {6.0f, 31.0f, 0.0f};
    camera->_smoothGameSpeed = camera->_smoothWinSpeed = 0.8f;
    camera->_winSpawnObject = engine::Ref<GameObject>(spawn);
    auto* width = rig->add_component<Utilities::CameraConstantWidth>();
    (void)width;
    // The rig starts in the menu view, so "--framing menu" needs no further call. The offset
    // serves as a world position because the table stands at the origin.
    rig->transform().set_position(camera->_menuOffset);
    camera->SetTarget(table);

    auto* visual = GameObject::create("Visual")->add_component<VisualSystem::VisualController>();
    bool failed = false;
    // The lambda captures nothing on purpose: a coroutine copies its parameters into its own
    // frame, while captures would stay in the temporary lambda object, gone after this statement.
    // The shared pointers keep both configs alive across the co_await; the raw pointers rely on
    // their targets outliving the routine.
    engine::start_routine(nullptr, [](VisualSystem::VisualController* v, std::shared_ptr<const VisualSystem::VisualsConfig> c,
                                      std::shared_ptr<const VisualSystem::EffectsConfig> e, TypeVisualEnum t,
                                      PoolController* p, bool* bad) -> engine::Routine {
        try {
            co_await v->Init(c, e, t, p);
        } catch (const std::exception& ex) {
            engine::Log::error(std::string("scenery failed: ") + ex.what());
            *bad = true;
        }
    }(visual, config, effects, type, pool, &failed));

    // Starts true when no picture was asked for, so it cannot fail the run. Otherwise it stays
    // false until the capture succeeds, and closing the window early counts as a failure.
    bool shotOk = o.screenshot.empty();
    const int frames = o.frames;
    std::string name = std::string(VisualSystem::TypeVisualName(type));
    platform->after_draw([&](engine::render::Renderer& renderer) {
        // With 150 frames this holds when frame() is 149, the last one, after it has been drawn.
        if (frames > 0 && platform->frame() + 1 == frames && !o.screenshot.empty()) {
            if (const auto* data = visual->CurrentVisualConfigData() ? &*visual->CurrentVisualConfigData() : nullptr) {
                // Keeps what follows the first '/' of the reference. Without a '/', npos + 1 wraps
                // to 0 and the whole text is kept. When there is no current data, the name of the
                // enum value set above is used.
                name = data->InformationConfigAssetReference().substr(data->InformationConfigAssetReference().find('/') + 1);
            }
            engine::render::Image image;
            const std::string path = ShotPath(o.screenshot, name, several);
            shotOk = renderer.read_pixels(image) && image.write_png(path);
            std::printf("%s: %s\n", shotOk ? "screenshot" : "screenshot failed", path.c_str());
        }
    });
    // What happens before a frame is done after the one before it.
    platform->run([&] {
        const long long frame = platform->frame();
        if (failed) engine::Application::quit();
        if (frame == 2) {
            if (o.framing == "game") camera->ToGamePosition();
            if (o.framing == "win") camera->ToWinPosition();
        }
        // A shot at 150 frames starts the fireworks at frame 90, 60 frames earlier. The lower
        // limit of 3 covers short runs and runs without a frame count (0 - 60 is negative), and
        // keeps the start behind the framing change at frame 2.
        if (frame == std::max(3, frames - 60)) {
            camera->ShowFireworks(visual->ShowEffectCallback());
        }
    });
    return !failed && shotOk;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: carwash_scenery_demo [--visual 0..4] [--framing menu|game|win] [--frames N] "
                             "[--screenshot out.png] [--size WxH] [--assets DIR] [--no-car]\n");
        return 2;
    }
    engine::Paths::set_executable(argv[0]);
    // The override has to come before assets_dir() is asked for below, or the sceneries would be
    // looked up in the default place.
    if (!o.assets.empty()) engine::Paths::set_assets_dir(o.assets);
    const auto file = engine::Paths::assets_dir() / "visual" / "sceneries.json";
    const VisualSystem::SceneryFile sceneries = VisualSystem::LoadSceneries(file);
    if (sceneries.config.VisualConfigDataset().empty()) {
        return 1;
    }
    std::vector<TypeVisualEnum> types;
    if (o.visual == 0) {
        types = {TypeVisualEnum::Visual1, TypeVisualEnum::Visual2, TypeVisualEnum::Visual3, TypeVisualEnum::Visual4};
    } else {
        // Parse has already limited the number to 0..4 and 0 is handled above, so 1 to 4 reach the
        // cast.
        types = {static_cast<TypeVisualEnum>(o.visual)};
    }
    int status = 0;
    for (TypeVisualEnum type : types) {
        // A failed scenery does not stop the ones after it, but the exit status stays 1 even if
        // they succeed.
        if (!RunScenery(o, type, sceneries, types.size() > 1)) status = 1;
    }
    return status;
}
