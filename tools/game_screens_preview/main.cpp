// carwash_game_screens_preview: the wash game's two screens over a real wash bay, for the people
// who lay them out. A configured level is washed as in the game: the first step at once, the
// second one by a finger that sweeps the jet to and fro, so the game screen shows its progress bar
// part filled with the jet running; then the level is won and the win screen comes up over the
// bay, its pointer sweeping over the bonus zones.
//
//   carwash_game_screens_preview [--out DIR] [--level N] [--visual 1..4] [--language CODE]
//                                [--size WxH] [--assets DIR]
//
//   --out DIR        where the pictures go (default: docs): game_screen_start_preview.png (the
//                    start hint, as washing begins), game_screen_preview.png (mid-wash) and
//                    win_screen_preview.png
//   --level N        the configured level to play, 1-based (default 9: the retro car, sunny day)
//   --visual 1..4    another scenery than the level's own
//   --language CODE  EN, RU, CN, JP, DE or PT (default EN)
//
// The progress bar's pictures are portraits drawn from the vehicles' models (VehiclePortraits).
// Needs a display (Xvfb works: software Mesa gives GL ES 3). Exit status: 0 fine, 1 no window,
// no level or a picture failed, 2 bad options.

#include "core/GameManager.h"
#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "engine/object/GameObject.h"
#include "engine/render/FrameCapture.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFactory.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/input/InputController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelsConfig.h"
#include "game/screens/GameScreenTemplates.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/ScreenWin.h"
#include "game/screens/VehiclePortraits.h"
#include "game/visual/Fireworks.h"
#include "game/visual/VisualController.h"
#include "game/wash/WashBay.h"
#include "menu/MenuTemplates.h"
#include "menu/ScreenTop.h"
#include "persistence/DataManager.h"
#include "gui/GUIController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Game = Common::BaseLogic::Game;
namespace Level = Common::BaseLogic::Game::LevelSystem;
namespace Visual = Common::BaseLogic::Game::VisualSystem;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::GameManager;
using Common::BaseLogic::StateGameEnum;
using Common::BaseLogic::UI::GUIController;

namespace {

struct Options {
    std::string out = "docs";
    std::string assets;
    std::string language = "EN";
    int level = 9; // the retro car on a sunny day
    int visual = 0; // 0: the level's own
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
        } else if (a == "--level") {
            o.level = std::atoi(v);
            if (o.level < 1) return false;
        } else if (a == "--visual") {
            o.visual = std::atoi(v);
            if (o.visual < 1 || o.visual > 4) return false;
        } else if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else {
            return false;
        }
    }
    return true;
}

// [SECTION] the level

// Where the story of the run is; the frame loop reads it to know what to do next.
struct Run {
    enum class Phase { Loading, FirstStep, NextStep, Spraying, GameShot, Won, WinShot, Done, Failed };
    Phase phase = Phase::Loading;
    long long phaseFrame = 0; // the frame the phase began
    bool firstStepWashed = false;
    long long startShot = -1; // the frame of the start hint's picture
    Level::LevelController* level = nullptr;
    Game::InputController* input = nullptr;
    Game::WashBay bay;
    Game::ScreenGame* game = nullptr;
    Game::ScreenWin* win = nullptr;
    Game::VehiclePortraits portraits;
    glm::vec2 screen{540, 960};
};

// The bay wears the level's scenery: sky, light, floor and props, turned to stand behind the
// vehicle as the wash camera sees it (the props are laid out for a view along +X+Z).
engine::Task<void> Dress(Run& run, Level::TypeVisualEnum type, engine::GameObject& owner) {
    const auto file = Visual::LoadSceneries(engine::Paths::assets_dir() / "visual" / "sceneries.json");
    Visual::RegisterSceneries(engine::Engine::current().assets(), file);
    const auto effects = Visual::DefaultEffectsConfig();
    auto* pool = owner.add_component<Common::BaseLogic::PoolController>();
    pool->Init();
    auto* scenery = engine::GameObject::create("Scenery");
    scenery->transform().set_position({0.0f, -0.22f, 0.0f});
    scenery->transform().set_euler_angles({0.0f, 135.0f, 0.0f});
    auto* visual = scenery->add_component<Visual::VisualController>();
    co_await visual->Init(std::make_shared<const Visual::VisualsConfig>(file.config), effects, type, pool);
    for (auto* r : run.bay.root->get_components_in_children<engine::render::MeshRenderer>()) {
        if (r->game_object().name() == "Ground") r->visible = false; // the scenery brings its floor
    }
}

