/*
 * Turns one entry of a category's offer into what a slot shows and what a tap on it does. Init and
 * every refresh end in UpdateData, which stores Decide's answer in _state; Tap acts on that stored
 * state and does not ask the rules again, so a refresh has to follow any change of ownership or
 * use. Buy and Use hand the work to the callbacks and then refresh. Icon loads run beside this,
 * and _serial tells a finished load whether its entry is still the slot's.
 */
#include "meta/car/PartUpgradeButton.h"

#include "core/GameSound.h"
#include "core/utilities/StringParser.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Common::BaseLogic::MetaCar {

namespace {

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->set_active(on);
}

} // namespace

void PartUpgradeButton::awake() {
    if (auto* button = _upgradeButton.get()) button->on_click.set([this] { Tap(); });
}

void PartUpgradeButton::on_destroy() { ReleaseIcons(); }

void PartUpgradeButton::InitActions(UpgradeStageAction onUpgradeStage, UseAction onUseAction, CheckUnlockFunc onCheckUnlockFunc,
                                    CheckUseFunc onCheckUseFunc, Action onUpdateButtons,
                                    CheckCategoryFunc onCheckCategoryUnlockFunc) {
    // Only stores the rules: badges and tap stay as they are until the next Init or UpdateData.
    OnUpgradeStageAction = std::move(onUpgradeStage);
    OnUseAction = std::move(onUseAction);
    OnCheckUnlockFunc = std::move(onCheckUnlockFunc);
    OnCheckUseFunc = std::move(onCheckUseFunc);
    OnUpdateButtons = std::move(onUpdateButtons);
    OnCheckCategoryUnlockFunc = std::move(onCheckCategoryUnlockFunc);
}

void PartUpgradeButton::Init(TypeCarEnum typeCar, std::optional<UpgradeCarData> upgradeCarData) {
    // Compared before the members are overwritten, since it needs the old entry. When car and both
    // addresses match, the pictures and any running loads are kept, so filling the slot again with
    // the same part does not hide its icon.
    const bool sameIcons = _upgradeCarData && upgradeCarData && _typeCar == typeCar &&
                           _upgradeCarData->ModelSprite() == upgradeCarData->ModelSprite() &&
                           _upgradeCarData->ModelBigSprite() == upgradeCarData->ModelBigSprite();
    _typeCar = typeCar;
    _upgradeCarData = std::move(upgradeCarData);
    game_object().set_active(_upgradeCarData.has_value());
    if (!sameIcons) {
        // Raised before the new loads start, so they carry the new number. Loads of the old entry
        // then leave without touching _iconsPending, which is why the count can restart at 0 here.
        ++_serial;
        ReleaseIcons();
        _iconsPending = 0;
        if (_upgradeCarData) {
            LoadIcon(_upgradeCarData->ModelSprite(), _iconImage, _iconHandle);
            LoadIcon(_upgradeCarData->ModelBigSprite(), _iconBigImage, _iconBigHandle);
        }
    }
    // Needed even when the icons are kept: the price or the rules' answers can differ under the
    // same pictures.
    UpdateData();
}

void PartUpgradeButton::LoadIcon(const std::string& address, engine::Ref<engine::ui::Image> image,
                                 engine::AssetHandle<CarIcon>& handle) {
    if (!image) return;
    // Hidden until its picture is there; an entry without an icon keeps it hidden.
    image->game_object().set_active(false);
    if (address.empty()) return;
    handle = engine::Engine::current().assets().load_asset_async<CarIcon>(address);
    // Counted before the routine starts, because ShowIcon takes it down again; a load that is
    // already finished must find it raised.
    ++_iconsPending;
    engine::start_routine(this, ShowIcon(handle, image, _serial));
}

engine::Routine PartUpgradeButton::ShowIcon(engine::AssetHandle<CarIcon> handle, engine::Ref<engine::ui::Image> image,
                                            std::uint64_t serial) {
    // The slot can be destroyed during the wait, so self is tested first and only then is _serial,
    // a member, read.
    engine::Ref<PartUpgradeButton> self(this);
    std::shared_ptr<const CarIcon> icon = co_await handle;
    if (!self || serial != _serial) co_return;
    // Lowered before the result is looked at, so a failed load counts as finished too. With two
    // icons the count goes 2, 1, 0, and IconsReady turns true even if one has no picture.
    --_iconsPending;
    // A failed load has been logged; the slot goes on without its picture.
    if (!icon || !image) co_return;
    image->set_sprite(icon->Sprite());
    image->game_object().set_active(true);
}

void PartUpgradeButton::ReleaseIcons() {
    if (_iconHandle.is_valid()) _iconHandle.release();
    if (_iconBigHandle.is_valid()) _iconBigHandle.release();
}

