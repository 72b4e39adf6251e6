/*
 * Runs the skin shop screen: it fills two tabs of slots, lets an unlocked skin be chosen, and
 * unlocks a random shop skin for money or a watched video. Init gives the slots their skins and
 * InitActions supplies the callbacks that answer what is owned and carry out changes; each show
 * then redraws the slots from those answers. Both ways of buying end in StartUnlocking, whose
 * routine draws and stores the winner first and plays the highlight steps afterwards. The routine
 * id, the sound handle and the blocker are shared between that routine and OnHide, which has to
 * undo whatever a stopped routine left on.
 */
#include "skins/ScreenShopHoseSkin.h"

#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "core/GameManager.h"
#include "core/GameSound.h"
#include "core/utilities/Random.h"
#include "core/utilities/StringParser.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"

#include <algorithm>

namespace Common::BaseLogic::Skins {

// [SECTION] set-up

void ScreenShopHoseSkin::awake() {
    if (auto* b = _closeButton.get()) b->on_click.set([this] { Close(); });
    if (auto* b = _buyButton.get()) b->on_click.set([this] { BuySkin(); });
    if (auto* b = _buyAdsButton.get()) b->on_click.set([this] { BuySkinForVideo(); });
    if (auto* b = _openSkinShopButton.get()) b->on_click.set([this] { OpenShopTab(); });
    if (auto* b = _openSkinGameButton.get()) b->on_click.set([this] { OpenGameTab(); });
    // The config is read only once the game manager is awake; without it the video button stays.
    // The button is hidden through its active state because SetBuyInteractable switches
    // interactable back on at every hide.
    auto runtime = GameManager::IsAwake() ? GameManager::Instance().RuntimeConfig() : nullptr;
    if (runtime && runtime->DisableAds) {
        if (auto* b = _buyAdsButton.get()) b->game_object().set_active(false);
    }
    SetBlocked(false);
    HideFireworks();
}

engine::Task<void> ScreenShopHoseSkin::Init(engine::render::TextureBase* shopTexture,
                                            std::vector<SkinHoseInformationGameData> gameEntries,
                                            std::vector<SkinHoseInformationShopData> shopEntries, std::int64_t costSkinUnlock) {
    // The screen can be destroyed while the icons load, so this reference is tested after the
    // awaits before members are touched again.
    engine::Ref<ScreenShopHoseSkin> self(this);
    if (auto* raw = _rawImage.get()) raw->set_texture(shopTexture);
    // A repeated Init must not keep names from the previous catalogue.
    _nameKeys.clear();
    std::vector<engine::Task<void>> fills;
    // Slot i takes entry i: with 6 slots and 4 entries, slots 0 to 3 are filled and slots 4 and 5
    // become blocked. The loop runs over slots, so surplus entries are dropped here and reported
    // below.
    auto fill = [&](const std::vector<engine::Ref<ShopItem>>& items, const auto& entries) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            ShopItem* item = items[i].get();
            if (!item) continue;
            if (i >= entries.size()) {
                item->InitBlocked();
                continue;
            }
            const SkinHoseInformationData& entry = entries[i];
            // Without the ownership callback every skin counts as locked here; Refresh unlocks the
            // owned ones on show.
            const bool unlocked = OnCheckUnlockSkinFunc && OnCheckUnlockSkinFunc(entry.TypeSkin());
            _nameKeys[static_cast<int>(entry.TypeSkin())] = entry.NameKey();
            fills.push_back(item->Init(static_cast<int>(entry.TypeSkin()), entry.IconCharacterSprite(),
                                       entry.IconLockCharacterSprite(), unlocked, [this](int id) { SelectSkin(id); }));
        }
    };
    // The entry lists are parameters taken by value, so they live in the coroutine frame for as
    // long as the loads run.
    fill(_gameSkinItems, gameEntries);
    fill(_shopSkinItems, shopEntries);
    if (gameEntries.size() > _gameSkinItems.size() || shopEntries.size() > _shopSkinItems.size()) {
        engine::Log::error("ScreenShopHoseSkin: the catalogue has more skins than the shop has slots; add slots to the layout");
    }
    // Every load was asked for above; they all end on the same frame.
    for (auto& task : fills) co_await task;
    if (!self) co_return;
    _costSkinUnlock = costSkinUnlock;
    if (auto* text = _costText.get()) text->set_text(Utilities::StringParser::GetShortMoney(costSkinUnlock));
}

