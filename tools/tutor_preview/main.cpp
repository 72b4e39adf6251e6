// carwash_tutor_preview: pictures of the tutorial tips, for the people who write them. Runs the
// real wash scene (loading bar, bay, vehicle, menu under the top bar), makes the tutorial screen
// by its address the way the side games do, and shows three tips over the menu, taking a
// screenshot of each once its appear effects have played:
//   tutor_text_tip.png    the car scene's first tip (a text bubble) with its arrow, the finger
//                         and the mask's hole over the menu's shop button
//   tutor_dialog_tip.png  the car scene's second tip (a dialog) with the hole over the settings
//                         button, holding the game's time while it shows
//   tutor_world_tip.png   the garage's tip at a world point: the vehicle on the turntable
// The tips' texts and kinds come from assets/tutorial/; their places are set here for the menu.
//
//   carwash_tutor_preview [--out DIR] [--size WxH] [--language CODE] [--assets DIR]
//
//   --out DIR        where the screenshots go (default: tutor_preview)
//   --size WxH       the window (default 540x960, the phone shape of the game)
//   --language CODE  EN, RU, CN, JP, DE or PT (default EN)
//
// Needs a display (Xvfb works: software Mesa gives GL ES 3). The run uses a fresh data folder
// of its own. Exit status: 0 fine, 1 no window / GL / data / screenshot, 2 bad options.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/backend/sdl/GlesRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SceneComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/Settings.h"
#include "engine/services/ads/LocalAdsService.h"
#include "engine/ui/UiSystem.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorController.h"
#include "gui/GUIController.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "persistence/DataManager.h"
#include "scenes/MainGame.h"
#include "scenes/Scenes.h"
#include "core/types/SceneNames.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace Common::BaseLogic;
namespace Tutorial = Common::BaseLogic::Game::Tutorial;

namespace {

struct Options {
    std::string out = "tutor_preview";
    std::string assets;
    std::string language = "EN";
    int width = 540, height = 960;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        ++i;
        if (a == "--out") {
            o.out = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--language") {
            o.language = v;
        } else if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else {
            return false;
        }
    }
    return true;
}

struct Run {
    std::string out;
    glm::vec2 window{540, 960};
    bool done = false;
    bool failed = false;
};

void Shot(Run& run, const std::string& name) {
    const std::string path = (std::filesystem::path(run.out) / name).string();
    engine::render::FrameCapture::request(path, [&run](bool ok, const std::string& where) {
        if (ok) {
            std::printf("screenshot: %s\n", where.c_str());
        } else {
            run.failed = true;
        }
    });
}

// The tip at `index` of a scene's tip file, or a failed run.
bool TipOf(std::string_view scene, int index, Tutorial::TutorTipData& out) {
    auto* holder = engine::GameObject::create("Tips");
    auto* tips = holder->add_component<Tutorial::TutorController>();
    tips->Load(Tutorial::TutorController::TipsPath(scene));
    const Tutorial::TutorTipData* tip = tips->GetTutorTip(index);
    if (tip) out = *tip;
    engine::destroy(holder);
    return tip != nullptr;
}

