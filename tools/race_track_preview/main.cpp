// carwash_race_track_preview: pictures of generated race tracks, for the people who make the
// race's content. Reads the race's data files, generates the track of a level exactly as the
// race scene does (the track's LevelController over the scene's Location objects), stands a
// marker car where the race car starts, and draws it with the real GL ES renderer from behind
// and above the start, looking down the road.
//
//   carwash_race_track_preview [--location Loc1|Loc2|Loc3|all] [--level N] [--seed S]
//                              [--view start|high|finish] [--frames N] [--screenshot out.png]
//                              [--size WxH] [--assets DIR]
//
// --location all (the default) shows each location in turn, the first level set in it; --level
// N shows level N of the list instead (its own location). --view picks the camera: behind the
// start (the default), high over the start, or over the finish looking back. With --screenshot
// the frame after N frames (30 when not given; the physics has cleared scenery off the road by
// then) is written as a PNG; with several locations each file gets the location's name before
// ".png" ("track.png" -> "track_City.png"). Needs a display (Xvfb works). Exit status: 0 fine,
// 1 no window / GL / data / screenshot, 2 bad options.

#include "core/utilities/Random.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/backend/sdl/GlesRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Image.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "meta/race/LevelController.h"
#include "meta/race/RaceContent.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Common::BaseLogic::MetaRace::LevelSystem;
using engine::GameObject;

namespace {

struct Options {
    std::string location = "all";
    int level = -1;
    unsigned seed = 11;
    std::string view = "start";
    int frames = 0;
    std::string screenshot;
    int width = 540, height = 960;
    std::string assets;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--location" && (v = value())) {
            o.location = v;
            if (o.location != "all" && !TypeLocationFromName(o.location)) return false;
        } else if (a == "--level" && (v = value())) {
            o.level = std::atoi(v);
            if (o.level < 0) return false;
        } else if (a == "--seed" && (v = value())) {
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        } else if (a == "--view" && (v = value())) {
            o.view = v;
            if (o.view != "start" && o.view != "high" && o.view != "finish") return false;
        } else if (a == "--frames" && (v = value())) {
            o.frames = std::max(1, std::atoi(v));
        } else if (a == "--screenshot" && (v = value())) {
            o.screenshot = v;
        } else if (a == "--size" && (v = value())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else if (a == "--assets" && (v = value())) {
            o.assets = v;
        } else {
            return false;
        }
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 30;
    return true;
}

glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

void Piece(GameObject& parent, engine::render::MeshData data, const glm::vec4& color, glm::vec3 position,
           float gloss = 0.5f, glm::vec3 euler = glm::vec3(0.0f), bool unlit = false) {
    GameObject* go = GameObject::create("Piece", &parent);
    go->transform().set_local_position(position);
    go->transform().set_local_euler_angles(euler);
    auto* r = go->add_component<engine::render::MeshRenderer>();
    r->mesh = std::make_shared<engine::render::Mesh>(std::move(data));
    r->material.base_color = color;
    r->material.gloss = gloss;
    r->material.unlit = unlit;
}

// Where the race car starts: a plain car of boxes, nose towards +z, standing at the origin.
void BuildMarkerCar() {
    namespace P = engine::render::primitives;
    GameObject* car = GameObject::create("StartMarker");
    Piece(*car, P::rounded_box({2.0f, 0.7f, 4.2f}, 0.3f, 5), Hex(0xE53950), {0, 0.75f, 0}, 0.9f);
    Piece(*car, P::rounded_box({1.74f, 0.66f, 2.0f}, 0.28f, 5), Hex(0xE53950), {0, 1.33f, -0.3f}, 0.9f);
    Piece(*car, P::rounded_box({1.78f, 0.46f, 1.7f}, 0.2f, 4), Hex(0x22313F), {0, 1.36f, -0.3f}, 1.0f);
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? 0.98f : -0.98f, z = i / 2 ? 1.3f : -1.3f;
        Piece(*car, P::cylinder(0.42f, 0.32f, 28), Hex(0x2B2F33), {x, 0.42f, z}, 0.1f, {0, 0, 90});
        Piece(*car, P::cylinder(0.22f, 0.34f, 20), Hex(0xCFD8DC), {x * 1.01f, 0.42f, z}, 0.8f, {0, 0, 90});
    }
    for (float x : {-0.62f, 0.62f}) Piece(*car, P::box({0.42f, 0.16f, 0.05f}), Hex(0xFF4A3D), {x, 0.86f, -2.11f}, 0.2f, {}, true);
}

std::string ShotPath(const std::string& base, const std::string& name, bool several) {
    if (!several) return base;
    const auto dot = base.rfind(".png");
    return (dot == std::string::npos ? base : base.substr(0, dot)) + "_" + name + ".png";
}