// Replaces the ten callbacks at once. Each may be empty, since every use tests it first; without
// onBuySkinFunc, for example, a purchase ends in the not-enough-money message.
// OnGetUnlockingSkinFunc is not among them and keeps its value.
void ScreenShopHoseSkin::InitActions(std::function<void()> onCloseAction,
                                     std::function<bool(TypeSkinHoseEnum)> onCheckUnlockSkinFunc,
                                     std::function<bool(std::int64_t)> onBuySkinFunc,
                                     std::function<bool()> onCheckUnlockAllShopSkinFunc,
                                     std::function<TypeSkinHoseEnum()> onGetCurrentTypeSkinFunc,
                                     std::function<std::optional<TypeSkinHoseEnum>()> onGenerateTypeSkinUnlockFunc,
                                     std::function<void()> onHideModelAction,
                                     std::function<void(TypeSkinHoseEnum)> onSetSkinAction,
                                     std::function<void(TypeSkinHoseEnum)> onShowModelAction,
                                     std::function<void(TypeSkinHoseEnum)> onUnlockSkinAction) {
    OnCloseAction = std::move(onCloseAction);
    OnCheckUnlockSkinFunc = std::move(onCheckUnlockSkinFunc);
    OnBuySkinFunc = std::move(onBuySkinFunc);
    OnCheckUnlockAllShopSkinFunc = std::move(onCheckUnlockAllShopSkinFunc);
    OnGetCurrentTypeSkinFunc = std::move(onGetCurrentTypeSkinFunc);
    OnGenerateTypeSkinUnlockFunc = std::move(onGenerateTypeSkinUnlockFunc);
    OnHideModelAction = std::move(onHideModelAction);
    OnSetSkinAction = std::move(onSetSkinAction);
    OnShowModelAction = std::move(onShowModelAction);
    OnUnlockSkinAction = std::move(onUnlockSkinAction);
}

// [SECTION] showing and hiding

void ScreenShopHoseSkin::OnShow() {
    // OnShow comes a frame after Show(); a shop closed in between stays closed.
    if (!IsShowed()) return;
    Refresh();
    _rulSound = -1;
}

// Brings both tabs in line with the stored state: selection, locks, progress, open tab and
// preview. It asks the callbacks anew each time, so changes made while the screen was hidden show
// up.
void ScreenShopHoseSkin::Refresh() {
    // Without a current skin there is nothing to select, so the slots stay as they are.
    if (!OnGetCurrentTypeSkinFunc) return;
    const TypeSkinHoseEnum current = OnGetCurrentTypeSkinFunc();
    SetBuyInteractable(AnyShopSkinLocked());
    const std::optional<UnlockingSkin> unlocking = OnGetUnlockingSkinFunc ? OnGetUnlockingSkinFunc() : std::nullopt;
    auto refresh = [&](const std::vector<engine::Ref<ShopItem>>& items, bool shop) {
        for (const auto& ref : items) {
            ShopItem* item = ref.get();
            // An id of -1 stands for a slot that holds no skin.
            if (!item || item->Id() == -1) continue;
            const bool isCurrent = item->Id() == static_cast<int>(current);
            item->Select(isCurrent);
            // The tab that holds the current skin is the one opened; if no slot has it, the open
            // tab does not change.
            if (isCurrent) ShowPanel(shop);
            const bool locked = IsLocked(item->Id());
            // This only ever unlocks; a slot already shown as unlocked is not locked again here.
            if (!locked) item->Unlock();
            // The rewards tab tells how far the skin being earned has come.
            const bool earning = !shop && locked && unlocking && static_cast<int>(unlocking->skin) == item->Id();
            // Percent becomes a fraction, so 40 is passed as 0.4. The other slots get no value,
            // which clears progress left from a skin earned earlier.
            item->SetProgress(earning ? std::optional<float>(unlocking->percent / 100.0f) : std::nullopt);
        }
    };
    refresh(_shopSkinItems, true);
    refresh(_gameSkinItems, false);
    ShowPreview(current);
}

