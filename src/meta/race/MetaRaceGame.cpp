/*
 * Runs one race from scene load to the win screen, mostly by joining other components through
 * callbacks. StartRoutine builds the race in a fixed order and raises _isInitial at its end, which
 * is the test handed to the loading bar whose callback is Play. From then on calls from outside
 * push the race along: callbacks given to the car controller bring the car's start and the pickup
 * money, the track calls EndGame, and Win follows after a delay. Callbacks that reach this object
 * or its controllers hold a Ref and test it first, because their target can be gone when they run.
 */
#include "meta/race/MetaRaceGame.h"

#include "core/GameManager.h"
#include "core/GameSound.h"
#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "core/VibrationManager.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "game/camera/CameraController.h"
#include "game/camera/MainCamera.h"
#include "game/screens/ScreenTexts.h"
#include "game/screens/ScreenWin.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenTop.h"
#include "meta/car/CarController.h"
#include "meta/car/UpgradeController.h"
#include "meta/race/CarRaceModel.h"
#include "meta/race/FloorRoadPlatform.h"
#include "meta/race/InputsController.h"
#include "meta/race/LevelController.h"
#include "meta/race/RaceScreenTemplates.h"
#include "meta/race/ScreenGameMetaRace.h"
#include "meta/race/TypeLocationEnum.h"
#include "persistence/DataManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Common::BaseLogic::MetaRace {

namespace {
using UI::GUIController;
namespace Camera = Game::CameraSystem;

Data::DataManager& Data() { return Data::DataManager::Instance(); }
} // namespace

// [SECTION] start-up

void MetaRaceGame::awake() {
    // The controllers are looked up on this same game object, so the scene builder has to put them
    // there. One that is absent leaves its Ref empty, and the start-up steps below test each
    // before use.
    auto& go = game_object();
    _fakeLoadingController = go.get_component<UI::FakeLoadingController>();
    _cameraController = go.get_component<Camera::CameraController>();
    _poolController = go.get_component<BaseLogic::PoolController>();
    _updaterController = go.get_component<BaseLogic::UpdaterController>();
    _carController = go.get_component<MetaCar::CarController>();
    _upgradeController = go.get_component<MetaCar::UpgradeController>();
    _levelController = go.get_component<LevelSystem::LevelController>();
    _inputController = go.get_component<Inputs::InputsController>();
}

Camera::MainCamera* MetaRaceGame::MainCamera() const {
    return _cameraController ? _cameraController->MainCamera() : nullptr;
}

// Looked up anew on each call and not cached, so a caller before SpawnRaceCar gets null and a
// later one gets the car without any notice being sent.
CarRaceModel* MetaRaceGame::RaceCar() const {
    MetaCar::CarController* cars = CarController();
    engine::GameObject* object = cars ? cars->CurrentRaceObject() : nullptr;
    return object ? object->get_component<CarRaceModel>() : nullptr;
}

// Instance is reached after IsAwake has answered yes, so a call made while no GUI controller is
// awake gives null instead of touching it.
ScreenGameMetaRace* MetaRaceGame::RaceScreen() const {
    return GUIController::IsAwake() ? GUIController::Instance().FoundScreen<ScreenGameMetaRace>() : nullptr;
}

// The flag is set before the routine starts and is not lowered again here, so a second call cannot
// build a second track and car in the same scene.
void MetaRaceGame::StartGame() {
    if (_isStarted) return;
    _isStarted = true;
    engine::Log::info("game_meta_race: StartGame");
    engine::start_routine(this, StartRoutine());
}