// Generates and shows one level; returns false when something failed.
bool RunTrack(const Options& o, const RaceContent& content, int level, engine::SdlWindow& window,
              engine::render::Renderer& renderer, bool several) {
    engine::Engine engine{std::make_unique<engine::HeadlessSoundService>()};
    engine::render::SceneDrawing::reset_environment();

    GameObject* track = GameObject::create("Track");
    GameObject* spawn = GameObject::create("SpawnLocationObjects", track);
    auto* controller = GameObject::create("LevelController", track)->add_component<LevelController>();
    controller->_spawnLocationObjectsTransform = spawn;
    controller->_locations = content.BuildLocations(track);
    Utilities::Random random(o.seed);
    controller->Init(content.Levels, content.Objects, level, &random);
    BuildMarkerCar();

    const LevelData& data = controller->CurrentLevelData();
    const LocationContent* location = content.Find(data.TypeLocation());
    const std::string name = location ? location->name : std::string(TypeLocationName(data.TypeLocation()));
    int pickups = 0;
    if (RoadPlatform* road = controller->RoadPlatform()) {
        for (engine::Transform* child : road->transform().children()) {
            if (child->game_object().name().rfind("Money_", 0) == 0) ++pickups;
        }
    }
    std::printf("level %d  %s  width %.2f  pieces %d  pickups %d  route %.0f m  scenery %zu\n", level, name.c_str(),
                static_cast<double>(data.SizePlatform().x), static_cast<int>(data.SizePlatform().y), pickups,
                static_cast<double>(controller->SceneryLength()), controller->Scenery().size());

    GameObject* rig = GameObject::create("Camera");
    auto* view = rig->add_component<engine::render::CameraView>();
    view->camera.fov_y_degrees = 60.0f;
    view->camera.near_plane = 0.3f;
    view->camera.far_plane = 400.0f;
    view->camera.set_screen_size(o.width, o.height);
    if (o.view == "high") {
        rig->transform().set_position({0.0f, 26.0f, -34.0f});
        rig->transform().look_at({0.0f, 0.0f, 40.0f});
    } else if (o.view == "finish") {
        const glm::vec3 end = controller->FinishPlatform() ? controller->FinishPlatform()->PositionEnd() : glm::vec3(0.0f);
        rig->transform().set_position(end + glm::vec3(0.0f, 14.0f, 22.0f));
        rig->transform().look_at(end + glm::vec3(0.0f, 0.0f, -40.0f));
    } else {
        rig->transform().set_position({0.0f, 6.5f, -11.0f});
        rig->transform().look_at({0.0f, 0.5f, 30.0f});
    }

    bool open = true;
    bool shotOk = o.screenshot.empty();
    int frame = 0;
    const int frames = o.frames;
    engine.add_hook(engine::FramePhase::Input, [&] { open = window.poll(engine.input()) && open; });
    engine.add_hook(engine::FramePhase::Render, [&] {
        const glm::ivec2 size = window.drawable_size();
        renderer.set_clear_color(glm::vec4(engine::render::SceneDrawing::environment().sky.horizon, 1.0f));
        renderer.begin_frame(size.x, size.y);
        engine::render::SceneDrawing::draw(renderer, size.x, size.y);
        renderer.end_frame();
        if (frames > 0 && frame + 1 == frames && !o.screenshot.empty()) {
            engine::render::Image image;
            const std::string path = ShotPath(o.screenshot, name, several);
            shotOk = renderer.read_pixels(image) && image.write_png(path);
            std::printf("%s: %s\n", shotOk ? "screenshot" : "screenshot failed", path.c_str());
        }
        window.swap();
    });
    for (; open && (frames == 0 || frame < frames); ++frame) engine.tick(1.0f / 60.0f);
    engine.shutdown();
    return shotOk;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: carwash_race_track_preview [--location Loc1|Loc2|Loc3|all] [--level N] [--seed S] "
                             "[--view start|high|finish] [--frames N] [--screenshot out.png] [--size WxH] "
                             "[--assets DIR]\n");
        return 2;
    }
    engine::Paths::set_executable(argv[0]);
    if (!o.assets.empty()) engine::Paths::set_assets_dir(o.assets);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        std::unique_ptr<engine::SdlWindow> window;
        try {
            engine::SdlWindow::Options wo;
            wo.title = "Car Wash - race tracks";
            wo.width = o.width;
            wo.height = o.height;
            wo.vsync = o.screenshot.empty();
            window = std::make_unique<engine::SdlWindow>(wo);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            SDL_Quit();
            return 1;
        }
        auto renderer = engine::render::GlesRenderer::create();
        std::optional<RaceContent> content;
        {
            engine::DataIssues issues;
            content = RaceContent::Load(engine::Paths::assets_dir(), issues);
            if (issues.has_errors()) status = 1;
        }
        if (!renderer || content->Locations.empty()) {
            status = 1;
        } else {
            std::vector<int> levels;
            const auto& list = content->Levels->LevelData();
            if (o.level >= 0) {
                levels.push_back(o.level);
            } else {
                for (const LocationContent& l : content->Locations) {
                    if (o.location != "all" && o.location != TypeLocationName(l.type)) continue;
                    for (std::size_t i = 0; i < list.size(); ++i) {
                        if (list[i].TypeLocation() == l.type) {
                            levels.push_back(static_cast<int>(i));
                            break;
                        }
                    }
                }
            }
            for (int level : levels) {
                if (!RunTrack(o, *content, level, *window, *renderer, levels.size() > 1)) status = 1;
            }
        }
    }
    SDL_Quit();
    return status;
}