// A vehicle of the catalogue, clean, for its portrait on the progress bar.
std::shared_ptr<Content::VehicleModel> CleanModel(const Content::VehicleCatalogue& catalogue,
                                                  Level::TypeLevelObjectEnum type) {
    Content::ContentIssues issues;
    std::shared_ptr<Content::VehicleModel> model = catalogue.LoadVehicle(type, {}, issues);
    if (model) {
        for (auto& surface : model->Surfaces) surface.Paint->replace();
    }
    return model;
}

// The hose works under the game screen's marker: the world point there at the hose's depth.
glm::vec3 UnderMarker(const Run& run, const glm::vec3& base) {
    auto* marker = run.game ? run.game->WashObjectPosition() : nullptr;
    auto* view = run.bay.cameraView.get();
    if (!marker || !view) return base;
    const auto r = engine::ui::rect_of(&marker->game_object())->screen_rect();
    if (r.max.x <= r.min.x) return base; // not laid out yet: the screen was shown this frame
    engine::render::Camera cam = view->placed(static_cast<int>(run.screen.x), static_cast<int>(run.screen.y));
    const float depth = cam.world_to_screen(base).z;
    const glm::vec2 at = (r.min + r.max) * 0.5f;
    return cam.screen_to_world({at.x, at.y, depth});
}

engine::Routine Start(Run& run, const Options& o, std::shared_ptr<const Content::VehicleCatalogue> catalogue,
                      engine::GameObject& manager) {
    auto levels = Level::LevelsConfig::Load(Level::LevelsConfig::DefaultPath());
    const int index = std::min(o.level, static_cast<int>(levels.size())) - 1;
    if (o.visual > 0) levels[static_cast<std::size_t>(index)]._typeVisual = static_cast<Level::TypeVisualEnum>(o.visual);
    run.level = manager.add_component<Level::LevelController>();
    auto* updater = manager.add_component<Common::BaseLogic::UpdaterController>();
    updater->Init();
    run.input = manager.add_component<Game::InputController>();
    run.input->Init();
    const bool ok = co_await run.level->Init(levels, *catalogue, index);
    if (!ok || !run.level->SharedVehicle()) {
        std::fprintf(stderr, "the level's vehicle did not load %d %d %zu\n", ok, run.level->CountStep(), levels.size());
        run.phase = Run::Phase::Failed;
        co_return;
    }
    Level::LevelController* level = run.level;
    run.bay = Game::WashBay::Build(level->SharedVehicle());
    co_await Dress(run, level->CurrentLevelData().TypeVisual(), manager);

    // The screens, as the main game makes them: the top bar, the game screen, the win screen.
    auto& gui = GUIController::Instance();
    auto* top = co_await gui.CreateScreen<Common::BaseLogic::UI::ScreenTop>("ScreenTop");
    run.game = co_await gui.CreateScreen<Game::ScreenGame>(std::string(Game::kScreenGameAddress));
    run.win = co_await gui.CreateScreen<Game::ScreenWin>(std::string(Game::kScreenWinAddress));
    if (!top || !run.game || !run.win) {
        std::fprintf(stderr, "the screens could not be made\n");
        run.phase = Run::Phase::Failed;
        co_return;
    }
    engine::Ref<Common::BaseLogic::Data::DataManager> dm(&Common::BaseLogic::Data::DataManager::Instance());
    top->Init(
        [dm](Common::BaseLogic::Data::IMoneyListener* l) {
            dm->AddMoneyListener(l);
            return dm->Money();
        },
        [dm](Common::BaseLogic::Data::IMoneyListener* l) {
            if (dm) dm->RemoveMoneyListener(l);
        });
    gui.ShowScreen(top, false);

    const auto* next = level->NextObjectLevelConfigData();
    const auto current = CleanModel(*catalogue, level->CurrentObjectLevelConfigData().TypeLevelObject);
    const auto upcoming = next ? CleanModel(*catalogue, next->TypeLevelObject) : nullptr;
    engine::Ref<Level::LevelController> levelRef(level);
    engine::Ref<Common::BaseLogic::UpdaterController> updaterRef(updater);
    run.game->Init({}, index + 1, Game::VehiclePicture::FromTexture(run.portraits.Request(current)),
                   Game::VehiclePicture::FromTexture(run.portraits.Request(upcoming)), level->CountStep(), nullptr,
                   [levelRef](Level::ILevelListener* l, bool add) {
                       if (levelRef) levelRef->ChangeProgressListener(l, add);
                   },
                   [updaterRef](Common::BaseLogic::IUpdatable* u, bool add) {
                       if (updaterRef) updaterRef->ChangeListenerUpdatable(u, add);
                   });

    Game::WashController* wash = run.bay.wash.get();
    Game::InputController* input = run.input;
    level->OnSetNewStepAction = [wash](const Level::LevelStep& step, float percent) { wash->SetStep(step, percent); };
    wash->InitAction([level](float p) { level->UpdateProgress(p); },
                     [&run, level] {
                         if (level->StageUp()) return; // the preview wins the level itself
                         run.phase = Run::Phase::NextStep;
                         // The turntable turns back and on to the next side; washing goes on there.
                         engine::delayed_call(level, 3.2f, [level] { level->StartWash(); });
                     },
                     [input](bool block) { input->Blocked(block); },
                     [&run](const glm::vec3& base) { return UnderMarker(run, base); });
    wash->SetStep(*level->GetCurrentStep(), level->CurrentLevelData().PercentComplete());
    run.bay.ConnectInput(*input);
    updater->AddUpdatable(wash);
    updater->AddUpdatable(input);
    level->AddProgressListener(wash);
    level->SetLevelStage(Level::LevelStageEnum::Preparation);

    gui.ShowScreen(run.game, false);
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    level->StartWash();
    run.phase = Run::Phase::FirstStep;
}

