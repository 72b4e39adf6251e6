/*
 * Runs the wash scene from its construction to the next load. BuildMenuScene creates the canvas
 * and the objects; StartGame launches the Run coroutine, which builds the level and its bay, makes
 * the screens and then lets the menu appear. Play starts the washing, and the wash's step callback
 * leads to StepWashed, which either schedules the next step or goes on to Win. Win pays the
 * reward, advances the saved level counters and loads the menu again; _playing and _won are set
 * once and not cleared here.
 */
#include "scenes/MenuGame.h"

#include "analytics/FirebaseAnalytics.h"
#include "core/GameManager.h"
#include "core/GameSound.h"
#include "core/UpdaterController.h"
#include "core/VibrationManager.h"
#include "core/utilities/StringParser.h"
#include "engine/app/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/services/Application.h"
#include "engine/services/Paths.h"
#include "game/content/ContentIssues.h"
#include "game/content/VehicleCatalogue.h"
#include "game/input/InputController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelsConfig.h"
#include "game/visual/VisualController.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephTextSource.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "persistence/DataManager.h"
#include "ui/GUIController.h"
#include "ui/loading/FakeLoadingController.h"

namespace Common::BaseLogic::Scenes {

namespace {
using UI::GUIController;

// A level asked for on the command line, taken by the run's first wash level.
int& StartLevel() {
    // Zero means that no level was asked for; other values count from 1.
    static int level = 0;
    return level;
}

// Height of the bay's floor: the turntable's plate stands on it.
constexpr float kBayGroundY = -0.22f;
// The sceneries are laid out for a view along +X+Z; the wash camera looks along -Z.
constexpr float kSceneryTurn = 135.0f;

// The vehicle catalogue of the run, read once.
std::shared_ptr<const Game::Content::VehicleCatalogue> SharedCatalogue() {
    // The initializer runs on the first call only, so a failed load is kept as a null pointer and
    // is not tried again during the run.
    static std::shared_ptr<const Game::Content::VehicleCatalogue> catalogue = [] {
        Game::Content::ContentIssues issues;
        auto loaded = Game::Content::VehicleCatalogue::Load(engine::Paths::assets_dir(), issues);
        return loaded ? std::make_shared<const Game::Content::VehicleCatalogue>(std::move(*loaded))
                      : std::shared_ptr<const Game::Content::VehicleCatalogue>();
    }();
    return catalogue;
}

void ComingSoon() { engine::ui::Toast::show(ZephTools::ZephLocalizationManager::Instance().GetLocalText("coming_soon")); }
} // namespace

void MenuGame::StartGame() {
    engine::Log::info("game_universal: StartGame");
    engine::start_routine(this, Run());
}

// With LastLevel 4 and OverLevel 0 this gives 5; with LastLevel 10 and OverLevel 2 it gives 13.
// The result changes as soon as Win advances a counter.
int MenuGame::LevelNumber() {
    auto& dm = Data::DataManager::Instance();
    return dm.LastLevel() + dm.OverLevel() + 1;
}

// Gives false when the catalogue or the level's vehicle is unavailable; Run still makes the menu
// then, but without a working Play.
engine::Task<bool> MenuGame::BuildLevel() {
    auto catalogue = SharedCatalogue();
    if (!catalogue) {
        co_return false;
    }
    _level = game_object().add_component<Game::LevelSystem::LevelController>();
    auto* updater = game_object().get_component<UpdaterController>();
    auto* input = game_object().add_component<Game::InputController>();
    input->Init();
    Game::Content::VehicleBuildOptions build;
    build.drawing = !engine::Application::is_headless();
    // The vehicle addresses are registered before the level's Init below, which loads the vehicle.
    Game::LevelSystem::LevelController::RegisterVehicleAddresses(engine::Engine::current().assets(), catalogue, build);
    auto levels = Game::LevelSystem::LevelsConfig::Load(Game::LevelSystem::LevelsConfig::DefaultPath());
    // The request counts from 1 and the saved index from 0, so asking for level 3 stores 2. This
    // has to come before Init reads LastLevel; clearing the request lets later levels follow the
    // saved progress.
    if (StartLevel() > 0) {
        Data::DataManager::Instance().SetIdLevel(StartLevel() - 1);
        StartLevel() = 0;
    }
    // Counted before the list is moved into Init; Win compares LastLevel with it.
    _configuredLevels = static_cast<int>(levels.size());
    const bool loaded = co_await _level->Init(std::move(levels), *catalogue, Data::DataManager::Instance().LastLevel());
    if (!loaded || !_level->SharedVehicle()) {
        engine::Log::error("The level's vehicle could not be loaded; see the lines above");
        co_return false;
    }
    Game::WashBayOptions options;
    options.drawing = !engine::Application::is_headless();
    _bay = Game::WashBay::Build(_level->SharedVehicle(), options);
    if (options.drawing) {
        co_await DressBay(_level->CurrentLevelData().TypeVisual());
    }
    auto* level = _level;
    auto* wash = _bay.wash;
    engine::Ref<MenuGame> self(this);
    // The level and the wash drive each other: the level hands each new step to the wash, while
    // the wash reports progress, finished steps and input blocking through the callbacks below.
    level->OnSetNewStepAction = [wash](const Game::LevelSystem::LevelStep& step, float percent) {
        wash->SetStep(step, percent);
    };
    wash->InitAction([level](float p) { level->UpdateProgress(p); },
                     [self] {
                         if (self) self->StepWashed();
                     },
                     [input](bool block) { input->Blocked(block); }, {});
    // The first step is handed over directly, because Init had already finished when
    // OnSetNewStepAction was assigned.
    wash->SetStep(*level->GetCurrentStep(), level->CurrentLevelData().PercentComplete());
    _bay.ConnectInput(*input);
    // Without an UpdaterController the level is still built, but neither the wash nor the input is
    // registered for updates.
    if (updater) {
        updater->AddUpdatable(wash);
        updater->AddUpdatable(input);
    }
    level->AddProgressListener(wash);
    level->SetLevelStage(Game::LevelSystem::LevelStageEnum::Preparation);
    co_return true;
}

engine::Task<void> MenuGame::DressBay(Game::LevelSystem::TypeVisualEnum type) {
    // The level's scenery: sky, fog, light, floor and the props of the bay, laid at the bay's
    // ground level and turned so that its props stand behind the vehicle as the wash camera sees
    // it; its floor replaces the bay's plain one.
    namespace Visual = Game::VisualSystem;
    auto file = Visual::LoadSceneries(engine::Paths::assets_dir() / "visual" / "sceneries.json");
    Visual::RegisterSceneries(engine::Engine::current().assets(), file);
    auto effects = Visual::DefaultEffectsConfig();
    auto* pool = game_object().add_component<PoolController>();
    // The pool list is filled before Init; with an empty data set the pool starts without an
    // effect entry.
    if (!effects->EffectVisualDataset().empty()) {
        pool->poolTypes.push_back({PoolType::Effect, 1, {effects->EffectVisualDataset().front().EffectObject()}});
    }
    pool->Init();
    auto* visualObject = engine::GameObject::create("Visual");
    visualObject->transform().set_position({0.0f, kBayGroundY, 0.0f});
    visualObject->transform().set_euler_angles({0.0f, kSceneryTurn, 0.0f});
    auto* visual = visualObject->add_component<Visual::VisualController>();
    // A scenery failure is logged and does not fail the level: returning here skips the loop
    // below, so the bay's plain floor stays visible.
    try {
        co_await visual->Init(std::make_shared<const Visual::VisualsConfig>(file.config), effects, type, pool);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("The level's scenery could not be set: ") + e.what());
        co_return;
    }
    if (_bay.root) {
        for (auto* r : _bay.root->get_components_in_children<engine::render::MeshRenderer>()) {
            if (r->game_object().name() == "Ground") r->visible = false;
        }
    }
}

