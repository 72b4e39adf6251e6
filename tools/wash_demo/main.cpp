// carwash_wash_demo: one wash level on its own, for trying the washing and looking at it. A vehicle
// stands on the turntable in the bay, the wash camera frames it, and the mouse (or a finger) sprays:
// press to switch the water on, drag to aim, release to stop. The level runs through the vehicle's
// steps as in the game: each washed step turns the next side into view; the last one ends the run.
//
//   carwash_wash_demo [--vehicle NAME] [--auto] [--frames N] [--headless] [--screenshot FILE@N]...
//                     [--assets DIR] [--size WxH] [--seed N]
//
//   --vehicle NAME       the vehicle (a TypeLevelObjectEnum name; default Taxi)
//   --auto               the demo sprays by itself: it aims at the dirt of the current step through
//                        the same input path as the mouse (pointer moves and button presses)
//   --frames N           stop after N frames (default: until the window closes, or until the last
//                        screenshot; headless: 1200)
//   --headless           no window: the null renderer (for timing and for checking that a run washes)
//   --screenshot FILE@N  writes the window's frame N (from 0) to FILE (PNG); may be repeated
//
// Prints the level's progress now and then and "washed in N frames" when the last step is done.
// Exit status: 0 fine, 1 no vehicle or no window, 2 bad options.

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "core/utilities/Random.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderMath.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "game/vehicles/ContentNames.h"
#include "game/autoplay/WashAutoPlayer.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/input/InputController.h"
#include "game/level/LevelController.h"
#include "game/wash/WashBay.h"
#include "persistence/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Game = Common::BaseLogic::Game;
namespace Level = Common::BaseLogic::Game::LevelSystem;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::GameManager;
using Common::BaseLogic::StateGameEnum;

namespace {

struct Options {
    std::string vehicle = "Taxi";
    std::string assets;
    bool automatic = false;
    bool headless = false;
    long long frames = 0;
    int width = 540, height = 960;
    unsigned seed = 7;
    std::vector<engine::ScriptedShot> shots;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--auto") {
            o.automatic = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (v && a == "--vehicle") {
            o.vehicle = argv[++i];
        } else if (v && a == "--assets") {
            o.assets = argv[++i];
        } else if (v && a == "--frames") {
            o.frames = std::atoll(argv[++i]);
        } else if (v && a == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (v && a == "--size") {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else if (v && a == "--screenshot") {
            const std::string s = argv[++i];
            const auto at = s.rfind('@');
            if (at == std::string::npos || at == 0) return false;
            o.shots.push_back({s.substr(0, at), std::atoll(s.c_str() + at + 1)});
        } else {
            return false;
        }
    }
    return true;
}

// [SECTION] Head-up display: the level's progress bar, as the game screen shows it

class Hud final : public Level::ILevelListener {
public:
    explicit Hud(int steps) : steps_(steps) {
        using engine::ui::WidgetFactory;
        auto* canvas = WidgetFactory::canvas("Hud", 10);
        auto bar = WidgetFactory::progress_bar(&canvas->game_object(), {0.25f, 0.78f, 0.42f, 1.0f}, {760, 56});
        engine::ui::rect_of(&bar.frame->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -150}, {760, 56});
        fill_ = bar.fill;
        fill_->set_fill_amount(0.0f);
        label_ = WidgetFactory::label(&canvas->game_object(), "", 52);
        engine::ui::rect_of(&label_->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -230}, {900, 70});
        OnProgressChange(0.0f, 0);
    }
    void OnProgressChange(float progress, int completed) override {
        progress_ = progress;
        fill_->set_fill_amount(progress);
        char text[64];
        std::snprintf(text, sizeof text, "Step %d/%d  %d%%", std::min(completed + 1, steps_), steps_,
                      static_cast<int>(std::floor(progress * 100.0f)));
        label_->set_text(text);
    }
    void OnLevelStageChange(Level::LevelStageEnum) override {}
    [[nodiscard]] float Progress() const { return progress_; }

private:
    int steps_;
    float progress_ = 0.0f;
    engine::ui::Image* fill_ = nullptr;
    engine::ui::Text* label_ = nullptr;
};

// [SECTION] The level

struct Demo {
    Game::WashBay bay;
    Level::LevelController* level = nullptr;
    Game::InputController* input = nullptr;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<Game::WashAutoPlayer> autoPlayer;
    bool ready = false;
    bool failed = false;
    bool won = false;
    long long wonFrame = -1;
};