void ScreenShopHoseSkin::OnHide() {
    // A stopped routine never reaches its own last lines, so the steps below do that work: buttons
    // on, highlight off, sound stopped, blocker lifted.
    if (_unlockRoutine) {
        engine::Scheduler::current().stop(_unlockRoutine);
        _unlockRoutine = 0;
    }
    // Switched on without asking what is left; the next Refresh turns the buttons off again if all
    // shop skins are owned.
    SetBuyInteractable(true);
    // A roulette cut short leaves no highlight behind for the next show.
    for (const auto& item : _shopSkinItems) {
        if (item) item->RoulleteSelect(false);
    }
    if (OnHideModelAction) OnHideModelAction();
    HideFireworks();
    StopRouletteSound();
    SetBlocked(false);
}

void ScreenShopHoseSkin::BackButton() { Close(); }

// The screen does not hide itself here; that is left to OnCloseAction, which runs before the
// interstitial is requested.
void ScreenShopHoseSkin::Close() {
    PlayClip(_buttonClickAudioClip);
    if (OnCloseAction) OnCloseAction();
    if (auto* ads = Ads::AdmobController::Instance()) ads->Show(Ads::InterstitialType::Interstitial);
}

// [SECTION] tabs and slots

void ScreenShopHoseSkin::OpenShopTab() {
    // Changing tabs also ends the win effects and the roulette sound, which belong to the unlock
    // just shown.
    PlayClip(_buttonClickAudioClip);
    ShowPanel(true);
    HideFireworks();
    StopRouletteSound();
}

void ScreenShopHoseSkin::OpenGameTab() {
    PlayClip(_buttonClickAudioClip);
    ShowPanel(false);
    HideFireworks();
    StopRouletteSound();
}

// Keeps exactly one panel active and colours the tab faces to match. IsShopTabOpen reads the
// panel's active state, so there is no separate flag to keep in step.
void ScreenShopHoseSkin::ShowPanel(bool shop) {
    if (auto* g = _shopSkinCanvasGroup.get()) g->game_object().set_active(shop);
    if (auto* g = _gameSkinCanvasGroup.get()) g->game_object().set_active(!shop);
    if (auto* face = _openSkinShopFace.get()) face->set_color(shop ? _tabOnColor : _tabOffColor);
    if (auto* face = _openSkinGameFace.get()) face->set_color(shop ? _tabOffColor : _tabOnColor);
}

void ScreenShopHoseSkin::SelectSkin(int idSkin) {
    // A locked skin only makes the refusal sound; the selection and the preview stay as they were.
    if (IsLocked(idSkin)) {
        PlayClip(_buttonBlockClickAudioClip);
        return;
    }
    PlayClip(_buttonClickAudioClip);
    // The previous choice may sit in either tab, so both lists are cleared.
    for (auto* list : {&_shopSkinItems, &_gameSkinItems}) {
        for (const auto& item : *list) {
            if (item) item->Select(false);
        }
    }
    ShopItem* slot = FindSlot(idSkin);
    // Reached only when the ownership callback answered for the id, because the fallback in
    // IsLocked treats a skin without a slot as locked.
    if (!slot) {
        engine::Log::error("ScreenShopHoseSkin: no slot shows skin " + std::to_string(idSkin) + "; the layout needs one");
        return;
    }
    slot->Select(true);
    const auto type = static_cast<TypeSkinHoseEnum>(idSkin);
    // The choice is handed to the game before the preview is changed.
    if (OnSetSkinAction) OnSetSkinAction(type);
    ShowPreview(type);
}