engine::Routine Script(Run& run) {
    std::function<bool()> dataUp = [] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); };
    co_await engine::wait_until(dataUp);
    Data::DataManager::Instance().SetIdLevel(1); // a player who has won a level: the level starts on the menu
    std::function<bool()> menuUp = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto* menu = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return menu && menu->IsShowed();
    };
    co_await engine::wait_until(menuUp);
    co_await engine::wait_real_seconds(0.6f);

    auto& gui = UI::GUIController::Instance();
    auto* menu = gui.FoundScreen<UI::ScreenMenu>();
    auto* top = gui.FoundScreen<UI::ScreenTop>();
    auto games = engine::World::current().find_objects_of_type<Scenes::MainGame>();
    Tutorial::TutorTipData text, dialog, world;
    if (!menu || !top || games.empty() || !menu->_shopButton || !top->_settingButton || !TipOf(Scenes::kGameMetaCar, 0, text) ||
        !TipOf(Scenes::kGameMetaCar, 1, dialog) || !TipOf(Scenes::kGameMetaGarage, 0, world)) {
        std::fprintf(stderr, "the menu, its buttons or the tip files are missing\n");
        run.failed = run.done = true;
        co_return;
    }
    engine::Ref<Scenes::MainGame> game(games.front());
    auto* tutor = co_await gui.CreateScreen<Tutorial::ScreenTutor>(std::string(Tutorial::kScreenTutorAddress));
    if (!tutor) {
        run.failed = run.done = true;
        co_return;
    }
    engine::Ref<Tutorial::ScreenTutor> screen(tutor);
    tutor->Init();

    // A text tip over the shop button: the bubble above it, its arrow pointing down at it.
    text._maskTargetRectTransform = &menu->_shopButton->game_object();
    text._anchorType = Tutorial::AnchorTipType::BottomCenter;
    text._anchoredPosition = {-100, 600};
    text._fingerMove = {40, 45, 0}; // from the button's pivot, the middle of its bottom edge
    text._fingerZAngle = 40;
    bool next = false;
    tutor->ShowTipThen(text, [&next] { next = true; });
    gui.ShowScreen(tutor, false);
    co_await engine::wait_real_seconds(0.9f);
    Shot(run, "tutor_text_tip.png");
    co_await engine::wait_real_seconds(0.1f);

    // Closed as the player would: a tap in the hole. The dialog comes next, over the settings
    // button, with the game's time held.
    if (screen) screen->TryHideTip(screen->OnClickAction, false);
    if (!next || !screen) {
        std::fprintf(stderr, "the text tip did not close\n");
        run.failed = run.done = true;
        co_return;
    }
    dialog._maskTargetRectTransform = &top->_settingButton->game_object();
    dialog._anchorType = Tutorial::AnchorTipType::TopRight;
    dialog._anchoredPosition = {250, -374};
    dialog._isNeedPause = true;
    screen->ShowTipThen(dialog, [] {});
    co_await engine::wait_real_seconds(0.9f);
    if (engine::Engine::current().time().time_scale() != 0.0f) {
        std::fprintf(stderr, "the dialog did not hold the game's time\n");
        run.failed = true;
    }
    Shot(run, "tutor_dialog_tip.png");
    co_await engine::wait_real_seconds(0.1f);
    if (screen) screen->TryHideTip(nullptr, true);

    // The garage's tip at a world point: the vehicle on the turntable, as the scene camera sees it.
    const auto& bay = game ? game->Bay() : Game::WashBay{};
    if (!screen || !bay.cameraView || !bay.spawn) {
        run.failed = run.done = true;
        co_return;
    }
    const engine::render::Camera& camera = bay.cameraView->placed(static_cast<int>(run.window.x), static_cast<int>(run.window.y));
    const glm::vec3 point = camera.world_to_screen(bay.spawn->transform().position() + glm::vec3(0.0f, 0.7f, 0.0f));
    screen->ShowTipThen(world, point, [] {});
    co_await engine::wait_real_seconds(0.9f);
    Shot(run, "tutor_world_tip.png");
    co_await engine::wait_real_seconds(0.2f);
    run.done = true;
}

} // namespace

int main(int argc, char** argv) {
    engine::Paths::set_executable(argv[0]);
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: carwash_tutor_preview [--out DIR] [--size WxH] [--language CODE] [--assets DIR]\n");
        return 2;
    }
    if (!o.assets.empty()) engine::Paths::set_assets_dir(o.assets);
    if (!engine::Application::set_system_language(o.language)) {
        std::fprintf(stderr, "--language %s names no language\n", o.language.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Couldn't start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        std::unique_ptr<engine::SdlWindow> window;
        try {
            engine::SdlWindow::Options wo;
            wo.title = "Car Wash - tutorial tips";
            wo.width = o.width;
            wo.height = o.height;
            window = std::make_unique<engine::SdlWindow>(wo);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            SDL_Quit();
            return 1;
        }
        auto renderer = engine::render::GlesRenderer::create();
        if (!renderer) {
            SDL_Quit();
            return 1;
        }
        {
            std::filesystem::create_directories(o.out);
            const auto data = std::filesystem::temp_directory_path() / ("carwash_tutor_preview_" + std::to_string(::getpid()));
            std::filesystem::remove_all(data);
            engine::Paths::set_data_dir(data);
            engine::Engine engine{std::make_unique<engine::HeadlessSoundService>()};
            engine.set_settings(std::make_unique<engine::Settings>(data / "settings.json"));
            engine::ads::LocalAdsService ads(
                engine, engine::ads::LocalAdsSettings::load_file(engine::Paths::assets_dir() / "ads" / "local_ads.json"));
            Scenes::RegisterAll(engine);
            engine::ui::UiSystem ui(engine, {.assets_dir = engine::Paths::assets_dir()});
            Run run;
            run.out = o.out;
            run.window = glm::vec2(window->size());
            ui.set_screen_size(run.window);
            engine.add_hook(engine::FramePhase::Input, [&] { window->poll(engine.input()); });
            engine.add_hook(engine::FramePhase::Render, [&] {
                const glm::ivec2 size = window->drawable_size();
                renderer->set_clear_color(glm::vec4(engine::render::SceneDrawing::environment().sky.horizon, 1.0f));
                renderer->begin_frame(size.x, size.y);
                engine::render::SceneDrawing::draw(*renderer, size.x, size.y);
                ui.render(*renderer);
                renderer->end_frame();
                engine::render::FrameCapture::serve(*renderer);
                window->swap();
            });
            if (!engine.scenes().load_first(Scenes::kLoading)) code = 1;
            auto* driver = engine::GameObject::create("TutorPreview");
            engine::dont_destroy_on_load(driver);
            engine::start_routine(driver, Script(run));
            for (int frame = 0; code == 0 && !run.done && frame < 60 * 60; ++frame) engine.tick(1.0f / 60.0f);
            engine.tick(1.0f / 60.0f);
            if (!run.done || run.failed) code = 1;
            engine.shutdown();
            std::filesystem::remove_all(data);
        }
        renderer.reset();
    }
    SDL_Quit();
    return code;
}