engine::Routine MetaRaceGame::StartRoutine() {
    // 1.-2. the loading bar; held through Refs and checked again after every wait.
    _isInitial = false;
    // A coroutine's frame does not keep this object alive. After each co_await, self is tested
    // before any member is read; new waits added below need the same test.
    engine::Ref<MetaRaceGame> self(this);
    if (engine::Ref<UI::FakeLoadingController> fake = _fakeLoadingController) {
        co_await fake->Init();
        if (!self || !fake) co_return;
        fake->InitActions();
        // The bar gets its callbacks before anything below has run, so each must cope with a
        // half-built race: MainCamera may be null, and _isInitial stays false until the last step.
        fake->StartMenu(
            _fakeTimeValue, _startSliderValue,
            [self] {
                if (self && self->MainCamera()) self->MainCamera()->ToMenuPosition();
            },
            [self] {
                if (self) self->Play();
            },
            [self] { return self && self->_isInitial; }, _fakeTimeStopValue, StateGameEnum::Menu);
    }
    // 3.
    if (auto* updater = UpdaterController()) updater->Init();
    if (auto* pool = PoolController()) {
        pool->Init();
        pool->InitActions();
    }
    if (auto* inputs = InputController()) inputs->Init();

    // 4. the track; the car it follows is looked up when asked for, since it comes later
    auto& dm = Data();
    // Both configs and the track component are needed together. Without one of them start-up still
    // goes on, with an error in the log and the default road width further down.
    if (auto* level = LevelController(); level && _levelsInforationConfig && _levelObjectsConfig) {
        level->InitAction(
            [self] {
                if (self) self->EndGame();
            },
            [self]() -> engine::Transform* {
                CarRaceModel* car = self ? self->RaceCar() : nullptr;
                return car ? &car->transform() : nullptr;
            });
        // Read before Init and kept, so that the track and the test after it see the same number.
        // With -3 stored, the track is given -3 and the save is then set to 0.
        const int stored = dm.LastMetaRaceLevel();
        level->Init(_levelsInforationConfig, _levelObjectsConfig, stored);
        // The track plays a number below 0 as race 0 (and says so); the save learns it too.
        if (stored < 0) dm.SetIdMetaRaceLevel(0);
    } else {
        engine::Log::error("The race scene lacks its track or its race levels; there is no road to drive");
    }

    // 5.
    if (auto* updater = UpdaterController(); updater && InputController()) updater->AddUpdatable(InputController());

    // 6.
    if (auto* upgrades = UpgradeController()) upgrades->Init(_upgradeCarConfig, _metaGameConfig);
    if (auto* cars = CarController()) cars->Init(_carConfig);

    // 7. the car; its start hides the hint (and brings the race screen when the camera is late)
    engine::Ref<Inputs::InputsController> inputs = _inputController;
    // The steering callback maps sideways input to x and forward input to z, with y at 0; if the
    // steering is gone it gives a zero vector, so the car is simply not steered.
    if (auto* cars = CarController()) {
        cars->SpawnRaceCar(
            [inputs] {
                return inputs ? glm::vec3(inputs->MoveDirectHorizontal(), 0.0f, inputs->MoveDirectVertical())
                              : glm::vec3(0.0f);
            },
            [self](std::int64_t money) {
                if (self) self->AddMoney(money);
            },
            [self] {
                if (self) self->OnCarStart();
            });
    }
    // Null when the spawn gave no car; the bounds, the camera target and the tick registration
    // below are each skipped then.
    CarRaceModel* car = RaceCar();
    if (car) {
        // The bounds keep the car on this level's road, however wide it is.
        float width = 1.0f;
        if (auto* level = LevelController(); level && level->RoadPlatform()) width = level->RoadPlatform()->_sizeX;
        // Written as a negated test so that NaN fails it too. A _sizeX of 2.5 gives bounds of 2.5
        // times kHalfWidth, while 0.4, NaN or infinity all fall back to 1, the plain kHalfWidth.
        if (!(std::isfinite(width) && width >= 1.0f)) width = 1.0f;
        car->SetRoadHalfWidth(LevelSystem::FloorRoadPlatform::kHalfWidth * width);
    }

    // 8. dressed in the player's parts
    if (auto* upgrades = UpgradeController(); upgrades && CarController()) {
        upgrades->SetModel(CarController()->CurrentTypeCar(), CarController()->CurrentRaceCarModel());
    }

    // 9. the camera follows the car as it is drawn
    if (auto* camera = MainCamera(); camera && car) camera->SetTarget(car->CameraTarget() ? car->CameraTarget() : &car->game_object());

    // 10.
    if (auto* updater = UpdaterController()) {
        if (car) updater->AddUpdatable(car);
        if (LevelController()) updater->AddUpdatable(LevelController());
    }

    // 11.
    co_await InitialScreens();
    if (!self) co_return;

    // 12.
    _getMoney = 0;
    // Raised after the screens exist and the sum is cleared, since it lets the bar go on to Play,
    // which needs both. There is no wait between these three lines, so nothing on the main thread
    // sees them half done.
    _isInitial = true;
    _isEndGame = false;
}

