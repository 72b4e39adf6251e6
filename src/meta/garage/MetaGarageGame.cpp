/*
 * Runs the garage scene from its start to the moment the player leaves it. StartGame launches a
 * coroutine that sets up the controllers, ties the stage controller, the screens and this class
 * together by callbacks, and sets _isInitial; Play then moves the camera to the garage position
 * and ShowScreen brings up the garage. From there callbacks drive it: OpenStage and ShowStages
 * move the camera, OnSetNewStage hands a new car to the upgrades, and OnShowTutor shows the tip.
 * The ways out end in Leave, where _leaving lets only one scene change through.
 */
#include "meta/garage/MetaGarageGame.h"

#include "core/GameManager.h"
#include "core/GameSound.h"
#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/CameraController.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorController.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "gui/loading/ScreenFakeLoading.h"
#include "menu/ScreenTop.h"
#include "meta/MetaController.h"
#include "meta/car/CarModel.h"
#include "meta/car/CarNames.h"
#include "meta/car/UpgradeController.h"
#include "meta/garage/GarageTemplates.h"
#include "meta/garage/LoaderCarObject.h"
#include "meta/garage/ScreenGameMetaGarage.h"
#include "meta/garage/StageController.h"
#include "persistence/DataManager.h"

#include <exception>

namespace Common::BaseLogic::MetaGarage {

namespace {

using UI::GUIController;
namespace Tutorial = Game::Tutorial;

// Runs a start-up step; one that throws is logged and the start goes on without it.
template <class F>
void Step(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("The garage's start: ") + what + " failed (" + e.what() + "); the garage goes on without it");
    }
}

} // namespace

// Looks for the controllers on this same object. One that is missing leaves an empty reference, so
// the methods below test each before they use it.
void MetaGarageGame::awake() {
    auto& go = game_object();
    _fakeLoadingController = engine::Ref<UI::FakeLoadingController>(go.get_component<UI::FakeLoadingController>());
    _cameraController = engine::Ref<CameraSystem::CameraController>(go.get_component<CameraSystem::CameraController>());
    _poolController = engine::Ref<BaseLogic::PoolController>(go.get_component<BaseLogic::PoolController>());
    _updaterController = engine::Ref<BaseLogic::UpdaterController>(go.get_component<BaseLogic::UpdaterController>());
    _stageController = engine::Ref<MetaGarage::StageController>(go.get_component<MetaGarage::StageController>());
    _tutorController = engine::Ref<Tutorial::TutorController>(go.get_component<Tutorial::TutorController>());
    _upgradeController = engine::Ref<MetaCar::UpgradeController>(go.get_component<MetaCar::UpgradeController>());
    _metaController = engine::Ref<Meta::MetaController>(go.get_component<Meta::MetaController>());
}

CameraSystem::MainMetaGarageCamera* MetaGarageGame::MainCamera() const {
    return _cameraController ? _cameraController->MainCamera() : nullptr;
}

ScreenGameMetaGarage* MetaGarageGame::Screen() const {
    return GUIController::IsAwake() ? GUIController::Instance().FoundScreen<ScreenGameMetaGarage>() : nullptr;
}

// Wants the garage shown, the loading screen's object inactive and no tip open. A loading or
// tutorial screen that was not made does not hold it back.
bool MetaGarageGame::ScreenIsInteractive() {
    if (!GUIController::IsAwake()) return false;
    auto& gui = GUIController::Instance();
    auto* screen = gui.FoundScreen<ScreenGameMetaGarage>();
    auto* loading = gui.FoundScreen<UI::ScreenFakeLoading>();
    auto* tutor = gui.FoundScreen<Tutorial::ScreenTutor>();
    // The loading screen takes every touch until it has faded out completely.
    return screen && screen->IsShowed() && !(loading && loading->game_object().active_in_hierarchy()) &&
           !(tutor && tutor->IsTipOpen());
}

// [SECTION] start-up

void MetaGarageGame::StartGame() {
    engine::Log::info("game_meta_garage: StartGame");
    engine::start_routine(this, InitialControllers());
}