// The first step is washed at once, as by a perfect hand: every surface of it clean.
void WashFirstStep(Run& run) {
    auto* vehicle = run.level ? run.level->Vehicle() : nullptr;
    if (!vehicle) return;
    for (auto& surface : vehicle->Surfaces) {
        if (surface.Step == 0) surface.Paint->replace();
    }
}

// A finger on the bay sweeping slowly to and fro, a little up and down: the jet runs over the
// side of the vehicle as a player's would. Window pixels, origin bottom-left.
glm::vec2 Finger(const Run& run, long long frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    // Small enough that the aim never meets its limits (which would make the sweep drift).
    return {run.screen.x * (0.5f + 0.13f * std::sin(t * 1.7f)), run.screen.y * (0.5f + 0.03f * std::sin(t * 0.6f))};
}

void Fireworks(const Run& run) {
    auto fireworks = engine::Templates::find(Visual::kFireworksTemplate);
    auto* view = run.bay.cameraView.get();
    if (!fireworks || !view) return;
    const auto& t = view->game_object().transform();
    const glm::vec3 ahead = t.position() + t.rotation() * glm::vec3(0.0f, 3.2f, 10.0f);
    fireworks->instantiate(ahead, glm::quat(1, 0, 0, 0));
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: carwash_game_screens_preview [--out DIR] [--level N] [--visual 1..4] "
                             "[--language CODE] [--size WxH] [--assets DIR]\n");
        return 2;
    }
    engine::Paths::set_executable(argv[0]);
    if (!opt.assets.empty()) engine::Paths::set_assets_dir(opt.assets);
    const auto data = std::filesystem::temp_directory_path() / "carwash_game_screens_preview";
    std::filesystem::remove_all(data);
    if (!engine::Application::set_system_language(opt.language)) {
        std::fprintf(stderr, "--language %s names no language\n", opt.language.c_str());
        return 2;
    }
    std::filesystem::create_directories(opt.out);

    Content::ContentIssues issues;
    auto loaded = Content::VehicleCatalogue::Load(engine::Paths::assets_dir(), issues);
    if (!loaded) {
        std::fprintf(stderr, "no vehicle catalogue under %s\n", engine::Paths::assets_dir().string().c_str());
        return 1;
    }
    auto catalogue = std::make_shared<const Content::VehicleCatalogue>(std::move(*loaded));

    engine::PlatformOptions po;
    po.title = "Car Wash - game screens";
    po.fixed_step = true;
    po.width = opt.width;
    po.height = opt.height;
    po.data_dir = data;
    po.frames = 6000;
    auto platform = engine::Platform::start(po);
    if (!platform) return 1;
    int status = 0;
    {
        engine::Engine& engine = platform->engine();
        Common::BaseLogic::Data::DataManager::Instance().Init("ScreensPreview", true, std::nullopt, opt.language);
        Level::LevelController::RegisterVehicleAddresses(engine.assets(), catalogue);
        Run run;
        run.screen = glm::vec2(platform->backend().window_size());
        Common::BaseLogic::UI::MenuTemplates::Register(engine.assets());
        Game::RegisterGameScreenTemplates(engine);

        auto* canvas = engine::ui::WidgetFactory::canvas("GameCanvas", 0);
        auto* gui = engine::GameObject::create("GUIController", &canvas->game_object())->add_component<GUIController>();
        gui->CanvasObject = &canvas->game_object();
        auto* manager = engine::GameObject::create("Level");

        long long frame = 0; // the frame running, from 0
        int fingerFrames = 0; // frames the finger has been on the glass; 0: lifted
        auto next = [&](Run::Phase phase) {
            run.phase = phase;
            run.phaseFrame = frame;
        };
        engine.add_hook(engine::FramePhase::Input, [&] {
            frame = platform->frame();
            auto& in = engine.input();
            const bool spray = run.phase == Run::Phase::Spraying || run.phase == Run::Phase::GameShot;
            if (spray && !run.input->IsBlocked()) {
                // The finger is where it lands one frame before it presses, so the press does not
                // count as a drag from wherever the pointer was.
                in.set_mouse_position(Finger(run, frame));
                in.set_mouse_button(0, fingerFrames > 0);
                ++fingerFrames;
            } else if (fingerFrames > 0) {
                in.set_mouse_button(0, false);
                fingerFrames = 0;
            }
        });
        platform->before_scene([&run](engine::render::Renderer& renderer) { run.portraits.Draw(renderer); });
        std::string pending; // the picture to take at the end of this frame's drawing
        platform->after_draw([&](engine::render::Renderer&) {
            if (pending.empty()) return;
            engine::render::FrameCapture::request(pending, [&status](bool ok, const std::string& path) {
                std::printf(ok ? "screenshot: %s\n" : "screenshot failed: %s\n", path.c_str());
                if (!ok) status = 1;
            });
            pending.clear();
        });

        engine::start_routine(manager, Start(run, opt, catalogue, *manager));
        const auto out = std::filesystem::path(opt.out);
        while (run.phase != Run::Phase::Done && run.phase != Run::Phase::Failed && platform->step()) {
            frame = platform->frame() - 1;
            const long long in = frame - run.phaseFrame;
            switch (run.phase) {
            case Run::Phase::FirstStep:
                // Once the hose has slid in and the panels are there: the start hint's picture,
                // then the step washed; the wash then tells the step's end (NextStep).
                if (run.startShot < 0 && !run.input->IsBlocked() && run.phaseFrame == 0) {
                    next(Run::Phase::FirstStep); // the hose is in: the bar's fade has a little to go
                } else if (run.startShot < 0 && run.phaseFrame > 0 && in >= 40) {
                    pending = (out / "game_screen_start_preview.png").string();
                    run.startShot = frame;
                } else if (!run.firstStepWashed && run.startShot >= 0 && frame > run.startShot + 1) {
                    WashFirstStep(run);
                    run.firstStepWashed = true;
                }
                break;
            case Run::Phase::NextStep:
                if (run.level->CurrentLevelStage() == Level::LevelStageEnum::Wash && !run.input->IsBlocked()) {
                    next(Run::Phase::Spraying);
                }
                break;
            case Run::Phase::Spraying:
                if (in >= 330) {
                    std::printf("the bar shows %.0f%% with %d of %d steps washed\n",
                                static_cast<double>(run.game->_progressViewer.CurrentProgress() * 100.0f),
                                run.game->_progressViewer.CountComplete(), run.level->CountStep());
                    pending = (out / "game_screen_preview.png").string();
                    next(Run::Phase::GameShot);
                }
                break;
            case Run::Phase::GameShot:
                if (in >= 2) {
                    // The level is won: the panels go, the reward is paid, the win screen comes.
                    run.input->Blocked(true);
                    run.level->EndWash();
                    const auto reward = run.level->CurrentLevelData().RewardLevel();
                    Common::BaseLogic::Data::DataManager::Instance().AddMoney(reward);
                    GUIController::Instance().HideScreen(run.game);
                    GameManager::Instance().SetStateGame(StateGameEnum::Pause);
                    run.win->Init(Game::NumberedText(Game::SharedTexts(), Game::kTitleWinLevelKey, opt.level), nullptr,
                                  nullptr, reward);
                    GUIController::Instance().ShowScreen(run.win, false);
                    next(Run::Phase::Won);
                }
                break;
            case Run::Phase::Won:
                // The fireworks burst while the parts come up; the picture is taken once all are there.
                if (in == 90) Fireworks(run);
                // With the pointer over the middle zone, where the player would like to stop it.
                if (in >= 200 && std::abs(run.win->_bonusSlider->value() - 0.5f) < 0.03f) {
                    pending = (out / "win_screen_preview.png").string();
                    next(Run::Phase::WinShot);
                }
                break;
            case Run::Phase::WinShot:
                if (in >= 2) next(Run::Phase::Done);
                break;
            default:
                break;
            }
        }
        if (run.phase == Run::Phase::Failed) {
            std::fprintf(stderr, "the level could not be set up; see the lines above\n");
            status = 1;
        } else if (run.phase != Run::Phase::Done) {
            std::fprintf(stderr, "the run stopped before both pictures were taken (at frame %lld)\n", frame);
            status = 1;
        }
    }
    platform.reset();
    return status;
}