engine::Task<void> MetaRaceGame::InitialScreens() {
    auto& gui = GUIController::Instance();
    engine::Ref<MetaRaceGame> self(this);
    // All four asked for at once, then awaited.
    auto race = gui.CreateScreen<ScreenGameMetaRace>(std::string(kScreenGameMetaRaceAddress));
    auto top = gui.CreateScreen<UI::ScreenTop>("ScreenTop");
    auto popup = gui.CreateScreen<UI::PopupSetting>("PopupSetting");
    auto win = gui.CreateScreen<Game::ScreenWin>("ScreenWin");
    // Two results are kept because they are set up below. The other two are awaited just so that
    // they exist by the time they are looked up by type: the settings popup on a button press, the
    // win screen in Win.
    const engine::Ref<ScreenGameMetaRace> raceScreen = co_await std::move(race);
    const engine::Ref<UI::ScreenTop> topScreen = co_await std::move(top);
    co_await std::move(popup);
    co_await std::move(win);
    if (!self) co_return;

    if (raceScreen) {
        engine::Ref<LevelSystem::LevelController> levelRef = _levelController;
        engine::Ref<BaseLogic::UpdaterController> updaterRef = _updaterController;
        raceScreen->Init(
            [self] {
                if (self) self->LoadMenu();
            },
            [levelRef](Game::LevelSystem::ILevelListener* listener, bool isAdd) {
                if (levelRef) levelRef->ChangeProgressListener(listener, isAdd);
            },
            [updaterRef](IUpdatable* updatable, bool isAdd) {
                if (updaterRef) updaterRef->ChangeListenerUpdatable(updatable, isAdd);
            });
        // The hint goes on while the race screen is still hidden, so it is already there when the
        // screen appears; OnCarStart turns it off.
        raceScreen->ShowHelperTutor(true);
    }
    if (topScreen) {
        engine::Ref<Data::DataManager> dm(&Data());
        // Subscribing also returns the current balance, so the screen has a starting figure
        // without waiting for the first change. If the data manager is gone, it reads 0.
        topScreen->Init(
            [dm](Data::IMoneyListener* listener) {
                if (!dm) return std::int64_t{0};
                dm->AddMoneyListener(listener);
                return dm->Money();
            },
            [dm](Data::IMoneyListener* listener) {
                if (dm) dm->RemoveMoneyListener(listener);
            });
        topScreen->InitSettings([] { GUIController::Instance().PushScreen<UI::PopupSetting>(true); });
        topScreen->HideSetting();
        gui.ShowScreen(topScreen.get(), false);
    }
}

// [SECTION] the race

void MetaRaceGame::Play() {
    if (_isPlaying) return;
    _isPlaying = true;
    // 1. the steering is free (a drag held through the loading bar goes on from here)
    if (auto* inputs = InputController()) inputs->Blocked(false);
    // 2.
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    // 3. behind the car; the race screen once the camera is there
    engine::Ref<MetaRaceGame> self(this);
    // The race screen comes kShowScreenDelay after the camera arrives. OnCarStart may have shown
    // it by then, in which case the delayed call finds the flag set and does nothing.
    if (auto* camera = MainCamera()) {
        camera->ToGamePosition([self] {
            if (!self) return;
            engine::delayed_call(self.get(), kShowScreenDelay, [self] {
                if (self) self->ShowRaceScreen();
            });
        });
    } else {
        ShowRaceScreen();
    }
    // 4. the wash levels towards the next race count from 0 again
    Data().SetLevelUpToStartRace(0);
    // 5. the idle engine
    if (auto* cars = CarController()) cars->EnableSoundRaceCar();
}

void MetaRaceGame::OnCarStart() {
    if (auto* screen = RaceScreen()) screen->ShowHelperTutor(false);
    // The camera cannot arrive behind a car that drives off: the screen comes now.
    ShowRaceScreen();
}