engine::Routine MetaGarageGame::InitialControllers() {
    _isInitial = false;
    // The object may be destroyed while the coroutine waits, so self is tested after a co_await
    // before a member is touched.
    engine::Ref<MetaGarageGame> self(this);
    if (engine::Ref<UI::FakeLoadingController> fake = FakeLoadingController()) {
        co_await fake->Init();
        if (!self || !fake) co_return;
        fake->InitActions();
        // With a loading controller, Play is reached through this callback and not at the end of
        // the coroutine, and the last function tells the loading whether the set-up below is done.
        fake->StartMenu(
            _fakeTimeValue, _startSliderValue,
            [self] {
                if (self && self->MainCamera()) self->MainCamera()->ToMenuPosition();
            },
            [self] {
                if (!self) return;
                if (!self->_menuMusicAudioClip.empty()) GameSound::PlayMusic(self->_menuMusicAudioClip, 1.0f, true, false);
                self->Play();
            },
            [self] { return self && self->_isInitial; }, _fakeTimeStopValue, StateGameEnum::Menu);
    }
    Step("the update dispatcher and the pool", [this] {
        if (auto* updater = UpdaterController()) updater->Init();
        if (auto* pool = PoolController()) {
            pool->Init();
            pool->InitActions();
        }
    });
    // Before the stages, because a car stage reported to OnSetNewStage passes its car on to the
    // upgrade controller.
    Step("the car upgrades", [this] {
        if (auto* upgrades = UpgradeController()) upgrades->Init(_upgradeCarConfig, _metaGameConfig);
    });
    _builtAtStart = Data::DataManager::Instance().CurrentStageMetaGarage();
    Step("the stages", [this, self] {
        auto* stages = StageController();
        if (!stages) return;
        // The callbacks are set before Init, so a stage built or a tutorial asked for during Init
        // would already find its listener.
        stages->InitAction(
            [self](engine::GameObject* target) {
                if (self) self->OnShowTutor(target);
            },
            [self](int stage, int model, StageModel* instance) {
                if (self) self->OnSetNewStage(stage, model, instance);
            });
        stages->Init(_stageInforationConfig, _metaGameConfig);
    });
    if (auto* meta = MetaController()) meta->Init(_metaGameConfig);
    // Not a Step(): the co_await has to stand in this coroutine's own body, so the exception is
    // caught here.
    try {
        co_await InitialScreens();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("The garage's screens could not be made (") + e.what() + "); the garage goes on without them");
    }
    if (!self) co_return;
    // Set after a failure of the screens too, so the loading is not kept waiting for a screen that
    // will not come. During the set-up it is false, which keeps OnSetNewStage from playing the
    // build sound.
    _isInitial = true;
    if (!FakeLoadingController()) Play();
}

engine::Task<void> MetaGarageGame::InitialScreens() {
    auto& gui = GUIController::Instance();
    engine::Ref<MetaGarageGame> self(this);
    // All three made at once, then awaited.
    auto garage = gui.CreateScreen<ScreenGameMetaGarage>(std::string(kScreenGameMetaGarage));
    auto tutor = gui.CreateScreen<Tutorial::ScreenTutor>(std::string(Tutorial::kScreenTutorAddress));
    auto top = gui.CreateScreen<UI::ScreenTop>("ScreenTop");
    const engine::Ref<ScreenGameMetaGarage> garageScreen = co_await std::move(garage);
    const engine::Ref<Tutorial::ScreenTutor> tutorScreen = co_await std::move(tutor);
    const engine::Ref<UI::ScreenTop> topScreen = co_await std::move(top);
    if (!self) co_return;

    // The callbacks below hold this reference and test it at each call: with the controller gone,
    // the questions about unlocked and used models are answered with false.
    const engine::Ref<MetaGarage::StageController> stages = _stageController;
    if (garageScreen && stages) {
        garageScreen->Init(
            stages->GetStageDataset(),
            [stages](int stage, int model, PartGarageButton::Action ok, PartGarageButton::Action failed, PartGarageButton::Action skipped) {
                if (stages) {
                    stages->BuyUpgradeStage(stage, model, std::move(ok), std::move(failed), std::move(skipped));
                } else if (failed) {
                    // Answers the buyer even without a controller, so that the purchase does not
                    // stay open.
                    failed();
                }
            },
            [stages](int stage, int model) {
                if (stages) stages->SetUpgradeStage(stage, model);
            },
            [stages](int stage, int model) { return stages && stages->OnCheckUnlock(stage, model); },
            [stages](int stage, int model) { return stages && stages->OnCheckUse(stage, model); },
            [self] {
                if (self) self->OnCheckLoadMeta();
            },
            [self](int stage) { return self ? self->OpenStage(stage) : std::vector<StageModelData>{}; },
            [stages](int stage) { return stages && stages->OnCheckUnlockStage(stage); });
        garageScreen->OnShowStagesAction = [self] {
            if (self) self->ShowStages();
        };
    }
    if (topScreen) {
        engine::Ref<Data::DataManager> dm(&Data::DataManager::Instance());
        // The garage shows no pending reward: its registration registers nothing and answers 0.
        topScreen->Init(
            [dm](Data::IMoneyListener* l) {
                // Registering also returns the balance, which gives the bar an amount before any
                // change is announced. Both returns must have one type, hence std::int64_t{0}.
                if (!dm) return std::int64_t{0};
                dm->AddMoneyListener(l);
                return dm->Money();
            },
            [dm](Data::IMoneyListener* l) {
                if (dm) dm->RemoveMoneyListener(l);
            },
            [](UI::IRewardListener*) { return std::int64_t{0}; });
        topScreen->HideSetting();
        gui.ShowScreen(topScreen.get(), false);
    }
    if (tutorScreen) tutorScreen->Init();
}