engine::Routine Start(Demo& demo, const Options& o, std::shared_ptr<const Content::VehicleCatalogue> catalogue,
                      Level::TypeLevelObjectEnum type, engine::Engine& engine, glm::vec2 screen) {
    auto* manager = engine::GameObject::create("Level");
    demo.level = manager->add_component<Level::LevelController>();
    auto* updater = manager->add_component<Common::BaseLogic::UpdaterController>();
    updater->Init();
    demo.input = manager->add_component<Game::InputController>();
    demo.input->Init();

    const std::vector<Level::LevelData> levels = {Level::LevelData(Level::TypeVisualEnum::Visual1, type, 96, 0, 100)};
    const bool loaded = co_await demo.level->Init(levels, *catalogue, 0);
    if (!loaded || !demo.level->SharedVehicle()) {
        demo.failed = true;
        co_return;
    }
    Level::LevelController* level = demo.level;
    demo.bay = Game::WashBay::Build(demo.level->SharedVehicle());
    Game::WashController* wash = demo.bay.wash.get();
    Game::InputController* input = demo.input;

    level->OnSetNewStepAction = [wash](const Level::LevelStep& step, float percent) { wash->SetStep(step, percent); };
    wash->InitAction([level](float p) { level->UpdateProgress(p); },
                     [&demo, level, input, &engine] {
                         // The step-end handler of the main game, with a short pause for the
                         // camera's move away and back.
                         std::printf("step %d washed at frame %lld\n", level->CurrentStep() + 1,
                                     static_cast<long long>(engine.time().frame_count()));
                         if (level->StageUp()) {
                             input->Blocked(true);
                             level->EndWash();
                             demo.won = true;
                             demo.wonFrame = engine.time().frame_count();
                             return;
                         }
                         // The turntable turns back to its start after 2 x 1.5 s; the next
                         // step turns it from there.
                         engine::delayed_call(level, 3.2f, [level] { level->StartWash(); });
                     },
                     [input](bool block) { input->Blocked(block); }, {});
    wash->SetStep(*level->GetCurrentStep(), level->CurrentLevelData().PercentComplete());
    demo.bay.ConnectInput(*input);

    demo.hud = std::make_unique<Hud>(level->CountStep());
    level->AddProgressListener(demo.hud.get());
    updater->AddUpdatable(wash);
    updater->AddUpdatable(input);
    level->AddProgressListener(wash);
    level->SetLevelStage(Level::LevelStageEnum::Preparation);
    if (o.automatic) demo.autoPlayer = std::make_unique<Game::WashAutoPlayer>(demo.bay, *input, engine.input(), screen * 0.5f);

    // Straight into washing, as for a new player.
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    level->StartWash();
    demo.ready = true;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: carwash_wash_demo [--vehicle NAME] [--auto] [--frames N] [--headless] "
                             "[--screenshot FILE@N]... [--assets DIR] [--size WxH] [--seed N]\n");
        return 2;
    }
    engine::Paths::set_executable(argv[0]);
    engine::PlatformOptions po;
    po.title = "Car Wash - wash demo";
    po.fixed_step = true;
    po.headless = opt.headless;
    po.width = opt.width;
    po.height = opt.height;
    po.assets_dir = opt.assets;
    po.data_dir = std::filesystem::temp_directory_path() / "carwash_wash_demo";
    po.shots = opt.shots;
    po.frames = opt.frames;
    if (po.frames == 0 && opt.shots.empty() && opt.headless) po.frames = 1200;
    Utilities::Random::Shared().InitState(opt.seed);

    Content::ContentIssues issues;
    if (!po.assets_dir.empty()) engine::Paths::set_assets_dir(po.assets_dir);
    auto loadedCatalogue = Content::VehicleCatalogue::Load(engine::Paths::assets_dir(), issues);
    const auto type = Content::ParseVehicleName(opt.vehicle);
    if (!loadedCatalogue || !type || !loadedCatalogue->Find(*type)) {
        std::fprintf(stderr, "no vehicle %s in the catalogue; known: %s\n", opt.vehicle.c_str(),
                     Content::KnownVehicleNames().c_str());
        return loadedCatalogue ? 2 : 1;
    }
    auto catalogue = std::make_shared<const Content::VehicleCatalogue>(std::move(*loadedCatalogue));

    auto platform = engine::Platform::start(po);
    if (!platform) return 1;
    engine::Engine& engine = platform->engine();
    Common::BaseLogic::Data::DataManager::Instance().Init("WashDemo", true, std::nullopt, "EN");
    Level::LevelController::RegisterVehicleAddresses(engine.assets(), catalogue);
    const glm::vec2 screen(platform->backend().window_size());

    Demo demo;
    engine.add_hook(engine::FramePhase::Input, [&] {
        if (demo.autoPlayer && !demo.won) demo.autoPlayer->Feed();
    });
    engine::start_routine(nullptr, Start(demo, opt, catalogue, *type, engine, screen));
    float lastShown = -1.0f;
    platform->run([&] {
        const long long frame = platform->frame() - 1;
        if (demo.failed) {
            engine::Application::quit();
            return;
        }
        if (demo.ready && demo.level) {
            const float shown = demo.hud ? demo.hud->Progress() : 0.0f;
            if (frame % 120 == 0 && shown != lastShown) {
                std::printf("frame %lld: progress %.0f%%\n", frame, static_cast<double>(shown * 100.0f));
                lastShown = shown;
                if (std::getenv("WASH_DEMO_DEBUG")) {
                    for (const auto& c : demo.bay.wash->ChangeCounterList()) std::printf("  surface %.3f%s\n", static_cast<double>(c.T), c.IsComplete ? " done" : "");
                    std::printf("  blocked %d spraying %d\n", demo.input->IsBlocked(), demo.bay.jet->IsSpraying());
                }
            }
        }
        if (demo.won && frame == demo.wonFrame + 1) std::printf("washed in %lld frames\n", demo.wonFrame);
    });
    if (demo.failed) {
        std::fprintf(stderr, "the vehicle could not be loaded; see the lines above\n");
        return 1;
    }
    return 0;
}
