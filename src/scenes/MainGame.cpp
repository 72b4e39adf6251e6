#include "scenes/MainGame.h"
#include "scenes/Scenes.h"

#include "analytics/FirebaseAnalytics.h"
#include "core/GameManager.h"
#include "core/GameSound.h"
#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "core/VibrationManager.h"
#include "core/utilities/StringParser.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderMath.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "game/camera/CameraConstantWidth.h"
#include "game/camera/CameraController.h"
#include "game/camera/MainCamera.h"
#include "game/vehicles/ContentIssues.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/input/InputController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelsConfig.h"
#include "game/screens/GameScreenTemplates.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/ScreenTexts.h"
#include "game/screens/ScreenWin.h"
#include "game/screens/VehiclePortraits.h"
#include "engine/ui/RectTransform.h"
#include "game/visual/VisualController.h"
#include "localization/ZephTextSource.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "meta/MetaController.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"
#include "skins/SkinScreens.h"
#include "skins/SkinsHoseConfig.h"
#include "skins/SkinTemplates.h"
#include "meta/MetaGameConfig.h"
#include "persistence/DataManager.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "gui/loading/ScreenFakeLoading.h"
#include "gui/widgets/IRewardListener.h"

#include <glm/gtc/quaternion.hpp>

namespace Common::BaseLogic::Scenes {

namespace {
using UI::GUIController;
namespace Camera = Game::CameraSystem;
namespace Level = Game::LevelSystem;

// A level asked for on the command line, taken by the run's first wash level.
int& StartLevel() {
    static int level = 0;
    return level;
}

// Height of the bay's floor: the turntable's plate stands on it.
constexpr float kBayGroundY = -0.22f;
// The sceneries are laid out for a view along +X+Z; the wash camera looks along -Z.
constexpr float kSceneryTurn = 135.0f;
// Seconds from the end of a level to the skin unlock or the win screen.
constexpr float kShowUnlockSkinDelay = 1.5f;
// Seconds the camera rests at its menu framing between two steps.
constexpr float kStepCameraPause = 0.2f;
// Seconds from the win screen's showing to the won coins' flight into the counter (the earned
// amount is on the card by then), and the latest they are let in when no coin lands.
constexpr float kCoinsFlyAfterWinShown = 1.0f;
constexpr float kCoinsLetInAfter = 2.0f;

// The vehicle catalogue of the run, read once, or why it cannot be used.
struct LoadedCatalogue {
    std::shared_ptr<const Game::Content::VehicleCatalogue> catalogue;
    std::string problem; // names the file; empty when the catalogue is there
};

const LoadedCatalogue& SharedCatalogue() {
    static const LoadedCatalogue loaded = [] {
        Game::Content::ContentIssues issues; // each issue is logged as it is found
        auto read = Game::Content::VehicleCatalogue::Load(engine::Paths::assets_dir(), issues);
        LoadedCatalogue out;
        if (read) {
            out.catalogue = std::make_shared<const Game::Content::VehicleCatalogue>(std::move(*read));
        } else {
            out.problem = issues.errors().empty()
                              ? (engine::Paths::assets_dir() / Game::Content::VehicleCatalogue::kFile).string() + ": cannot be used"
                              : issues.errors().back();
        }
        return out;
    }();
    return loaded;
}

// Stops the run: the wash level cannot start, and waiting would never change that.
void CannotStart(const std::string& why) {
    engine::Application::fail("The wash game can't start: " + why +
                              ". Reinstall the game, or mend the files named here (--assets-dir picks the assets folder).");
}

bool AnalyticsReady() { return FirebaseAnalytics::IsAwake(); }
} // namespace

void SetStartLevel(int level) { StartLevel() = level; }

bool CheckWashContent() {
    if (SharedCatalogue().catalogue) return true;
    CannotStart(SharedCatalogue().problem);
    return false;
}

// [SECTION] start-up

void MainGame::awake() {
    auto& go = game_object();
    _fakeLoadingController = engine::Ref<UI::FakeLoadingController>(go.get_component<UI::FakeLoadingController>());
    _poolController = engine::Ref<BaseLogic::PoolController>(go.get_component<BaseLogic::PoolController>());
    _cameraController = engine::Ref<Camera::CameraController>(go.get_component<Camera::CameraController>());
    _updaterController = engine::Ref<BaseLogic::UpdaterController>(go.get_component<BaseLogic::UpdaterController>());
    _levelController = engine::Ref<Level::LevelController>(go.get_component<Level::LevelController>());
    _inputController = engine::Ref<Game::InputController>(go.get_component<Game::InputController>());
    _metaController = engine::Ref<Meta::MetaController>(go.get_component<Meta::MetaController>());
    _skinHoseController = engine::Ref<Skins::SkinHoseController>(go.get_component<Skins::SkinHoseController>());
    if (auto* visual = engine::GameObject::find("Visual")) {
        _visualController = engine::Ref<Game::VisualSystem::VisualController>(
            visual->get_component<Game::VisualSystem::VisualController>());
    }
}

Camera::MainCamera* MainGame::MainCamera() const {
    return _cameraController ? _cameraController->MainCamera() : nullptr;
}

int MainGame::PlayedLevels() {
    auto& dm = Data::DataManager::Instance();
    return dm.PlayedLevels();
}

bool MainGame::MenuIsInteractive() {
    if (!GUIController::IsAwake() || !GameManager::IsAwake()) return false;
    if (GameManager::Instance().CurrentStateGame() != StateGameEnum::Menu) return false;
    auto& gui = GUIController::Instance();
    auto* menu = gui.FoundScreen<UI::ScreenMenu>();
    auto* loading = gui.FoundScreen<UI::ScreenFakeLoading>();
    // The loading screen takes every touch until it has faded out completely.
    return menu && menu->IsShowed() && !(loading && loading->game_object().active_in_hierarchy());
}

void MainGame::StartGame() {
    engine::Log::info("game_universal: StartGame");
    engine::start_routine(this, InitialControllers());
}

engine::Routine MainGame::InitialControllers() {
    _isInitial = false;
    // Everything held across a co_await is held through a Ref and checked again after it.
    engine::Ref<MainGame> self(this);
    if (engine::Ref<UI::FakeLoadingController> fake = FakeLoadingController()) {
        co_await fake->Init();
        if (!self || !fake) co_return;
        fake->InitActions();
        fake->StartMenu(_fakeTimeValue, _startSliderValue, nullptr, [self] {
            if (self && Data::DataManager::Instance().LastLevel() == 0) self->PlayGame();
        }, [self] { return self && self->_isInitial; }, _fakeTimeStopValue, StateGameEnum::Menu);
    }
    if (auto* updater = UpdaterController()) updater->Init();
    if (auto* pool = PoolController()) {
        pool->Init();
        pool->InitActions();
    }
    if (auto* cameras = CameraController()) {
        cameras->Init();
        cameras->InitActions();
    }
    if (auto* input = InputController()) input->Init();
    if (auto* meta = MetaController()) meta->Init(_metaGameConfig);

    if (auto* skins = SkinHoseController(); skins && _skinsHoseConfig) {
        engine::Task<void> skinsReady = skins->Init(_skinsHoseConfig);
        co_await skinsReady;
        if (!self) co_return;
    }
    const bool built = co_await BuildBay();
    if (!built || !self) co_return;
    const engine::Ref<Level::LevelController> level = _levelController;
    const engine::Ref<Game::WashController> wash = _bay.wash;
    const engine::Ref<Game::InputController> input = _inputController;
    if (!level || !wash || !input) co_return;

    level->OnSetNewStepAction = [wash](const Level::LevelStep& step, float percent) {
        if (wash) wash->SetStep(step, percent);
    };
    if (engine::Ref<Game::VisualSystem::VisualController> visual = _visualController; visual && _visualsConfig) {
        try {
            co_await visual->Init(_visualsConfig, _effectsConfig, level->CurrentLevelData().TypeVisual(), PoolController());
            if (!self || !visual || !level || !wash || !input) co_return;
            visual->InitActions();
        } catch (const std::exception& e) {
            CannotStart(std::string("the level's scenery could not be set: ") + e.what());
            co_return;
        }
        HideBayGround();
    }
    wash->InitAction(
        [level](float p) {
            if (level) level->UpdateProgress(p);
        },
        [self] {
            if (self) self->OnStepEnd();
        },
        [input, self](bool block) {
            if (input) input->Blocked(block);
            // A block sets the input back to its base aim: so does the jet's pivot.
            if (block && self && self->_bay.aimPivot) {
                const Game::Content::AimLimits limits;
                self->_bay.SetAim(limits.basePitch, limits.baseYaw);
            }
        },
        [self](const glm::vec3& base) { return self ? self->GetPositionTool(base) : base; });
    wash->SetStep(*level->GetCurrentStep(), level->CurrentLevelData().PercentComplete());

    engine::Ref<Camera::MainCamera> camera(MainCamera());
    // The finger aims the jet's pivot; the camera keeps the vehicle's game framing meanwhile.
    engine::Ref<engine::GameObject> aimPivot = _bay.aimPivot;
    input->InitActions(
        [wash, camera](bool isOn) {
            if (wash) wash->OnActivateWashWater(isOn);
            if (camera) camera->ActivateRotate(isOn);
        },
        [aimPivot](const glm::quat& rotation) {
            if (aimPivot) aimPivot->transform().set_rotation(rotation);
        },
        [wash] {
            if (wash) wash->OnUpdateWashWater();
        },
        [wash] {
            if (wash) wash->OnRotateBase();
        });

    co_await InitialScreens();
    if (!self || !level || !wash || !input) co_return;

    if (auto* updater = UpdaterController()) {
        updater->AddUpdatable(wash.get());
        updater->AddUpdatable(input.get());
    }
    level->AddProgressListener(wash.get());
    if (auto* skins = SkinHoseController()) level->AddProgressListener(skins);
    level->SetLevelStage(Level::LevelStageEnum::Preparation);
    _isEndGame = false;
    _isInitial = true;
}

engine::Task<bool> MainGame::BuildBay() {
    auto* level = LevelController();
    if (!_objectsLevelConfig) {
        CannotStart(SharedCatalogue().problem.empty() ? std::string("the scene has no vehicle catalogue")
                                                      : SharedCatalogue().problem);
        co_return false;
    }
    if (!level || !InputController() || !_levelsInforationConfig) {
        engine::Log::error("The wash scene lacks its level controller, input or level lists; the level cannot start");
        co_return false;
    }
    auto& dm = Data::DataManager::Instance();
    if (StartLevel() > 0) {
        dm.SetIdLevel(StartLevel() - 1);
        StartLevel() = 0;
    }
    Level::LevelController::RegisterVehicleAddresses(engine::Engine::current().assets(), _objectsLevelConfig);
    engine::Ref<MainGame> self(this);
    const bool loaded = co_await level->Init(*_levelsInforationConfig, *_objectsLevelConfig, dm.LastLevel());
    if (!self || !LevelController()) co_return false;
    level = LevelController();
    if (!loaded || !level->SharedVehicle() || !level->GetCurrentStep()) {
        CannotStart("not one vehicle named in " +
                    (engine::Paths::assets_dir() / Game::Content::VehicleCatalogue::kFile).string() +
                    " loads (the lines above tell what is wrong with each vehicle file)");
        co_return false;
    }
    _bay = Game::WashBay::Build(level->SharedVehicle());
    if (auto* skins = SkinHoseController()) skins->SetHoseRoot(_bay.hose.get());
    SetUpCamera();
    co_return true;
}

void MainGame::HideBayGround() {
    // The scenery's floor replaces the bay's plain one.
    if (!_bay.root) return;
    for (auto* r : _bay.root->get_components_in_children<engine::render::MeshRenderer>()) {
        if (r->game_object().name() == "Ground") r->visible = false;
    }
}

void MainGame::SetUpCamera() {
    // The rig moves the bay's camera, which carries the hose and the aim's pivot: its game framing
    // is the place and the view that the content is checked to be washable from, the vehicle in
    // the middle of the screen between the banner and the top bar; the menu framing stands a
    // little further back and higher, the win framing a little to the side.
    auto* cameras = CameraController();
    if (!cameras || !_bay.camera) return;
    auto* camera = _bay.camera->add_component<Camera::MainCamera>();
    cameras->_mainCamera = engine::Ref<Camera::MainCamera>(camera);
    cameras->_camera = engine::Ref<engine::render::CameraView>(_bay.cameraView);
    if (_bay.cameraView) {
        // The framing is made for a 9 : 16 screen; other shapes keep its width.
        auto* width = _bay.camera->add_component<Utilities::CameraConstantWidth>();
        width->DefaultResolution = {1080.0f, 1920.0f};
    }

    const glm::vec3 game = _bay.rig.cameraPosition;
    const glm::vec3 gameAngles = engine::render::to_euler_degrees(_bay.rig.viewRotation);
    camera->_gameOffset = game;
    camera->_gameRotation = gameAngles;
    camera->_smoothGameSpeed = 0.8f;
    // The menu and win framings look straight at the middle of the vehicle.
    auto* vehicle = LevelController()->Vehicle();
    const glm::vec3 middle = vehicle ? 0.5f * (vehicle->Bounds.min + vehicle->Bounds.max) : glm::vec3(0.0f, 1.0f, 0.0f);
    auto lookingAtVehicle = [&](const glm::vec3& offset) {
        return engine::render::to_euler_degrees(glm::quatLookAtLH(glm::normalize(middle - offset), glm::vec3(0, 1, 0)));
    };
    camera->_menuOffset = game * 1.18f + glm::vec3(0.0f, 0.8f, 0.0f);
    camera->_menuRotation = lookingAtVehicle(camera->_menuOffset);
    camera->_smoothMenuSpeed = 0.8f;
    // The win framing: the game framing swung round the turntable by a quarter of a right angle.
    const glm::quat swing = engine::render::euler_degrees(0.0f, 24.0f, 0.0f);
    camera->_winOffset = swing * (game * 1.12f);
    camera->_winRotation = lookingAtVehicle(camera->_winOffset);
    camera->_smoothWinSpeed = 1.2f;
    camera->_smoothSpeed = 6.0f;
    camera->_fireworksAudioClip = "firework";

    // The fireworks go off above the vehicle.
    const float top = vehicle ? vehicle->Bounds.max.y : 2.0f;
    auto* spawn = engine::GameObject::create("FireworksPoint", _bay.root.get());
    spawn->transform().set_position({0.0f, top + 1.6f, 0.0f});
    camera->_winSpawnObject = engine::Ref<engine::GameObject>(spawn);
    camera->SetTarget(_bay.turntable.get());
}

engine::Task<void> MainGame::InitialScreens() {
    auto& gui = GUIController::Instance();
    engine::Ref<MainGame> self(this);
    // All made at once, then awaited.
    auto menu = gui.CreateScreen<UI::ScreenMenu>("ScreenMenu");
    auto top = gui.CreateScreen<UI::ScreenTop>("ScreenTop");
    auto gameScreen = gui.CreateScreen<Game::ScreenGame>("ScreenGame");
    auto win = gui.CreateScreen<Game::ScreenWin>("ScreenWin");
    auto popup = gui.CreateScreen<UI::PopupSetting>("PopupSetting");
    auto shop = gui.CreateScreen<Skins::ScreenShopHoseSkin>(std::string(Skins::kScreenShopHoseSkin));
    auto unlock = gui.CreateScreen<Skins::ScreenUnlockSkin>(std::string(Skins::kScreenUnlockSkin));
    const engine::Ref<UI::ScreenMenu> menuScreen = co_await std::move(menu);
    const engine::Ref<UI::ScreenTop> topScreen = co_await std::move(top);
    const engine::Ref<Game::ScreenGame> gameScreenMade = co_await std::move(gameScreen);
    co_await std::move(win);
    co_await std::move(popup);
    const engine::Ref<Skins::ScreenShopHoseSkin> shopScreen = co_await std::move(shop);
    co_await std::move(unlock);
    if (!self) co_return;

    if (topScreen) {
        topScreen->InitWallet(
            // The coins of a won level are held back from the counter until they fly in.
            [self](UI::IRewardListener* l) {
                if (!self) return std::int64_t{0};
                if (std::find(self->_heldCoinsListeners.begin(), self->_heldCoinsListeners.end(), l) ==
                    self->_heldCoinsListeners.end()) {
                    self->_heldCoinsListeners.push_back(l);
                }
                return -self->_heldCoins;
            },
            [self](UI::IRewardListener* l) {
                if (self) std::erase(self->_heldCoinsListeners, l);
            });
        topScreen->InitSettings([] { GUIController::Instance().PushScreen<UI::PopupSetting>(true); });
        gui.ShowScreen(topScreen.get(), false);
    }
    if (gameScreenMade && LevelController()) {
        auto* level = LevelController();
        engine::Ref<Level::LevelController> levelRef(level);
        engine::Ref<BaseLogic::UpdaterController> updaterRef(UpdaterController());
        gameScreenMade->Init(
            {}, PlayedLevels() + 1, VehiclePicture(level->CurrentObjectLevelConfigData().TypeLevelObject),
            VehiclePicture(level->NextObjectLevelConfigData() ? level->NextObjectLevelConfigData()->TypeLevelObject
                                                              : Level::TypeLevelObjectEnum::Random),
            level->CountStep(),
            [self] {
                if (self) self->Restart();
            },
            [levelRef](Level::ILevelListener* listener, bool isAdd) {
                if (levelRef) levelRef->ChangeProgressListener(listener, isAdd);
            },
            [updaterRef](IUpdatable* updatable, bool isAdd) {
                if (updaterRef) updaterRef->ChangeListenerUpdatable(updatable, isAdd);
            });
    }
    if (menuScreen) {
        const bool garage = MetaController() && MetaController()->AccessMetaGarageGame();
        menuScreen->Init(
            garage,
            [self] {
                if (self) self->PlayGame();
            },
            [self] {
                if (self) self->ShowShop();
            },
            [self] {
                if (self) self->LoadMetaGarageGame();
            });
        gui.ShowScreen(menuScreen.get(), false);
    }
    if (shopScreen && SkinHoseController()) {
        engine::Task<void> shopReady = Skins::InitShopScreen(*shopScreen, *SkinHoseController(), [self] {
            if (self) self->CloseShop();
        });
        co_await shopReady;
    }
}

void MainGame::ShowShop() {
    auto& gui = GUIController::Instance();
    auto* shop = gui.FoundScreen<Skins::ScreenShopHoseSkin>();
    // The shop is made with the scene's other screens; a tap before it is there opens nothing.
    if (!shop) return;
    gui.ShowScreen(shop, false);
    if (gui.FoundScreen<UI::ScreenMenu>()) gui.HideScreen<UI::ScreenMenu>();
    if (auto* top = gui.FoundScreen<UI::ScreenTop>()) top->HideSetting();
}

void MainGame::CloseShop() {
    auto& gui = GUIController::Instance();
    if (gui.FoundScreen<Skins::ScreenShopHoseSkin>()) gui.HideScreen<Skins::ScreenShopHoseSkin>();
    if (gui.FoundScreen<UI::ScreenMenu>()) gui.ShowScreen<UI::ScreenMenu>(false);
    if (auto* top = gui.FoundScreen<UI::ScreenTop>()) top->ShowSetting();
}

Game::VehiclePicture MainGame::VehiclePicture(Level::TypeLevelObjectEnum type) const {
    // Portraits are drawn from the vehicle's model, clean; a vehicle without a catalogue entry
    // shows the neutral badge.
    if (!_objectsLevelConfig || !_objectsLevelConfig->Find(type)) {
        return {};
    }
    Game::Content::ContentIssues issues;
    Game::Content::VehicleBuildOptions options;
    // The portrait shows the clean paint: coarse masks will do, when the parts fit on them.
    options.texelsPerMetre = 8.0f;
    options.maxMaskSide = 128;
    options.grimeSide = 16;
    std::shared_ptr<Game::Content::VehicleModel> model = _objectsLevelConfig->LoadVehicle(type, options, issues);
    if (!model) {
        Game::Content::ContentIssues again;
        model = _objectsLevelConfig->LoadVehicle(type, {}, again);
    }
    if (!model) return {};
    for (auto& surface : model->Surfaces) surface.Paint->replace();
    return Game::VehiclePicture::FromTexture(Game::VehiclePortraits::Shared().Request(std::move(model)));
}

// [SECTION] the level

void MainGame::PlayGame() {
    if (_isPlaying || !_isInitial || !WashController()) return;
    _isPlaying = true;
    auto& gui = GUIController::Instance();
    if (gui.FoundScreen<Game::ScreenGame>()) gui.ShowScreen<Game::ScreenGame>(false);
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    engine::Ref<MainGame> self(this);
    auto startWash = [self] {
        if (self && self->LevelController()) self->LevelController()->StartWash();
    };
    if (auto* camera = MainCamera()) {
        camera->ToGamePosition(startWash);
    } else {
        startWash();
    }
    if (AnalyticsReady()) FirebaseAnalytics::Instance().SendLogLevelStart(PlayedLevels() + 1);
    if (gui.FoundScreen<UI::ScreenMenu>()) gui.HideAndRemoveScreen<UI::ScreenMenu>();
}

void MainGame::OnStepEnd() {
    auto* level = LevelController();
    if (!level) return;
    if (level->StageUp()) {
        EndGame(true);
        return;
    }
    // The level controller now waits for the next step, which the turntable turns to: the camera
    // steps back to take it in and comes back to wash it.
    auto* camera = MainCamera();
    if (!camera) {
        level->StartWash();
        return;
    }
    engine::Ref<MainGame> self(this);
    camera->ToMenuPosition([self] {
        if (!self) return;
        engine::delayed_call(self.get(), kStepCameraPause, [self] {
            if (!self || !self->MainCamera()) return;
            self->MainCamera()->ToGamePosition([self] {
                if (self && self->LevelController()) self->LevelController()->StartWash();
            });
        });
    });
}

void MainGame::EndGame(bool isWin) {
    (void)isWin; // a wash level is always won
    if (_isEndGame) return;
    _isEndGame = true;
    GameSound::StopAllSounds();

    if (auto* input = InputController()) input->Blocked(true);
    if (auto* skins = SkinHoseController()) skins->AddPercentUnlockSkin();
    if (auto* meta = MetaController()) {
        meta->LevelUpToStageMetaGarage();
        meta->LevelUpToUnlockCarCategory();
        meta->LevelUpToStartRace();
    }
    auto& dm = Data::DataManager::Instance();
    const int configured = _levelsInforationConfig ? static_cast<int>(_levelsInforationConfig->size()) : 0;
    if (dm.LastLevel() < configured) {
        dm.LevelUp();
    } else {
        dm.OverLevelUp();
    }
    GUIController::Instance().HideAll();
    const std::int64_t reward = LevelController()->CurrentLevelData().RewardLevel();
    const std::int64_t before = dm.Money();
    dm.AddMoney(reward);
    // At the money limit nothing is added: the log tells what was really paid. Paid now (and
    // saved); the counter shows the coins really paid arriving on the win screen. Both change its
    // target within this call, so it never counts them in before they fly.
    const std::int64_t paid = dm.Money() - before;
    HoldBackCoins(paid);
    engine::Ref<MainGame> self(this);
    engine::delayed_call(this, kShowUnlockSkinDelay, [self] {
        if (self) self->ShowUnlockSkin();
    });
    if (!_winMusicAudioClip.empty()) GameSound::PlaySound(_winMusicAudioClip);
    VibrationManager::Instance().TriggerSuccess();
    if (auto* camera = MainCamera()) {
        if (auto* visual = VisualController()) camera->ShowFireworks(visual->ShowEffectCallback());
        camera->ToWinPosition();
    }
    const int number = PlayedLevels();
    if (AnalyticsReady()) FirebaseAnalytics::Instance().SendLogLevelCompleted(number);
    engine::Log::info("Level " + std::to_string(number) + " washed: +" + std::to_string(paid) +
                      (paid == reward ? std::string()
                                      : " (the reward of " + std::to_string(reward) + " is not paid: the balance is at its limit)") +
                      ", balance " + std::to_string(dm.Money()));
    LevelController()->EndWash();
}

void MainGame::ShowUnlockSkin() { engine::start_routine(this, ShowUnlockSkinRoutine()); }

engine::Routine MainGame::ShowUnlockSkinRoutine() {
    GameManager::Instance().SetStateGame(StateGameEnum::Pause);
    if (auto* camera = MainCamera()) camera->ToWinPosition();
    auto& gui = GUIController::Instance();
    auto* unlock = gui.FoundScreen<Skins::ScreenUnlockSkin>();
    auto* skins = SkinHoseController();
    // Only a locked skin of the progress list has an unlock screen; otherwise the win screen
    // follows at once.
    if (!unlock || !skins || !skins->IsUnlockScreenDue()) {
        Win();
        co_return;
    }
    engine::Ref<MainGame> self(this);
    engine::Ref<Skins::ScreenUnlockSkin> unlockRef(unlock);
    engine::Task<void> ready = Skins::InitUnlockScreen(*unlock, *skins, [self] {
        if (self) self->Win();
    });
    co_await ready;
    if (!self || !unlockRef) co_return;
    GUIController::Instance().ShowScreen(unlockRef.get(), false);
}

void MainGame::Win() {
    GameManager::Instance().SetStateGame(StateGameEnum::Pause);
    auto& gui = GUIController::Instance();
    auto* win = gui.FoundScreen<Game::ScreenWin>();
    if (!win) {
        CheckMetaGame();
        return;
    }
    const std::string title = Game::NumberedText(Game::SharedTexts(), _titleWinKey, PlayedLevels());
    engine::Ref<MainGame> self(this);
    win->Init(title, [self] {
        if (self) self->CoinsArrive();
    }, [self] {
        if (self) self->CheckMetaGame();
    }, LevelController()->CurrentLevelData().RewardLevel());
    gui.ShowScreen(win, false);
    // The money counter above the win screen, where the won coins land (and the bonus after).
    if (auto* top = gui.FoundScreen<UI::ScreenTop>()) {
        gui.ShowScreen(top, false);
        top->HideSetting();
    }
}

void MainGame::HoldBackCoins(std::int64_t coins) {
    _heldCoins = std::max<std::int64_t>(0, coins);
    TellHeldCoins();
}

void MainGame::TellHeldCoins() {
    const auto listeners = _heldCoinsListeners;
    for (auto* l : listeners) {
        if (std::find(_heldCoinsListeners.begin(), _heldCoinsListeners.end(), l) != _heldCoinsListeners.end()) {
            l->OnMoneyRewardChange(-_heldCoins);
        }
    }
}

void MainGame::CoinsArrive() {
    // Once the earned amount is on the card, its coins fly up into the counter, which counts
    // them in as the first lands; a flight that never lands lets them in all the same.
    engine::Ref<MainGame> self(this);
    auto release = [self] {
        if (self && self->_heldCoins != 0) self->HoldBackCoins(0);
    };
    engine::delayed_call(this, kCoinsFlyAfterWinShown, [self, release] {
        if (!self) return;
        auto& gui = GUIController::Instance();
        auto* top = gui.FoundScreen<UI::ScreenTop>();
        auto* win = gui.FoundScreen<Game::ScreenWin>();
        auto* from = win ? win->_addMoneyText.get() : nullptr;
        if (!top || !from) {
            release();
            return;
        }
        top->FlyCoins(engine::ui::rect_of(&from->game_object())->screen_rect().center(), release);
        engine::delayed_call(self.get(), kCoinsLetInAfter, release);
    });
}

void MainGame::CheckMetaGame() {
    auto* meta = MetaController();
    if (meta && meta->CheckMetaGarageGame()) {
        LoadMetaGarageGame();
    } else if (meta && meta->CheckMetaCarGame()) {
        LoadMetaCarGame();
    } else if (meta && meta->CheckMetaRaceGame()) {
        LoadMetaRaceGame();
    } else {
        NextLevel();
    }
}

void MainGame::Restart() {
    GameManager::Instance().LoadMenu();
    if (AnalyticsReady()) FirebaseAnalytics::Instance().SendLogRestartLevel(PlayedLevels() + 1);
}

void MainGame::NextLevel() { GameManager::Instance().LoadMenu(); }
void MainGame::LoadMenu() { GameManager::Instance().LoadMenu(); }
void MainGame::LoadMetaGarageGame() { GameManager::Instance().LoadMetaGarageGame(); }
void MainGame::LoadMetaCarGame() { GameManager::Instance().LoadMetaCarGame(); }
void MainGame::LoadMetaRaceGame() { GameManager::Instance().LoadMetaRaceGame(); }

glm::vec3 MainGame::GetPositionTool(const glm::vec3& base) const {
    auto* view = _bay.cameraView.get();
    if (!view) return base;
    const engine::render::Camera camera = Camera::CameraFrustumChecks::Placed(*view);
    glm::vec3 screen = camera.world_to_screen(base);
    if (auto* marker = HoseMarker()) {
        const auto rect = engine::ui::rect_of(&marker->game_object())->screen_rect();
        if (rect.empty()) return base;  // not laid out yet: its screen was shown this frame
        screen.x = rect.center().x;
        screen.y = rect.center().y;
    } else {
        // Without the game screen's marker: the right edge of the view, at the hose's height.
        const glm::vec4 rect = camera.pixel_rect();
        screen.x = rect.x + rect.z;
    }
    return camera.screen_to_world(screen);
}

engine::ui::Image* MainGame::HoseMarker() const {
    if (!GUIController::IsAwake()) return nullptr;
    auto* screen = GUIController::Instance().FoundScreen<Game::ScreenGame>();
    return screen ? screen->WashObjectPosition() : nullptr;
}

// [SECTION] the scene

void BuildMainScene() {
    using engine::ui::WidgetFactory;
    auto* canvas = WidgetFactory::canvas("GameCanvas", 0);
    auto* guiObject = engine::GameObject::create("GUIController", &canvas->game_object());
    auto* gui = guiObject->add_component<GUIController>();
    gui->CanvasObject = &canvas->game_object();

    auto* visualObject = engine::GameObject::create("Visual");
    visualObject->transform().set_position({0.0f, kBayGroundY, 0.0f});
    visualObject->transform().set_euler_angles({0.0f, kSceneryTurn, 0.0f});
    visualObject->add_component<Game::VisualSystem::VisualController>();

    auto* game = engine::GameObject::create("MainGame");
    game->add_component<UpdaterController>();
    game->add_component<UI::FakeLoadingController>();
    auto* pool = game->add_component<PoolController>();
    auto effects = Game::VisualSystem::DefaultEffectsConfig();
    if (!effects->EffectVisualDataset().empty()) {
        pool->poolTypes.push_back({PoolType::Effect, 1, {effects->EffectVisualDataset().front().EffectObject()}});
    }
    game->add_component<Camera::CameraController>();
    game->add_component<Game::InputController>();
    game->add_component<Level::LevelController>();
    game->add_component<Meta::MetaController>();
    game->add_component<Skins::SkinHoseController>();
    auto* main = game->add_component<MainGame>();
    main->_skinsHoseConfig = Skins::SkinsHoseConfig::LoadDefault();
    main->_levelsInforationConfig = std::make_shared<const std::vector<Game::LevelSystem::LevelData>>(
        Level::LevelsConfig::Load(Level::LevelsConfig::DefaultPath()));
    main->_objectsLevelConfig = SharedCatalogue().catalogue;
    main->_metaGameConfig = Meta::MetaGameConfig::LoadDefault();
    main->_effectsConfig = effects;
    namespace Visual = Game::VisualSystem;
    auto sceneries = Visual::LoadSceneries(engine::Paths::assets_dir() / "visual" / "sceneries.json");
    Visual::RegisterSceneries(engine::Engine::current().assets(), sceneries);
    main->_visualsConfig = std::make_shared<const Visual::VisualsConfig>(sceneries.config);
}

} // namespace Common::BaseLogic::Scenes
