/*
 * Plays a visit to the car scene, one decision for each call of Handle(). A call finds the scene's
 * game object, opens or closes the visit around it, waits out the settle counter and then lets the
 * current step act: dress the car, look around for pictures, or leave for the race. While the
 * scene's tutorial runs, its tips are answered instead of the steps. A tap on a priced slot only
 * starts a purchase; the pending fields carry it to a later call, which reads the slot's state and
 * books the price.
 */
#include "autoplay/CarAutoPlayer.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/tutorial/ScreenTutor.h"
#include "gui/GUIController.h"
#include "gui/loading/ScreenFakeLoading.h"
#include "localization/ZephTextSource.h"
#include "meta/car/CarController.h"
#include "meta/car/CarNames.h"
#include "meta/car/MetaCarGame.h"
#include "meta/car/ScreenGameMetaCar.h"
#include "meta/car/UpgradeController.h"
#include "persistence/DataManager.h"

#include <algorithm>
#include <sstream>

namespace Common::BaseLogic::Tools {

namespace {

using MetaCar::PartUpgradeButton;
using MetaCar::ScreenGameMetaCar;
using SlotState = PartUpgradeButton::SlotState;

// Frames for the camera to glide onto a category and the slots' icons to come.
constexpr int kSettleFrames = 75;
// Frames a purchase by video may take (the advertisement and its result) before it counts as failed.
constexpr int kVideoFrames = 60 * 60;

MetaCar::MetaCarGame* FindGame(engine::Engine& engine) {
    auto games = engine.world().find_objects_of_type<MetaCar::MetaCarGame>();
    return games.empty() ? nullptr : games.front();
}

bool LoadingShows() {
    auto* loading = UI::GUIController::Instance().FoundScreen<UI::ScreenFakeLoading>();
    return loading && loading->game_object().active_in_hierarchy();
}

std::string PartName(const PartUpgradeButton& slot) {
    return slot.Entry() ? MetaCar::UpgradeName(slot.Entry()->TypeUpgradeCar()) : std::string("nothing");
}

} // namespace

// Of the hands, only print is tested before use. tap and chance must be set, and shoot too when
// pictures is true.
CarAutoPlayer::CarAutoPlayer(engine::Engine& engine, Hands hands) : _engine(engine), _hands(std::move(hands)) {}

// [SECTION] visits

bool CarAutoPlayer::Handle() {
    MetaCar::MetaCarGame* game = FindGame(_engine);
    // A visit ends when its game object is gone or another one has taken its place. The step is
    // tested as well as the reference, because the reference may already be empty when a visit
    // that was played still owes its line.
    if (_step != Step::Waiting || _game) {
        if (!_game || game != _game.get()) EndVisit();
    }
    if (!game) return false;
    if (!_game) StartVisit(game);
    // The exit is noted while the game object still exists. No more taps are made from here on.
    if (game->LeftTo() != MetaCar::MetaCarGame::Exit::None) {
        _leftTo = game->LeftTo() == MetaCar::MetaCarGame::Exit::Race ? "race" : "wash";
        return true;
    }
    if (!game->IsPlaying() || !UI::GUIController::IsAwake() || LoadingShows()) return true;
    // Counts only frames in which the scene plays and no loading screen covers it, since the check
    // above returns first. Thus the pause begins when the player could really see the scene.
    if (_settle > 0) {
        --_settle;
        return true;
    }
    auto* screen = UI::GUIController::Instance().FoundScreen<ScreenGameMetaCar>();
    if (!screen) return true;
    if (_step == Step::Waiting) _step = Step::Dressing;
    // Comes before the tutorial and the steps, so a purchase that went through is booked before
    // Look() or the race button asks whether one is still pending.
    CheckPending(*screen);
    if (game->IsTutorialRunning()) return HandleTutorial();
    switch (_step) {
    case Step::Dressing: return Dress(*screen);
    case Step::Looking: return Look(*screen);
    default: break;
    }
    // Leaving with a purchase pending would lose its price from the account. The tap is repeated
    // on later calls until the game reports its exit.
    if (_pendingSlot < 0 && _hands.tap(screen->_raceButton.get())) _step = Step::Leaving;
    return true;
}

// Clears what belongs to one visit. _shots, _spent and _dressed are kept, so a picture is taken
// once over all visits and the account adds up.
void CarAutoPlayer::StartVisit(MetaCar::MetaCarGame* game) {
    _game = engine::Ref<MetaCar::MetaCarGame>(game);
    _step = Step::Waiting;
    _settle = 20;
    _category = -1;
    _looked = -1;
    _action.clear();
    _pendingSlot = -1;
    _leftTo = "wash";
    _categoryName = "-";
    ++_visits;
    _carName = "car";
    // The name falls back in steps: the localized text of the config entry, then the fixed name of
    // the car type, then plain "car" when there is no controller.
    if (auto* cars = game->CarController()) {
        const auto& config = cars->GetCarConfig();
        const auto* entry = config ? config->Find(cars->CurrentTypeCar()) : nullptr;
        _carName = entry && !entry->NameKey().empty()
                       ? ZephTools::ZephLocalizationManager::Instance().GetLocalText(entry->NameKey())
                       : std::string(MetaCar::CarName(cars->CurrentTypeCar()));
    }
}

// Prints the visit's line and makes ready for the next one. A visit that never reached a step
// prints nothing, though StartVisit() has already counted it in _visits.
void CarAutoPlayer::EndVisit() {
    if (_step == Step::Waiting && _action.empty()) {
        // Gone before its screen came: nothing was played.
        _game.reset();
        return;
    }
    const std::int64_t balance = Data::DataManager::IsAwake() ? Data::DataManager::Instance().Money() : 0;
    // The scene may have gone before a frame showed where the visit went: the game type says.
    if (GameManager::IsAwake()) _leftTo = GameManager::Instance().CurrentTypeGame() == TypeGameEnum::MetaRace ? "race" : "wash";
    std::ostringstream line;
    line << "car: " << _carName << "  " << _categoryName << "  " << (_action.empty() ? "looked only" : _action) << "  balance "
         << balance << "  -> " << _leftTo;
    if (_hands.print) _hands.print(line.str());
    // Both resets are needed: with a step other than Waiting and an empty reference, Handle()
    // would end the same visit again on its next call.
    _game.reset();
    _step = Step::Waiting;
}

// [SECTION] the tutorial

bool CarAutoPlayer::HandleTutorial() {
    // Every path returns true, so no dressing step runs during the tutorial. A tip that is not
    // open, or cannot be hidden yet, is simply waited for.
    auto* tutor = UI::GUIController::Instance().FoundScreen<Game::Tutorial::ScreenTutor>();
    if (!tutor || !tutor->IsTipOpen() || !tutor->IsCanHide()) return true;
    auto* tip = tutor->_currentTip.get();
    if (!tip) return true;
    const bool dialog = tip->_dialogPanel && tip->_dialogPanel->active_in_hierarchy();
    if (dialog) {
        // Adds to what the tap on the mask left: "tutorial gave Color1" becomes "tutorial gave
        // Color1, tutorial's race".
        if (_hands.tap(tip->_dialogButton.get())) _action += _action.empty() ? "tutorial" : ", tutorial's race";
        return true;
    }
    // The picture comes before the tap, with four frames between them, because the tap would
    // change what it is meant to show.
    if (_hands.pictures && std::find(_shots.begin(), _shots.end(), "car_tutorial.png") == _shots.end()) {
        _shots.emplace_back("car_tutorial.png");
        _hands.shoot("car_tutorial.png");
        _settle = 4;
        return true;
    }
    // Booked at once as dressed and without a cost; the tutorial's part does not go through the
    // pending fields.
    if (_hands.tap(tip->Control().maskButton.get())) {
        _action = "tutorial gave Color1";
        _categoryName = "Color";
        ++_dressed;
    }
    return true;
}

// [SECTION] dressing

bool CarAutoPlayer::OpenCategory(ScreenGameMetaCar& screen, int category, bool tabs) {
    // The same categories have buttons in two places, the tabs of the open panel and the
    // overview's list; the caller says which are on show. The result is true only if a tap was
    // taken, and then the settle pause has been set.
    for (auto& button : tabs ? screen._tabUpgradeButtons : screen._typeUpgradeButtons) {
        if (!button || !button->HasCategory() || button->IsLocked()) continue;
        if (static_cast<int>(button->TypeCategoryUpgrade()) != category) continue;
        if (_hands.tap(button->_openButton.get())) {
            _settle = kSettleFrames;
            return true;
        }
    }
    return false;
}

// Takes several calls: first the category is opened, then photographed if wanted, and only then is
// one slot chosen. The category is picked once a visit and kept.
bool CarAutoPlayer::Dress(ScreenGameMetaCar& screen) {
    auto& data = Data::DataManager::Instance();
    const auto& open = data.GetUnlockCarCategory();
    if (open.empty()) {
        _step = Step::Leaving;
        return true;
    }
    if (_category < 0) _category = static_cast<int>(open.back());
    // After the tap and its pause this test runs again, and passes once the panel shows the
    // category. If no button takes the tap, the visit goes on to leave instead of trying for ever.
    if (!screen.IsUpgradePanelOpen() || !screen.OpenCategory() || static_cast<int>(*screen.OpenCategory()) != _category) {
        if (!OpenCategory(screen, _category, screen.IsUpgradePanelOpen())) _step = Step::Leaving;
        return true;
    }
    _categoryName = std::string(MetaCar::CategoryName(static_cast<MetaCar::TypeCategoryUpgradeCarEnum>(_category)));
    if (Shoot(screen)) return true;
    // The dearest part the wallet pays for; otherwise a part owned but not on the car; now and
    // then a part for a video.
    const auto& slots = screen.PartUpgradeButtons();
    int buy = -1, owned = -1, video = -1;
    std::int64_t dearest = 0;
    // With 900 in the wallet and slots at 350, 800 and 1200, buy ends at the 800 one. The strict
    // comparison keeps the first of equal prices and passes over a price of zero. For owned and
    // video the first match counts.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const PartUpgradeButton* slot = slots[i].get();
        if (!slot || !slot->Entry()) continue;
        const std::int64_t cost = slot->Entry()->CostUpgrade();
        if (slot->State() == SlotState::ForMoney && cost <= data.Money() && cost > dearest) {
            dearest = cost;
            buy = static_cast<int>(i);
        }
        if ((slot->State() == SlotState::Owned || slot->State() == SlotState::Free) && owned < 0) owned = static_cast<int>(i);
        if (slot->State() == SlotState::ForVideo && video < 0) video = static_cast<int>(i);
    }
    // Set before the tap, so a visit makes one choice only; a tap that is not taken is not tried
    // again.
    _step = Step::Looking;
    // When the draw goes against buying, an owned part is next in line. A video is considered only
    // if there is no owned or free part to put on.
    if (buy >= 0 && _hands.chance(0.9)) {
        if (_hands.tap(slots[static_cast<std::size_t>(buy)]->_upgradeButton.get())) {
            _pendingSlot = buy;
            _pendingCost = dearest;
            _pendingVideo = false;
            _pendingFrames = 0;
        }
    } else if (owned >= 0) {
        if (_hands.tap(slots[static_cast<std::size_t>(owned)]->_upgradeButton.get())) {
            _action = "put on " + PartName(*slots[static_cast<std::size_t>(owned)]);
            ++_dressed;
        }
    } else if (video >= 0 && _hands.chance(0.4)) {
        if (_hands.tap(slots[static_cast<std::size_t>(video)]->_upgradeButton.get())) {
            _pendingSlot = video;
            _pendingCost = 0;
            _pendingVideo = true;
            _pendingFrames = 0;
        }
    }
    return true;
}