// [SECTION] play

void MetaGarageGame::Play() {
    if (_leaving) return;
    if (GameManager::IsAwake()) GameManager::Instance().SetStateGame(StateGameEnum::Game);
    engine::Ref<MetaGarageGame> self(this);
    // The garage screen waits for the camera's arrival and then for _playDelay. Without a camera
    // the same function is called directly, so the screen still comes.
    auto arrived = [self] {
        if (!self) return;
        engine::delayed_call(self.get(), self->_playDelay, [self] {
            if (self) self->ShowScreen();
        });
    };
    if (auto* camera = MainCamera()) {
        camera->ToGaragePosition(arrived);
    } else {
        arrived();
    }
}

void MetaGarageGame::ShowScreen() {
    auto* screen = Screen();
    // _leaving may have been set during the delay since Play. A screen that was found also means
    // that the GUI controller is awake, which Instance() below relies on.
    if (!screen || _leaving) return;
    auto* stages = StageController();
    // Opened before it is shown, so that the screen appears on the new stage and not on the list.
    if (stages && stages->IsNewStage()) screen->OnOpenStage(stages->GetCurrentIndex());
    GUIController::Instance().ShowScreen(screen, false);
    _isPlaying = true;
}

std::vector<StageModelData> MetaGarageGame::OpenStage(int stage) {
    auto* stages = StageController();
    if (!stages) return {};
    std::vector<StageModelData> models = stages->LoadStageModels(stage);
    auto* camera = MainCamera();
    const StageData* data = _stageInforationConfig ? _stageInforationConfig->Stage(stage) : nullptr;
    if (camera && data && data->Camera()) {
        camera->ToCarPosition(data->Camera()->offset, data->Camera()->rotation);
    } else if (camera) {
        camera->ToGaragePosition();
    }
    return models;
}

void MetaGarageGame::ShowStages() {
    if (auto* camera = MainCamera(); camera && !_leaving) camera->ToGaragePosition();
}

void MetaGarageGame::OnSetNewStage(int stage, int model, StageModel* instance) {
    if (!instance) return;
    // Told before the stage is stored: a stage past the stored ones is being built now.
    if (_isInitial && stage >= Data::DataManager::Instance().CurrentStageMetaGarage() && !_buildAudioClip.empty()) {
        // With a stored count of 2, building stage 2 sounds, while a model changed on stage 1
        // stays quiet.
        GameSound::PlaySound(_buildAudioClip);
    }
    if (stage != _carStage) return;
    engine::GameObject* main = instance->MainTransform();
    auto* car = main ? main->get_component<MetaCar::CarModel>() : nullptr;
    if (!car) return;
    engine::Ref<MetaGarageGame> self(this);
    if (auto* loader = main->get_component<LoaderCarObject>()) {
        // Replaces the loader's own call to the game manager, so a press goes through Leave. It is
        // set before the catalogue check: a car that fails that check still opens the car game.
        loader->OnPressAction = [self] {
            if (self) self->LoadMetaCarGame();
        };
    }
    // Model j of the car stage is car j: only a car the upgrades know, carried by the model.
    const bool known = model >= 0 && model < MetaCar::kCarCount;
    const auto type = static_cast<MetaCar::TypeCarEnum>(model);
    // Model 1, for example, must carry the car of type 1, and the catalogue must know it.
    // Otherwise the car on show and the car being upgraded would differ, so on a mismatch SetModel
    // is not called.
    if (!known || !_upgradeCarConfig || !_upgradeCarConfig->Find(type) || car->TypeCar() != type) {
        engine::Log::error("MetaGarageGame: model " + std::to_string(model) + " of the car stage " +
                           (known ? "carries " + std::string(MetaCar::CarName(car->TypeCar())) + " or names a car the upgrade catalogue lacks"
                                  : std::string("names no car")) +
                           "; the player's car stays as it is");
        return;
    }
    if (auto* upgrades = UpgradeController()) upgrades->SetModel(type, car);
}