PartUpgradeButton::SlotState PartUpgradeButton::Decide() {
    if (!_upgradeCarData) return SlotState::Off;
    const UpgradeCarData& entry = *_upgradeCarData;
    const TypeCategoryUpgradeCarEnum category = entry.TypeCategoryUpgradeCar();
    const TypeUpgradeCarEnum upgrade = entry.TypeUpgradeCar();
    // The order of the checks decides. A closed category hides everything else, even a bought
    // part. Next comes ownership, so a part bought by video is Owned and not ForVideo. Video goes
    // before price: an unbought entry with IsAds and a cost of 500 is ForVideo. An unbought part
    // with a price stays ForMoney even if it is in use.
    if (OnCheckCategoryUnlockFunc && !OnCheckCategoryUnlockFunc(category)) return SlotState::Locked;
    const bool inUse = OnCheckUseFunc && OnCheckUseFunc(_typeCar, category, upgrade);
    // Without its callback a check answers no, so a slot with no rules shows its entry as unbought
    // and not in use.
    const bool bought = OnCheckUnlockFunc && OnCheckUnlockFunc(_typeCar, upgrade);
    if (bought) return inUse ? SlotState::InUse : SlotState::Owned;
    if (entry.IsAds()) return SlotState::ForVideo;
    if (entry.CostUpgrade() > 0) return SlotState::ForMoney;
    return inUse ? SlotState::FreeInUse : SlotState::Free;
}

void PartUpgradeButton::UpdateData() {
    _state = Decide();
    const bool inUse = _state == SlotState::InUse || _state == SlotState::FreeInUse;
    SetActive(_moneyButtonTransform.get(), _state == SlotState::ForMoney);
    SetActive(_adsButtonTransform.get(), _state == SlotState::ForVideo);
    if (auto* mark = _useImage.get()) mark->game_object().set_active(inUse);
    SetActive(_lockTransform.get(), _state == SlotState::Locked);
    if (auto* text = _costUpgradeText.get(); text && _upgradeCarData) {
        text->set_text(Utilities::StringParser::GetShortMoney(_upgradeCarData->CostUpgrade()));
    }
    if (auto* face = _faceImage.get()) face->set_color(inUse ? _faceInUseColor : _faceColor);
    // Only a slot whose tap does something takes one.
    const bool tappable = _state == SlotState::Owned || _state == SlotState::ForVideo || _state == SlotState::ForMoney ||
                          _state == SlotState::Free;
    if (auto* button = _upgradeButton.get()) button->set_interactable(tappable);
}

// The state is checked again here because Tap is public and can be called without the button,
// whose interactable flag would otherwise block it.
void PartUpgradeButton::Tap() {
    switch (_state) {
    case SlotState::Owned:
    case SlotState::Free:
        Use();
        break;
    case SlotState::ForVideo:
    case SlotState::ForMoney:
        Buy();
        break;
    default:
        break;
    }
}

void PartUpgradeButton::Buy() {
    // With no entry or no purchase callback, the tap gives the click sound and nothing else. A
    // real purchase plays no click, only the clip of its outcome.
    if (!_upgradeCarData || !OnUpgradeStageAction) {
        Play(_buttonClickAudioClip);
        return;
    }
    const UpgradeCarData entry = *_upgradeCarData;
    engine::Ref<PartUpgradeButton> self(this);
    // The outcome may come frames later (a video); the slot may be gone or hold another entry by then.
    auto fail = [self] {
        if (self) self->Play(self->_upgradeFailAudioClip);
    };
    OnUpgradeStageAction(
        _typeCar, entry.TypeCategoryUpgradeCar(), entry.TypeUpgradeCar(),
        [self] {
            if (!self) return;
            // Refreshed through the screen because a purchase can change what other slots show;
            // without that callback only this slot is brought up to date.
            if (self->OnUpdateButtons) {
                self->OnUpdateButtons();
            } else {
                self->UpdateData();
            }
            self->Play(self->_upgradeSuccessAudioClip);
        },
        fail, fail);
}

void PartUpgradeButton::Use() {
    Play(_buttonClickAudioClip);
    if (!_upgradeCarData) return;
    if (OnUseAction) OnUseAction(_typeCar, _upgradeCarData->TypeCategoryUpgradeCar(), _upgradeCarData->TypeUpgradeCar());
    // The refresh comes after OnUseAction so that the use check already answers for the new part.
    // The slot that loses its mark is another one, which only the screen's refresh reaches.
    if (OnUpdateButtons) {
        OnUpdateButtons();
    } else {
        UpdateData();
    }
}

void PartUpgradeButton::Play(const std::string& clip) const {
    if (!clip.empty()) GameSound::PlaySound(clip);
}

const char* PartUpgradeButton::StateName(SlotState state) {
    // There is no default case, so a compiler can warn when a new state has no name here; the "?"
    // below answers values outside the enum.
    switch (state) {
    case SlotState::Off: return "Off";
    case SlotState::InUse: return "InUse";
    case SlotState::Owned: return "Owned";
    case SlotState::ForVideo: return "ForVideo";
    case SlotState::ForMoney: return "ForMoney";
    case SlotState::FreeInUse: return "FreeInUse";
    case SlotState::Free: return "Free";
    case SlotState::Locked: return "Locked";
    }
    return "?";
}

} // namespace Common::BaseLogic::MetaCar