// Shows the model and its name together. A skin with no name key gets an empty text, so the name
// of the previous skin does not linger.
void ScreenShopHoseSkin::ShowPreview(TypeSkinHoseEnum typeSkin) {
    if (OnShowModelAction) OnShowModelAction(typeSkin);
    if (auto* name = _skinNameText.get()) {
        auto key = _nameKeys.find(static_cast<int>(typeSkin));
        name->set_text(key != _nameKeys.end() && !key->second.empty() ? Localized(key->second) : std::string());
    }
}

// [SECTION] buying

void ScreenShopHoseSkin::BuySkin() {
    PlayClip(_buttonClickAudioClip);
    // Nothing left to draw: the buttons go off and nothing is paid.
    if (!AnyShopSkinLocked()) {
        SetBuyInteractable(false);
        return;
    }
    // The callback both checks and takes the payment; true means paid, and only then does the draw
    // start.
    if (OnBuySkinFunc && OnBuySkinFunc(_costSkinUnlock)) {
        StartUnlocking();
        return;
    }
    engine::ui::Toast::show(Localized(_keyNotMoney));
}

void ScreenShopHoseSkin::BuySkinForVideo() {
    PlayClip(_buttonClickAudioClip);
    if (!AnyShopSkinLocked()) {
        SetBuyInteractable(false);
        return;
    }
    auto* ads = Ads::AdmobRewardedAds::Instance();
    if (!ads) {
        engine::Log::warning("ScreenShopHoseSkin: no rewarded videos in this scene; the video unlock does nothing");
        return;
    }
    // The video ends at some later time, when the screen may be hidden or destroyed, so the
    // callback holds a reference it can test instead of a bare pointer.
    engine::Ref<ScreenShopHoseSkin> self(this);
    ads->ShowRewardedVideo(nullptr, [self] {
        if (!self) return;
        if (self->IsShowed()) {
            self->StartUnlocking();
            return;
        }
        // Closed while the video played (the back key): the watched video still pays, without the show.
        auto winner = self->OnGenerateTypeSkinUnlockFunc ? self->OnGenerateTypeSkinUnlockFunc() : std::nullopt;
        // Same draw and same storing as in the roulette, so the next show finds the skin through
        // Refresh.
        if (winner && self->OnUnlockSkinAction) self->OnUnlockSkinAction(*winner);
    }, nullptr, nullptr);
}

void ScreenShopHoseSkin::StartUnlocking() {
    // One roulette at a time, because _unlockRoutine can hold only one id for OnHide to stop.
    if (IsRouletteRunning()) return;
    // Clears highlights left over and makes every shop slot visible before the steps begin.
    for (const auto& item : _shopSkinItems) {
        if (!item) continue;
        item->RoulleteSelect(false);
        item->game_object().set_active(true);
    }
    HideFireworks();
    auto& scheduler = engine::Scheduler::current();
    const engine::RoutineId id = scheduler.start(this, UnlockRoutine());
    // With one locked skin the roulette is over before start() returns.
    _unlockRoutine = scheduler.is_running(id) ? id : 0;
}