engine::Routine MenuGame::Run() {
    // The loading bar is optional. It is started before BuildLevel is awaited, so it runs while
    // the level is built, and it polls _ready to learn when the menu may appear.
    auto* fake = game_object().get_component<UI::FakeLoadingController>();
    if (fake) {
        co_await fake->Init();
        engine::Ref<MenuGame> self(this);
        fake->StartMenu(fakeTimeValue, 0.0f, nullptr, [self] {
            if (self) self->ShowMenu();
        }, [self] { return self && self->_ready; }, timeStop, StateGameEnum::Menu);
    }
    const bool levelReady = co_await BuildLevel();
    auto& gui = GUIController::Instance();
    auto* top = co_await gui.CreateScreen<UI::ScreenTop>("ScreenTop");
    auto* menu = co_await gui.CreateScreen<UI::ScreenMenu>("ScreenMenu");
    auto* popup = co_await gui.CreateScreen<UI::PopupSetting>("PopupSetting");
    if (!top || !menu || !popup) {
        engine::Log::error("The menu's screens could not be made; see the lines above");
        co_return;
    }
    engine::Ref<Data::DataManager> dm(&Data::DataManager::Instance());
    top->Init(
        [dm](Data::IMoneyListener* l) {
            // The explicit 64-bit zero gives both return statements of the lambda the same type,
            // which its deduced return type requires.
            if (!dm) return std::int64_t{0};
            dm->AddMoneyListener(l);
            return dm->Money();
        },
        [dm](Data::IMoneyListener* l) {
            if (dm) dm->RemoveMoneyListener(l);
        });
    top->InitSettings([] { GUIController::Instance().PushScreen<UI::PopupSetting>(true); });
    engine::Ref<MenuGame> self(this);
    // If the level could not be built, Play shows the "coming soon" toast instead. Both branches
    // are wrapped in std::function because the conditional operator needs a common type.
    menu->Init(false, levelReady ? std::function<void()>([self] {
        if (self) self->Play();
    }) : std::function<void()>(ComingSoon), ComingSoon, ComingSoon);
    // Set only after the screens exist and are initialized, since the loading bar's callback may
    // show them from then on. Without a bar nothing else would call ShowMenu, so it is called
    // directly.
    _ready = true;
    if (!fake) {
        ShowMenu();
    }
}

