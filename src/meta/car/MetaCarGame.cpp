/*
 * Runs a visit to the car scene from loading to its single exit. StartGame launches
 * InitialControllers, which starts the loading, sets up the controllers, spawns the car and has
 * InitialScreens wire the car screen to the upgrade controller; then _isInitial turns true. A
 * loading callback leads to Play, and the camera's arrival plus a delay lead to OnArrived, which
 * unlocks a new category, starts a due tutorial and shows the screen. Callbacks hold an
 * engine::Ref and test it, since the component may be gone when they run. Both exits pass through
 * Leave.
 */
#include "meta/car/MetaCarGame.h"

#include "core/GameManager.h"
#include "core/GameSound.h"
#include "core/PoolController.h"
#include "core/UpdaterController.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "game/camera/CameraController.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorController.h"
#include "game/visual/VisualConfig.h"
#include "game/visual/VisualController.h"
#include "gui/GUIController.h"
#include "gui/loading/FakeLoadingController.h"
#include "menu/ScreenTop.h"
#include "meta/MetaController.h"
#include "meta/car/CarController.h"
#include "meta/car/CarNames.h"
#include "meta/car/CarTurntable.h"
#include "meta/car/ScreenGameMetaCar.h"
#include "meta/car/UpgradeController.h"
#include "persistence/DataManager.h"