// Blocks input, lists the locked skins, draws and stores the winner, plays the steps, then shows
// the result. The steps are only a show: the outcome is settled before the first wait, so stopping
// the routine at any wait loses nothing that was won.
engine::Routine ScreenShopHoseSkin::UnlockRoutine() {
    SetBlocked(true);
    SetBuyInteractable(false);
    // Collected before the winner is stored, since from then on the winner would no longer count
    // as locked and would be missing from the roulette.
    std::vector<engine::Ref<ShopItem>> locked;
    for (const auto& ref : _shopSkinItems) {
        ShopItem* item = ref.get();
        if (item && item->Id() != -1 && OnCheckUnlockSkinFunc && !OnCheckUnlockSkinFunc(static_cast<TypeSkinHoseEnum>(item->Id()))) {
            locked.push_back(ref);
        }
    }
    // The highlight starts on the first skin that takes part (an owned skin never lights up).
    if (!locked.empty()) locked.front()->RoulleteSelect(true);
    const std::optional<TypeSkinHoseEnum> winner = OnGenerateTypeSkinUnlockFunc ? OnGenerateTypeSkinUnlockFunc() : std::nullopt;
    engine::Ref<ShopItem> winnerSlot;
    // The winner must have a slot in the shop tab; otherwise nothing is stored and the routine
    // goes straight to its closing steps.
    if (winner) {
        for (const auto& ref : _shopSkinItems) {
            if (ref && ref->Id() == static_cast<int>(*winner)) {
                winnerSlot = ref;
                break;
            }
        }
        if (!winnerSlot) engine::Log::error("ScreenShopHoseSkin: the drawn skin has no slot in the shop tab; the layout needs one");
    }
    if (winner && winnerSlot) {
        // Stored before the show: a shop closed mid-roulette keeps the skin.
        if (OnUnlockSkinAction) OnUnlockSkinAction(*winner);
        const int count = static_cast<int>(locked.size());
        int position = 0, next = 0, steps = 0;
        if (!_rouletteAudioClip.empty()) _rulSound = GameSound::PlayLoop(_rouletteAudioClip);
        // With a single locked skin there is nothing to step between, so it is shown at once.
        // Otherwise one wait comes before the first step and one after each of the first nine: 10
        // waits of 0.3 s, about 3 s in all.
        if (count > 1) {
            co_await engine::wait_real_seconds(kRouletteStepSeconds);
            while (true) {
                // With 3 locked skins and the highlight on 0, a draw of 0 is repeated and a draw
                // of 2 moves it to 2. If the draws never leave 2, the fallback gives (2 + 1) % 3 =
                // 0. Results index locked directly, so the range must exclude count.
                if (next == position) {
                    // Uniform draws until another slot comes up; a source stuck on one value
                    // moves on to the next slot instead.
                    for (int tries = 0; next == position && tries < 64; ++tries) next = RandomSource().Range(0, count);
                    if (next == position) next = (position + 1) % count;
                    position = next;
                }
                for (const auto& item : _shopSkinItems) {
                    if (item) item->RoulleteSelect(false);
                }
                if (auto* slot = locked[static_cast<std::size_t>(position)].get()) slot->RoulleteSelect(true);
                // The last highlighted slot need not be the winner; the drawn slot is selected
                // separately below.
                if (++steps >= kRouletteSteps) break;
                co_await engine::wait_real_seconds(kRouletteStepSeconds);
            }
        }
        StopRouletteSound();
        for (const auto& item : _shopSkinItems) {
            if (!item) continue;
            item->Select(false);
            item->RoulleteSelect(false);
        }
        if (auto* slot = winnerSlot.get()) {
            slot->Select(true);
            slot->Unlock();
        }
    }
    // Asked again rather than using the winner, because storing it may have changed the current
    // skin, and without a winner the old one stays.
    if (OnGetCurrentTypeSkinFunc) ShowPreview(OnGetCurrentTypeSkinFunc());
    SetBuyInteractable(AnyShopSkinLocked());
    if (winner && winnerSlot) {
        PlayClip(_buyAudioClip);
        ShowFireworks();
    } else {
        for (const auto& item : _shopSkinItems) {
            if (item) item->RoulleteSelect(false);
        }
    }
    // The blocker goes last, once the result is on screen and the buy buttons have their final
    // state.
    SetBlocked(false);
    _unlockRoutine = 0;
}

// [SECTION] helpers