// Reads the outcome of an earlier tap from the slot itself: InUse means the part was bought and is
// on the car. Only then is the price added to _spent, so a failed purchase costs nothing in the
// account.
void CarAutoPlayer::CheckPending(ScreenGameMetaCar& screen) {
    if (_pendingSlot < 0) return;
    const auto& slots = screen.PartUpgradeButtons();
    const PartUpgradeButton* slot = static_cast<std::size_t>(_pendingSlot) < slots.size() ? slots[static_cast<std::size_t>(_pendingSlot)].get() : nullptr;
    if (slot && slot->State() == SlotState::InUse) {
        // Bought: the price on its tag was paid (nothing for a video).
        _spent += _pendingCost;
        ++_dressed;
        _action = "bought " + PartName(*slot) + (_pendingVideo ? " for a video" : " for " + std::to_string(_pendingCost));
        _pendingSlot = -1;
        return;
    }
    // A purchase for money is judged at the first look after its tap. One by video is given 3600
    // looks, as the advertisement has to play first.
    if (!_pendingVideo || ++_pendingFrames > kVideoFrames) {
        _action = "could not buy " + (slot ? PartName(*slot) : std::string("a part"));
        _pendingSlot = -1;
    }
}

bool CarAutoPlayer::Look(ScreenGameMetaCar& screen) {
    if (_pendingSlot >= 0) return true;
    // For the pictures: one more open category, through the tabs.
    if (_hands.pictures && _looked < 0) {
        // _looked is set before the tap, so the search is made once a visit. If a tap is not
        // taken, the loop goes on to the next open category.
        for (auto category : Data::DataManager::Instance().GetUnlockCarCategory()) {
            if (static_cast<int>(category) == _category) continue;
            _looked = static_cast<int>(category);
            if (OpenCategory(screen, _looked, true)) return true;
        }
        // Equal to _category means there is no second category to show, which also turns off the
        // picture step below.
        _looked = _category;
    }
    if (_hands.pictures && _looked != _category && screen.OpenCategory() && static_cast<int>(*screen.OpenCategory()) == _looked) {
        if (Shoot(screen)) return true;
    }
    // And the category list, back at the overview.
    const std::string list = "car_categories.png";
    // The list shows only with the upgrade panel closed, so this taps the way back and returns
    // until the panel has gone. Once the name is in _shots, later visits skip the whole step.
    if (_hands.pictures && std::find(_shots.begin(), _shots.end(), list) == _shots.end()) {
        if (screen.IsUpgradePanelOpen()) {
            if (!screen._showStageButtons.empty() && _hands.tap(screen._showStageButtons.front().get())) _settle = kSettleFrames;
            return true;
        }
        _shots.push_back(list);
        _hands.shoot(list);
        _settle = 4;
        return true;
    }
    _step = Step::Leaving;
    return true;
}

// On true the caller must return without tapping; on false it may act in the same call.
bool CarAutoPlayer::Shoot(ScreenGameMetaCar& screen) {
    if (!_hands.pictures || !screen.OpenCategory()) return false;
    const std::string name = "car_" + std::string(MetaCar::CategoryName(*screen.OpenCategory())) + ".png";
    if (std::find(_shots.begin(), _shots.end(), name) != _shots.end()) return false;
    _shots.push_back(name);
    _hands.shoot(name);
    // A few frames, so the picture shows the panel before any tap.
    _settle = 4;
    return true;
}

} // namespace Common::BaseLogic::Tools