void MenuGame::ShowMenu() {
    auto& gui = GUIController::Instance();
    gui.ShowScreen<UI::ScreenTop>(false);
    gui.ShowScreen<UI::ScreenMenu>(false);
}

void MenuGame::Play() {
    // A second press, or a press without a built level and bay, does nothing, so the level start
    // is reported once.
    if (_playing || !_level || !_bay.wash) {
        return;
    }
    _playing = true;
    GUIController::Instance().HideScreen<UI::ScreenMenu>();
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    if (FirebaseAnalytics::IsAwake()) {
        FirebaseAnalytics::Instance().SendLogLevelStart(LevelNumber());
    }
    _level->StartWash();
}

// Called by the wash when a step is done. StageUp decides the way on: true means that the level is
// complete, false that another step follows.
void MenuGame::StepWashed() {
    if (!_level) return;
    if (_level->StageUp()) {
        Win();
        return;
    }
    // The turntable turns to the next side; washing goes on once it is there.
    auto* level = _level;
    engine::delayed_call(this, 3.2f, [level] { level->StartWash(); });
}

void MenuGame::Win() {
    // Guards the reward and the level counters against being applied twice.
    if (_won) return;
    _won = true;
    auto* input = game_object().get_component<Game::InputController>();
    if (input) input->Blocked(true);
    _level->EndWash();
    auto& dm = Data::DataManager::Instance();
    // Read before the counters advance below, so analytics, toast and log all name the level just
    // washed: with LastLevel 4 and OverLevel 0 that is 5, even though the save then moves on.
    const int number = LevelNumber();
    dm.AddMoney(_level->CurrentLevelData().RewardLevel());
    if (FirebaseAnalytics::IsAwake()) {
        FirebaseAnalytics::Instance().SendLogLevelCompleted(number);
    }
    VibrationManager::Instance().TriggerSuccess();
    GameSound::PlaySound("win");
    const std::string title = ZephTools::ZephLocalizationManager::Instance().GetLocalText("title_win_level");
    // The toast is given the same duration as the wait before the menu is loaded.
    engine::ui::Toast::show(Utilities::StringParser::FillPlaceholder(title, std::to_string(number)), nextLevelDelay);
    engine::Log::info("Level " + std::to_string(number) + " washed: +" + std::to_string(_level->CurrentLevelData().RewardLevel()) +
                      ", balance " + std::to_string(dm.Money()));
    // The level counts as played: the next start takes the next one (over levels after the list).
    if (dm.LastLevel() < _configuredLevels) {
        dm.LevelUp();
    } else {
        // Reached when LastLevel is no longer below the configured count, for example 10 of 10;
        // LastLevel then stays put and the extra levels are counted apart.
        dm.OverLevelUp();
    }
    engine::delayed_call(this, nextLevelDelay, [] { GameManager::Instance().LoadMenu(); });
}

void SetStartLevel(int level) { StartLevel() = level; }

// The canvas comes first because the GUIController is its child and keeps a pointer to it. The
// updater and the loading bar share the game object with MenuGame, which looks both up there with
// get_component.
void BuildMenuScene() {
    using engine::ui::WidgetFactory;
    auto* canvas = WidgetFactory::canvas("GameCanvas", 0);
    auto* guiObject = engine::GameObject::create("GUIController", &canvas->game_object());
    auto* gui = guiObject->add_component<GUIController>();
    gui->CanvasObject = &canvas->game_object();

    auto* game = engine::GameObject::create("MenuGame");
    game->add_component<UpdaterController>()->Init();
    game->add_component<UI::FakeLoadingController>();
    game->add_component<MenuGame>();
}

} // namespace Common::BaseLogic::Scenes
