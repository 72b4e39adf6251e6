/*
 * Plays the visits to the garage, one small decision for each call of Feed(). A visit starts by
 * drawing a plan: build the new stage, buy or switch a model of a built one, or just leave. The
 * stage list leads to the planned stage, one model slot is tapped there, and the way then goes
 * back and out. A purchase stays pending until the stage controller reports the model as unlocked,
 * and only then is its price counted as spent.
 */
#include "autoplay/GarageAutoPlayer.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorTip.h"
#include "gui/GUIController.h"
#include "meta/garage/MetaGarageGame.h"
#include "meta/garage/PartGarageButton.h"
#include "meta/garage/ScreenGameMetaGarage.h"
#include "meta/garage/StageController.h"
#include "meta/garage/StageMetaGarageButton.h"
#include "persistence/DataManager.h"

#include <vector>

namespace Common::BaseLogic::Tools {

namespace {

using MetaGarage::MetaGarageGame;
using MetaGarage::PartGarageButton;
using State = PartGarageButton::State;

// Frames a person takes to look at what changed.
constexpr int kLookFrames = 30;
// Frames after a purchase's tap the player waits for it to come through (the frames a video
// plays do not count: the advertisement takes them) before it takes it as failed.
constexpr int kPurchaseFrames = 120;

MetaGarageGame* FindGarage() {
    auto games = engine::Engine::current().world().find_objects_of_type<MetaGarageGame>();
    return games.empty() ? nullptr : games.front();
}

// Takes null as not usable, so callers can pass a button reference without testing it first.
bool Usable(const engine::ui::Button* button) {
    return button && button->game_object().active_in_hierarchy() && button->is_interactable();
}

MetaGarage::ScreenGameMetaGarage* Screen() {
    return UI::GUIController::IsAwake() ? UI::GUIController::Instance().FoundScreen<MetaGarage::ScreenGameMetaGarage>() : nullptr;
}

} // namespace

// print and shoot may be empty, tap may not. Without shoot the player also skips the waits that
// exist only for pictures.
GarageAutoPlayer::GarageAutoPlayer(Utilities::Random& random, TapFunc tap, PrintFunc print, ShootFunc shoot)
    : _random(random), _tap(std::move(tap)), _print(std::move(print)), _shoot(std::move(shoot)) {}

// False means there is no garage scene, and true that this call was used up, even if only by
// waiting. A visit is closed on the first call that finds the scene gone.
bool GarageAutoPlayer::Feed() {
    MetaGarageGame* game = FindGarage();
    if (!game) {
        if (_inVisit) EndVisit();
        return false;
    }
    if (!_inVisit) StartVisit();
    if (game->IsLeaving() || !game->IsPlaying()) return true;
    if (_waitFrames > 0) {
        --_waitFrames;
        return true;
    }
    // An open tip takes the whole call, so neither a pending purchase nor the panels move on until
    // it is closed.
    if (HandleTip()) return true;
    if (!MetaGarageGame::ScreenIsInteractive()) return true;
    auto* stages = game->StageController();
    if (_pendingStage >= 0 && stages) {
        // The controller is asked, not the slot. Calls spent on a tip or a screen that is not
        // interactive do not reach this count, so a video does not use up the 120 looks; at the
        // 120th without an unlock the purchase is given up and nothing is added to _spent.
        if (stages->OnCheckUnlock(_pendingStage, _pendingModel)) {
            _spent += _pendingCost;
            ++_bought;
            Note("bought model " + std::to_string(_pendingModel) + " of stage " + std::to_string(_pendingStage) +
                 (_pendingCost > 0 ? " for " + std::to_string(_pendingCost) : std::string(" by video")));
        } else if (++_pendingFrames < kPurchaseFrames) {
            return true;
        } else {
            Note("gave up on model " + std::to_string(_pendingModel) + " of stage " + std::to_string(_pendingStage));
        }
        // Bought or given up, the purchase is closed. _acted stays set, so HandleModels() goes
        // back instead of trying another model.
        _pendingStage = _pendingModel = -1;
        _waitFrames = kLookFrames;
        return true;
    }
    auto* screen = Screen();
    if (!screen) return Leave();
    if (_shoot) {
        // A look at every panel before the tap, once it has faded in.
        const int panel = screen->IsStagePanelShown() ? -1 : screen->OpenedStage();
        // The stage list counts as panel -1 and an opened stage as its index. _lookedAt starts a
        // visit at -2, which matches neither, so the first panel gets its full look too.
        if (panel != _lookedAt) {
            _lookedAt = panel;
            _looks = 0;
        }
        if (_looks < 45) {
            // The pictures are asked for on the 45th look and the call still returns, so a tap
            // comes on a later call at the earliest.
            if (++_looks == 45) {
                const int built = Data::DataManager::Instance().CurrentStageMetaGarage();
                if (panel >= 0 && _visits == 1) _shoot("garage_models.png");
                if (panel == 1 && built > 1) _shoot("garage_car.png");
                if (panel < 0 && built >= 3 && _visits >= 3) _shoot("garage_stages.png");
            }
            return true;
        }
    }
    return screen->IsStagePanelShown() ? HandleStages() : HandleModels();
}

// Plan::Leave is set first, so each early return below makes a visit that only looks around.
void GarageAutoPlayer::StartVisit() {
    _inVisit = true;
    ++_visits;
    _looks = 0;
    _lookedAt = -2;
    _tipLooks = 0;
    _acted = false;
    _tries = 0;
    _pendingStage = _pendingModel = -1;
    _visitNotes.clear();
    _waitFrames = 0;
    _plan = Plan::Leave;
    _planStage = -1;
    MetaGarageGame* game = FindGarage();
    auto* stages = game ? game->StageController() : nullptr;
    if (!stages || !stages->Config()) return;
    // A stage waiting to be built comes before anything else and uses no random draw.
    if (stages->IsNewStage()) {
        _plan = Plan::Build;
        _planStage = stages->GetCurrentIndex();
        return;
    }
    // No stage to build: now and then a look at a built stage, to switch or to buy.
    const int built = std::min(Data::DataManager::Instance().CurrentStageMetaGarage(), stages->Config()->Count());
    // A draw of 0.6 or more, or no built stage at all, leaves the plan at Leave.
    if (built <= 0 || _random.Value() >= 0.6f) return;
    const int stage = _random.Range(0, built);
    const auto* data = stages->Config()->Stage(stage);
    bool canSwitch = false, canBuy = false;
    // A model that is unlocked but not in use can be switched to; a locked one can be bought if it
    // goes for a video or the wallet covers it. With 500 in the wallet, model 0 in use, model 1
    // unlocked and model 2 at 800, only a switch is possible.
    for (int j = 0; j < static_cast<int>(data->StageModelDataset().size()); ++j) {
        const auto& model = data->StageModelDataset()[static_cast<std::size_t>(j)];
        if (model.IsMissing()) continue;
        if (stages->OnCheckUnlock(stage, j)) {
            canSwitch = canSwitch || !stages->OnCheckUse(stage, j);
        } else {
            canBuy = canBuy || model.IsAds() || model.CostUpgrade() <= Data::DataManager::Instance().Money();
        }
    }
    // The second draw is made only when both are possible. Drawing it in every case would shift
    // the random sequence and change how a seeded run plays on.
    if (canBuy && (!canSwitch || _random.Value() < 0.5f)) {
        _plan = Plan::Buy;
    } else if (canSwitch) {
        _plan = Plan::Switch;
    }
    if (_plan != Plan::Leave) _planStage = stage;
}

// The amount is the total of all visits so far, not of this one, as in "garage visit 2: bought
// model 1 of stage 0 for 300; spent in the garage 300, balance 50".
void GarageAutoPlayer::EndVisit() {
    _inVisit = false;
    std::string line = "garage visit " + std::to_string(_visits) + ": " + (_visitNotes.empty() ? "looked around" : _visitNotes);
    line += "; spent in the garage " + std::to_string(_spent) + ", balance " +
            std::to_string(Data::DataManager::IsAwake() ? Data::DataManager::Instance().Money() : 0);
    if (_print) _print(line);
}

void GarageAutoPlayer::Note(const std::string& what) {
    if (!_visitNotes.empty()) _visitNotes += ", ";
    _visitNotes += what;
}

// False only when no tip is open. A tip that cannot be hidden yet still returns true, which holds
// back the rest of Feed().
bool GarageAutoPlayer::HandleTip() {
    if (!UI::GUIController::IsAwake()) return false;
    auto* tutor = UI::GUIController::Instance().FoundScreen<Game::Tutorial::ScreenTutor>();
    if (!tutor || !tutor->IsTipOpen()) return false;
    if (!tutor->IsCanHide() || !tutor->_currentTip) return true;
    if (_shoot && _tipLooks < 40) {
        // Once its bubble and finger are in.
        if (++_tipLooks == 40) _shoot("garage_tip.png");
        return true;
    }
    // Where the tip points (the car), or wherever the tip takes a tap.
    auto& mask = tutor->_currentTip->Control();
    // The buttons are tried in this order and the first usable one that takes the tap ends the
    // search. If none does, the next call tries again.
    for (engine::ui::Button* button : {mask.maskButton.get(), tutor->_currentTip->_dialogButton.get(), mask.endShowButton.get()}) {
        if (Usable(button) && _tap(button)) {
            Note("closed the tip");
            _waitFrames = kLookFrames;
            return true;
        }
    }
    return true;
}

bool GarageAutoPlayer::HandleModels() {
    // Used without a null test, because Feed() has found the screen in the same call; the same
    // holds in HandleStages().
    auto* screen = Screen();
    const int stage = screen->OpenedStage();
    auto* back = screen->_showStageButtons.empty() ? nullptr : screen->_showStageButtons.front().get();
    // The order matters: _tries goes up only when the plan could really be carried out here, so
    // the limit counts true attempts and the fifth one gives up. Setting Plan::Leave keeps
    // HandleStages() from opening the stage again.
    if (_acted || (_plan != Plan::Build && _plan != Plan::Switch && _plan != Plan::Buy) || stage != _planStage || ++_tries > 4) {
        _plan = Plan::Leave;
        if (!Usable(back) || !_tap(back)) return Leave();
        return true;
    }
    const std::int64_t money = Data::DataManager::Instance().Money();
    std::vector<PartGarageButton*> take;   // what the plan would tap
    std::vector<PartGarageButton*> videos;
    // A switch looks only at models already bought. Build and Buy take free ones and those the
    // wallet covers, and keep videos apart so that they can be drawn less often. The model in use
    // is never a choice.
    for (const auto& ref : screen->_modelButtons) {
        PartGarageButton* slot = ref.get();
        if (!slot || !slot->game_object().active_in_hierarchy()) continue;
        switch (slot->CurrentState()) {
        case State::Free:
            if (_plan != Plan::Switch) take.push_back(slot);
            break;
        case State::Money:
            if (_plan != Plan::Switch && slot->CostUpgrade() <= money) take.push_back(slot);
            break;
        case State::Video:
            if (_plan != Plan::Switch) videos.push_back(slot);
            break;
        case State::Bought:
            if (_plan == Plan::Switch) take.push_back(slot);
            break;
        case State::InUse: break;
        }
    }
    // A video now and then, or when nothing else can be had.
    if (!videos.empty() && (take.empty() || _random.Value() < 0.25f)) take = videos;
    // Marked as acted, so the next call goes back instead of searching the same slots again.
    if (take.empty()) {
        Note("could not afford a model of stage " + std::to_string(stage));
        _acted = true;
        return true;
    }
    PartGarageButton* slot = take[static_cast<std::size_t>(_random.Range(0, static_cast<int>(take.size())))];
    // Read before the tap, as the tap may change the state that decides how the choice is booked.
    const State state = slot->CurrentState();
    // _acted is still false here, so a tap that was not taken is tried again, within the limit on
    // _tries.
    if (!_tap(slot->_upgradeButton.get())) return true;
    _acted = true;
    _waitFrames = kLookFrames;
    // Paid and video models are only noted as pending, for Feed() to confirm. A video's cost of 0
    // is also what makes its note say "by video". Free and bought models are noted at once.
    if (state == State::Money || state == State::Video) {
        _pendingStage = stage;
        _pendingModel = slot->IndexModel();
        _pendingCost = state == State::Money ? slot->CostUpgrade() : 0;
        _pendingFrames = 0;
    } else if (state == State::Bought) {
        ++_switches;
        Note("switched stage " + std::to_string(stage) + " to model " + std::to_string(slot->IndexModel()));
    } else {
        Note("built stage " + std::to_string(stage) + " with free model " + std::to_string(slot->IndexModel()));
    }
    return true;
}

bool GarageAutoPlayer::HandleStages() {
    auto* screen = Screen();
    // Only Switch and Buy open a stage from the list. A Build plan is carried out when the planned
    // stage's models are already showing; from the list it goes straight to Leave().
    if (!_acted && (_plan == Plan::Switch || _plan == Plan::Buy) && _planStage >= 0 &&
        _planStage < static_cast<int>(screen->_stageButtons.size())) {
        auto* button = screen->_stageButtons[static_cast<std::size_t>(_planStage)].get();
        if (button && Usable(button->_openButton.get()) && _tap(button->_openButton.get())) {
            _waitFrames = kLookFrames;
            return true;
        }
        _plan = Plan::Leave;
    }
    return Leave();
}

// Returns true even when no exit button takes the tap; the visit stays open and a later Feed()
// tries again.
bool GarageAutoPlayer::Leave() {
    auto* screen = Screen();
    if (screen) {
        for (const auto& exit : screen->_exitMenuButtons) {
            if (Usable(exit.get()) && _tap(exit.get())) {
                _waitFrames = kLookFrames;
                return true;
            }
        }
    }
    return true;
}

} // namespace Common::BaseLogic::Tools