void MetaRaceGame::ShowRaceScreen() {
    // Two routes lead here, and either may come late. _raceScreenShown lets the first one win, and
    // _winShown keeps a late one from putting the race screen over the win screen. When no screen
    // is found the flag stays down, so the other route can still succeed.
    if (_raceScreenShown || _winShown) return;
    ScreenGameMetaRace* screen = RaceScreen();
    if (!screen) return;
    _raceScreenShown = true;
    GUIController::Instance().ShowScreen(screen, false);
}

// Measures the payment as the balance after minus the balance before. With 500 in the wallet and a
// pickup of 20, a balance of 520 adds 20 to the sum; a balance still at 500 adds nothing and is
// logged. The counter on screen is refreshed in both cases.
void MetaRaceGame::AddMoney(std::int64_t money) {
    auto& dm = Data();
    const std::int64_t before = dm.Money();
    dm.AddMoney(money);
    // At the wallet's limit nothing is taken: the race counts what the wallet took.
    const std::int64_t paid = dm.Money() - before;
    if (paid > 0) _getMoney += paid;
    if (paid != money) {
        engine::Log::info("Race pickup of " + std::to_string(money) + " not paid: the balance is at its limit");
    }
    if (auto* screen = RaceScreen()) screen->ShowCollected(_getMoney);
}

void MetaRaceGame::EndGame() {
    // 1.
    if (_isEndGame) return;
    _isEndGame = true;
    // 2.
    if (CarRaceModel* car = RaceCar()) car->EndGame();
    // 3.
    GameManager::Instance().SetStateGame(StateGameEnum::Pause);
    // 4.
    auto& dm = Data();
    // Raised here and not in Win, so leaving during the delay still counts the race. The log line
    // below and the win title both read the number after this step.
    dm.LevelUpMetaRace();
    // 5.
    if (auto* camera = MainCamera()) camera->ToWinPosition();
    // 6.
    GameSound::StopAllSounds();
    // The jingle has to follow StopAllSounds, which would otherwise cut it off along with the
    // engine.
    if (!_winAudioClip.empty()) GameSound::PlaySound(_winAudioClip);
    // 7.
    if (VibrationManager::IsAwake()) VibrationManager::Instance().TriggerHeavyImpact();
    if (auto* screen = RaceScreen()) screen->ShowFinish();
    std::string where;
    if (auto* level = LevelController()) where = std::string(LevelSystem::TypeLocationName(level->CurrentLevelData().TypeLocation()));
    engine::Log::info("Race " + std::to_string(dm.LastMetaRaceLevel()) + " finished" + (where.empty() ? "" : " in " + where) +
                      ": collected +" + std::to_string(_getMoney) + ", balance " + std::to_string(dm.Money()));
    // 8. owned by this object: a scene left meanwhile takes it with it
    engine::Ref<MetaRaceGame> self(this);
    engine::delayed_call(this, kWinDelay, [self] {
        if (self) self->Win();
    });
}

void MetaRaceGame::Win() {
    // Set before the screens are hidden, so a ShowRaceScreen call still pending from the camera's
    // arrival does nothing afterwards.
    _winShown = true;
    // 1.
    auto& gui = GUIController::Instance();
    gui.HideAll();
    // 2.
    auto* win = gui.FoundScreen<Game::ScreenWin>();
    // With no win screen there would be no button to leave by, so the race goes straight to the
    // menu. The money and the race number were already handed to the data manager, so neither
    // depends on this screen.
    if (!win) {
        LoadMenu();
        return;
    }
    // 3. the race number already counts this race: the first race shows 1
    const std::string title = Game::NumberedText(Game::SharedTexts(), _titleWinKey, Data().LastMetaRaceLevel());
    // 4.
    engine::Ref<MetaRaceGame> self(this);
    win->Init(title, nullptr, [self] {
        if (self) self->LoadMenu();
    }, _getMoney);
    gui.ShowScreen(win, false);
}

void MetaRaceGame::LoadMenu() { GameManager::Instance().LoadMenu(); }
void MetaRaceGame::LoadMetaCarGame() { GameManager::Instance().LoadMetaCarGame(); }
void MetaRaceGame::LoadMetaGarageGame() { GameManager::Instance().LoadMetaGarageGame(); }

} // namespace Common::BaseLogic::MetaRace