// [SECTION] the tutorial

void MetaGarageGame::OnShowTutor(engine::GameObject* target) {
    const Tutorial::TutorTipData* found = TutorController() ? TutorController()->GetTutorTip(0) : nullptr;
    if (!found || _leaving) return;
    auto& gui = GUIController::Instance();
    auto* tutor = gui.FoundScreen<Tutorial::ScreenTutor>();
    if (!tutor) {
        engine::Log::warning("MetaGarageGame: the scene has no tutorial screen; the garage tutorial stays pending");
        return;
    }
    if (tutor->IsTipOpen()) return;
    // Hidden only once there is a tip and a screen to show it, so the early returns above leave
    // the garage as it was.
    gui.HideAll();
    // A copy, because show may run after the camera's move, when the pointer may no longer be
    // valid.
    const Tutorial::TutorTipData tip = *found;
    engine::Ref<MetaGarageGame> self(this);
    engine::Ref<Tutorial::ScreenTutor> screen(tutor);
    // Runs once, however the tip closes.
    auto next = [self] {
        // Stored before leaving, and even if this object is gone by then, so the tutorial counts
        // as done.
        Data::DataManager::Instance().CompleteTutorCarGarage();
        if (self) self->LoadMetaCarGame();
    };
    engine::Ref<engine::GameObject> aim(target);
    auto show = [self, screen, aim, tip, next] {
        if (!self || !screen || self->_leaving) return;
        auto* view = self->_cameraController ? self->_cameraController->Camera() : nullptr;
        if (aim && view) {
            glm::vec2 size = engine::ui::UiSystem::has_current() ? engine::ui::UiSystem::current().screen_size() : glm::vec2(540, 960);
            const engine::render::Camera& camera = view->placed(static_cast<int>(size.x), static_cast<int>(size.y));
            // The aim is raised by 0.8 on Y: for a target standing at height 0.3 the tip points at
            // 1.1.
            const glm::vec3 point = camera.world_to_screen(aim->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f));
            screen->ShowTipThen(tip, point, next);
        } else {
            screen->ShowTipThen(tip, next);
        }
        GUIController::Instance().ShowScreen(screen.get(), false);
    };
    // The tip points at the car once the camera has framed its stage.
    auto* camera = MainCamera();
    const StageData* data = _stageInforationConfig ? _stageInforationConfig->Stage(_carStage) : nullptr;
    if (camera && data && data->Camera()) {
        camera->ToCarPosition(data->Camera()->offset, data->Camera()->rotation, show);
    } else {
        show();
    }
}

// [SECTION] leaving

void MetaGarageGame::OnCheckLoadMeta() {
    auto* meta = MetaController();
    // The screen's exit leads to the menu unless the meta controller asks for the first car game;
    // without that controller it leads to the menu.
    Leave(meta && meta->CheckFirstMetaCarGame());
}

void MetaGarageGame::LoadMetaCarGame() { Leave(true); }

void MetaGarageGame::Leave(bool toCar) {
    // The flag is set just before the load and is not cleared in these methods, so a second press
    // or a closing tip does nothing. With no game manager the flag stays unset and the garage goes
    // on.
    if (_leaving || !GameManager::IsAwake()) return;
    _leaving = true;
    if (toCar) {
        GameManager::Instance().LoadMetaCarGame();
    } else {
        GameManager::Instance().LoadMenu();
    }
}

} // namespace Common::BaseLogic::MetaGarage