bool ScreenShopHoseSkin::AnyShopSkinLocked() const {
    // The game's answer comes first; the slots are only a fallback. With no filled slots the
    // fallback gives false, which turns the buy buttons off.
    if (OnCheckUnlockAllShopSkinFunc) return !OnCheckUnlockAllShopSkinFunc();
    return std::any_of(_shopSkinItems.begin(), _shopSkinItems.end(),
                       [this](const auto& item) { return item && item->Id() != -1 && IsLocked(item->Id()); });
}

// Asks the ownership callback for valid ids, otherwise trusts the slot's own lock. An id that no
// slot shows counts as locked, so it cannot be chosen.
bool ScreenShopHoseSkin::IsLocked(int id) const {
    if (OnCheckUnlockSkinFunc && IsValidTypeSkinHose(id)) return !OnCheckUnlockSkinFunc(static_cast<TypeSkinHoseEnum>(id));
    ShopItem* slot = FindSlot(id);
    return !slot || slot->IsLock();
}

// Searches the shop tab first, then the game tab. Since -1 never matches, a slot without a skin is
// not returned; callers must handle null.
ShopItem* ScreenShopHoseSkin::FindSlot(int id) const {
    for (auto* list : {&_shopSkinItems, &_gameSkinItems}) {
        for (const auto& item : *list) {
            if (item && item->Id() == id && id != -1) return item.get();
        }
    }
    return nullptr;
}

void ScreenShopHoseSkin::SetBuyInteractable(bool interactable) {
    if (auto* b = _buyButton.get()) b->set_interactable(interactable);
    if (auto* b = _buyAdsButton.get()) b->set_interactable(interactable);
}

void ScreenShopHoseSkin::ShowFireworks() {
    for (const auto& object : _winObjects) {
        if (object) object->set_active(true);
    }
    PlayClip(_fireworksAudioClip);
}

void ScreenShopHoseSkin::HideFireworks() {
    for (const auto& object : _winObjects) {
        if (object) object->set_active(false);
    }
}

// The handle is reset to -1 after stopping, so further calls do nothing until a new loop starts.
void ScreenShopHoseSkin::StopRouletteSound() {
    if (_rulSound != -1) {
        GameSound::Stop(_rulSound);
        _rulSound = -1;
    }
}

// The group is an overlay: when blocked it takes the touches itself, which keeps them from the
// buttons beneath.
void ScreenShopHoseSkin::SetBlocked(bool blocked) {
    if (auto* group = _blockCanvasGroup.get()) {
        group->set_interactable(blocked);
        group->set_blocks_raycasts(blocked);
    }
}

void ScreenShopHoseSkin::PlayClip(const std::string& clip) const {
    if (!clip.empty()) GameSound::PlaySound(clip);
}

// A lookup set in _texts replaces the shared localization entirely; there is no falling back for
// single keys.
std::string ScreenShopHoseSkin::Localized(std::string_view key) const {
    return _texts ? _texts(key) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(key);
}

// The source set through SetRandomSource is not owned and must outlive its use here.
Utilities::IRandomSource& ScreenShopHoseSkin::RandomSource() const {
    return _random ? *_random : Utilities::Random::Shared();
}

// [SECTION] state

bool ScreenShopHoseSkin::IsRouletteRunning() const {
    // The scheduler is asked as well, because a non-zero id alone does not prove the routine is
    // still alive.
    return _unlockRoutine != 0 && engine::Scheduler::current().is_running(_unlockRoutine);
}

bool ScreenShopHoseSkin::IsShopTabOpen() const {
    auto* group = _shopSkinCanvasGroup.get();
    return group && group->game_object().active_self();
}

bool ScreenShopHoseSkin::IsInputBlocked() const {
    auto* group = _blockCanvasGroup.get();
    return group && group->blocks_raycasts();
}

bool ScreenShopHoseSkin::AreFireworksShown() const {
    return std::any_of(_winObjects.begin(), _winObjects.end(),
                       [](const auto& object) { return object && object->active_self(); });
}

} // namespace Common::BaseLogic::Skins