namespace Common::BaseLogic::MetaCar {

namespace {

using UI::GUIController;
using Game::Tutorial::ScreenTutor;
using Game::Tutorial::TutorTipData;

// The colour the tutorial gives: the first one on offer after a new car's own.
constexpr TypeUpgradeCarEnum kTutorialColour = TypeUpgradeCarEnum::Color1;

} // namespace

// [SECTION] start-up

void MetaCarGame::awake() {
    // The visual controller sits on a separate object, found by name; the others are looked up on
    // this one. A missing controller leaves an empty reference, which the later steps test before
    // use.
    auto& go = game_object();
    _fakeLoadingController = engine::Ref<UI::FakeLoadingController>(go.get_component<UI::FakeLoadingController>());
    _cameraController = engine::Ref<MetaGarage::CameraSystem::CameraController>(
        go.get_component<MetaGarage::CameraSystem::CameraController>());
    _poolController = engine::Ref<BaseLogic::PoolController>(go.get_component<BaseLogic::PoolController>());
    _updaterController = engine::Ref<BaseLogic::UpdaterController>(go.get_component<BaseLogic::UpdaterController>());
    _carController = engine::Ref<MetaCar::CarController>(go.get_component<MetaCar::CarController>());
    _upgradeController = engine::Ref<MetaCar::UpgradeController>(go.get_component<MetaCar::UpgradeController>());
    _tutorController = engine::Ref<Game::Tutorial::TutorController>(go.get_component<Game::Tutorial::TutorController>());
    _metaController = engine::Ref<Meta::MetaController>(go.get_component<Meta::MetaController>());
    if (auto* visual = engine::GameObject::find("Visual")) {
        _visualController = engine::Ref<Game::VisualSystem::VisualController>(
            visual->get_component<Game::VisualSystem::VisualController>());
    }
}

// Null when the scene has no camera controller, so callers test the result before moving the
// camera.
MetaGarage::CameraSystem::MainMetaGarageCamera* MetaCarGame::MainCamera() const {
    return _cameraController ? _cameraController->MainCamera() : nullptr;
}

void MetaCarGame::StartGame() {
    engine::Log::info("game_meta_car: StartGame");
    engine::start_routine(this, InitialControllers());
}

engine::Routine MetaCarGame::InitialControllers() {
    // Stays false until the last line of this routine; the loading polls it through the third
    // callback below.
    _isInitial = false;
    engine::Ref<MetaCarGame> self(this);
    // Taken as a local reference so that it can be tested after the await without touching a
    // member of a component that may have died meanwhile.
    if (engine::Ref<UI::FakeLoadingController> fake = _fakeLoadingController) {
        co_await fake->Init();
        if (!self || !fake) co_return;
        fake->InitActions();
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
    if (auto* updater = UpdaterController()) updater->Init();
    if (auto* pool = PoolController()) {
        pool->Init();
        pool->InitActions();
    }
    // Skipped without a visual controller or a config. The pool is set up before this step because
    // it is passed in here.
    if (engine::Ref<Game::VisualSystem::VisualController> visual = _visualController; visual && _visualsConfig) {
        try {
            co_await visual->Init(_visualsConfig, nullptr, Game::VisualSystem::TypeVisualEnum::Visual1, PoolController());
            if (!self) co_return;
        } catch (const std::exception& e) {
            // The car can be dressed in a plain room as well.
            engine::Log::error(std::string("game_meta_car: the showroom's scenery could not be set: ") + e.what());
        }
    }
    // The camera hook is set before any model is handed over, so a framing chosen by the upgrade
    // controller reaches ChangeCamera from then on.
    if (auto* upgrades = UpgradeController()) {
        upgrades->Init(_upgradeCarConfig, _metaGameConfig);
        upgrades->InitAction([self](const CameraSettingData& setting) {
            if (self) self->ChangeCamera(setting);
        });
    }
    // Cars follow upgrades, so the spawned model goes to a controller that has already had its
    // Init.
    if (auto* cars = CarController()) {
        cars->Init(_carConfig);
        CarModel* model = cars->SpawnModelCar();
        if (auto* upgrades = UpgradeController()) upgrades->SetModel(cars->CurrentTypeCar(), model);
    }
    if (auto* meta = MetaController()) meta->Init(_metaGameConfig);
    // The screens come after the controllers, because their set-up asks the upgrade controller for
    // the current car and the category list.
    co_await InitialScreens();
    if (!self) co_return;
    _isInitial = true;
}

engine::Task<void> MetaCarGame::InitialScreens() {
    auto& gui = GUIController::Instance();
    engine::Ref<MetaCarGame> self(this);
    // All made at once, then awaited.
    auto car = gui.CreateScreen<ScreenGameMetaCar>(std::string(kScreenGameMetaCarAddress));
    auto top = gui.CreateScreen<UI::ScreenTop>("ScreenTop");
    auto tutor = gui.CreateScreen<ScreenTutor>(std::string(Game::Tutorial::kScreenTutorAddress));
    // All three tasks are awaited before self is tested, so none of them is dropped halfway when
    // this component goes away.
    const engine::Ref<ScreenGameMetaCar> carScreen = co_await std::move(car);
    const engine::Ref<UI::ScreenTop> topScreen = co_await std::move(top);
    const engine::Ref<ScreenTutor> tutorScreen = co_await std::move(tutor);
    if (!self) co_return;

    if (carScreen) {
        // The callbacks below capture this reference by value. If the controller dies before the
        // screen does, the checks answer false, the category list comes back empty and the setter
        // does nothing.
        if (engine::Ref<MetaCar::UpgradeController> up = _upgradeController) {
            const TypeCarEnum typeCar = up->CurrentTypeCar();
            carScreen->Init(
                typeCar, up->GetCategoryUpgradeCarData(),
                [up](TypeCarEnum c, TypeCategoryUpgradeCarEnum k, TypeUpgradeCarEnum u, std::function<void()> ok,
                     std::function<void()> failed, std::function<void()> skipped) {
                    if (up) {
                        up->BuyUpgrade(c, k, u, std::move(ok), std::move(failed), std::move(skipped));
                    } else if (failed) {
                        // A purchase without a controller still reports failure, so the caller
                        // gets an answer.
                        failed();
                    }
                },
                [up](TypeCarEnum c, TypeCategoryUpgradeCarEnum k, TypeUpgradeCarEnum u) {
                    if (up) up->SetUpgrade(c, k, u);
                },
                [up](TypeCarEnum c, TypeUpgradeCarEnum u) { return up && up->OnCheckUnlock(c, u); },
                [up](TypeCarEnum c, TypeCategoryUpgradeCarEnum k, TypeUpgradeCarEnum u) { return up && up->OnCheckUse(c, k, u); },
                [self] {
                    if (self) self->OnCheckLoadMeta();
                },
                [up](TypeCarEnum c, TypeCategoryUpgradeCarEnum k) {
                    return up ? up->LoadUpgradeCategory(c, k) : std::vector<UpgradeCarData>{};
                },
                [up](TypeCategoryUpgradeCarEnum k) { return up && up->OnCheckUnlockUpgradeCategory(k); },
                [self] {
                    // An empty setting means no category is framed, which sends the camera back to
                    // the overview.
                    if (self) self->ChangeCamera(std::nullopt);
                },
                [self] {
                    if (self) self->LoadRace();
                });
        } else {
            engine::Log::error("game_meta_car: the scene has no upgrade controller; the car screen cannot be set up");
        }
    }
    if (topScreen) {
        topScreen->InitWallet([](UI::IRewardListener*) { return std::int64_t{0}; });
        topScreen->HideSetting();
        gui.ShowScreen(topScreen.get(), false);
    }
    if (tutorScreen) tutorScreen->Init();
}

// [SECTION] play

void MetaCarGame::Play() {
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    engine::Ref<MetaCarGame> self(this);
    // Runs OnArrived only after _showDelay has passed. Self is tested twice, on arrival and again
    // after the delay, because the component can go away in either wait.
    auto arrived = [self] {
        if (!self) return;
        engine::delayed_call(self.get(), self->_showDelay, [self] {
            if (self) self->OnArrived();
        });
    };
    if (auto* turntable = _turntable.get()) turntable->Spin();
    if (auto* camera = MainCamera()) {
        camera->ToGaragePosition(arrived);
    } else {
        // Without a camera there is no arrival to wait for, so the same delay starts at once.
        arrived();
    }
}

void MetaCarGame::OnArrived() {
    auto* upgrades = UpgradeController();
    auto* screen = CarScreen();
    auto& data = Data::DataManager::Instance();
    // One branch is a temporary, so the result is one too; binding it to this const reference
    // keeps the list alive until the method ends.
    const auto& categories = upgrades ? upgrades->GetCategoryUpgradeCarData() : std::vector<CategoryUpgradeCarData>{};
    const int index = upgrades ? upgrades->GetCurrentIndex() : -1;
    // The range test covers both the -1 used without a controller and an index past the list: with
    // three categories only 0 to 2 pass.
    const bool isNew = upgrades && upgrades->IsNewUpgradeCategory() && index >= 0 && index < static_cast<int>(categories.size());
    // This comes before the early return below, so the new category is stored even on a visit that
    // cannot show the screen. It also precedes TutorialDue, which asks whether Color is unlocked.
    if (isNew) {
        // The category is the entry's own value (the catalogue keeps the list in opening order),
        // never an index read as a value.
        data.UnlockCarCategory(categories[static_cast<std::size_t>(index)].TypeCategoryUpgradeCar());
        data.SetLevelUpToUnlockCarCategory(0);
    }
    if (!screen || !upgrades) {
        engine::Log::error("game_meta_car: the scene has no car screen or no upgrade controller; the visit goes on at once");
        OnCheckLoadMeta();
        return;
    }
    const TypeCarEnum car = upgrades->CurrentTypeCar();
    if (TutorialDue()) {
        // The tutorial paints the car: its tip points at the colour it gives (the first slot
        // when the offer has no such colour).
        screen->OnOpenCategoryUpgrade(car, TypeCategoryUpgradeCarEnum::Color);
        // The colour category must be open before the slots are read, as the tip points at one of
        // them. Slots without an entry are passed over, and with no usable slot the target stays
        // null.
        const auto& slots = screen->PartUpgradeButtons();
        engine::GameObject* target = slots.empty() || !slots.front() ? nullptr : &slots.front()->game_object();
        for (const auto& slot : slots) {
            if (slot && slot->Entry() && slot->Entry()->TypeUpgradeCar() == kTutorialColour) target = &slot->game_object();
        }
        OnShowTutor(target, screen->MainBackButtonTransform());
    }
    // OnShowTutor may return without starting, and then _tutorialRunning is still false and the
    // new category opens as usual. A running tutorial keeps Color open instead.
    if (!_tutorialRunning && isNew) {
        screen->OnOpenCategoryUpgrade(car, categories[static_cast<std::size_t>(index)].TypeCategoryUpgradeCar());
    }
    screen->UpdateButtons();
    // Shown after OnShowTutor, whose HideAll would otherwise take this screen away again.
    GUIController::Instance().ShowScreen(screen, false);
    _isPlaying = true;
}

// Camera and turntable change together: a category framing stops the spin, and an empty setting
// resumes it. _categoryPitch is added to the x angle alone, so a pitch of 5 turns (10, 200, 0)
// into (15, 200, 0).
void MetaCarGame::ChangeCamera(const std::optional<CameraSettingData>& setting) {
    auto* camera = MainCamera();
    auto* turntable = _turntable.get();
    if (setting) {
        if (turntable) turntable->Rest();
        if (camera) camera->ToCarPosition(setting->OffsetCamera, setting->RotationCamera + glm::vec3(_categoryPitch, 0.0f, 0.0f));
    } else {
        if (turntable) turntable->Spin();
        if (camera) camera->ToGaragePosition();
    }
}

// Looked up on every call, never stored. IsAwake is asked first so that Instance is not reached
// when there is no live GUI; the result can be null.
ScreenGameMetaCar* MetaCarGame::CarScreen() const {
    return GUIController::IsAwake() ? GUIController::Instance().FoundScreen<ScreenGameMetaCar>() : nullptr;
}

// [SECTION] the tutorial

bool MetaCarGame::TutorialDue() const {
    // Needs a first tip, an unlocked colour category and a save that does not yet mark the
    // tutorial as complete.
    auto* tips = TutorController();
    auto* upgrades = UpgradeController();
    return tips && tips->GetTutorTip(0) && upgrades && upgrades->OnCheckUnlockUpgradeCategory(TypeCategoryUpgradeCarEnum::Color) &&
           !Data::DataManager::Instance().PlayerData().MetaGameData.SaveMetaCarData.CompleteCarTutorUnlockCategory;
}

void MetaCarGame::OnShowTutor(engine::GameObject* firstSlot, engine::GameObject* mainBackButton) {
    auto* tips = TutorController();
    const TutorTipData* first = tips ? tips->GetTutorTip(0) : nullptr;
    // Both early returns leave _tutorialRunning untouched, which tells OnArrived that no tutorial
    // began.
    if (!first) return;
    auto& gui = GUIController::Instance();
    auto* tutor = gui.FoundScreen<ScreenTutor>();
    if (!tutor) {
        engine::Log::error("game_meta_car: the scene has no tutorial screen; the category tutorial waits for a later visit");
        return;
    }
    gui.HideAll();
    _tutorialRunning = true;
    // A copy, so that aiming the mask at this visit's slot leaves the controller's own tip
    // unchanged. Without a slot the tip keeps the target it came with.
    TutorTipData tip = *first;
    if (firstSlot) tip._maskTargetRectTransform = engine::Ref<engine::GameObject>(firstSlot);
    engine::Ref<MetaCarGame> self(this);
    engine::Ref<engine::GameObject> back(mainBackButton);
    engine::Ref<ScreenTutor> tutorRef(tutor);
    // The next step runs exactly once, whichever way the tip closes.
    tutor->ShowTipThen(tip, [self, back, tutorRef] {
        if (!self) return;
        // The gift is made when the first tip closes, before the second is looked for, so it is
        // given even if no second tip exists.
        self->GiveFirstColour();
        auto* tips = self->TutorController();
        const TutorTipData* second = tips ? tips->GetTutorTip(1) : nullptr;
        // With no second tip the tutorial ends here: its screen is hidden and the player stays in
        // the car scene instead of going on to the race.
        if (!second || !tutorRef) {
            self->_tutorialRunning = false;
            if (tutorRef) GUIController::Instance().HideScreen(tutorRef.get());
            return;
        }
        TutorTipData next = *second;
        if (back) next._maskTargetRectTransform = back;
        tutorRef->ShowTipThen(next, [self] {
            if (!self) return;
            self->_tutorialRunning = false;
            // Goes straight to the race without asking CheckMetaRaceGame, unlike the screen's own
            // way out through OnCheckLoadMeta.
            self->LoadRace();
        });
        GUIController::Instance().ShowScreen(tutorRef.get(), false);
    });
    gui.ShowScreen(tutor, false);
}

void MetaCarGame::GiveFirstColour() {
    auto* upgrades = UpgradeController();
    auto& data = Data::DataManager::Instance();
    // Stored with the colour, so a tutorial cut short (the game closed under tip 0) comes back.
    data.CompleteTutorCarUnlockCategory();
    if (upgrades) upgrades->OnUnlock(upgrades->CurrentTypeCar(), TypeCategoryUpgradeCarEnum::Color, kTutorialColour);
    // The slots show the gift at once: owned and in use.
    if (auto* screen = CarScreen()) screen->UpdateButtons();
}

// [SECTION] leaving

void MetaCarGame::OnCheckLoadMeta() {
    // Without a meta controller the answer is the menu, so this call leads to an exit either way.
    auto* meta = MetaController();
    if (meta && meta->CheckMetaRaceGame()) {
        LoadRace();
    } else {
        LoadMenu();
    }
}

void MetaCarGame::LoadRace() { Leave(Exit::Race); }
void MetaCarGame::LoadMenu() { Leave(Exit::Menu); }

void MetaCarGame::Leave(Exit to) {
    // The first exit wins. If the tutorial's end has chosen the race, a later LoadMenu returns
    // here, and because _leftTo is set before loading starts, a call made during the load is
    // ignored as well.
    if (_leftTo != Exit::None) return;
    _leftTo = to;
    engine::Log::info(std::string("game_meta_car: on to ") + (to == Exit::Race ? "the race" : "the wash game"));
    if (to == Exit::Race) {
        GameManager::Instance().LoadMetaRaceGame();
    } else {
        GameManager::Instance().LoadMenu();
    }
}

} // namespace Common::BaseLogic::MetaCar
