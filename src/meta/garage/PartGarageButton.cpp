/*
 * Works out which of five states a model slot is in from two ownership checks, a video flag and a
 * price, then dresses the slot and wires its tap to match. InitActions has to come first, then
 * Init, which stores the model's data and ends in UpdateData. UpdateData alone picks the state and
 * the tap. Buy and Use pass the work on through the callbacks and come back through
 * OnUpdateButtons, because a change to one slot can alter the look of its neighbours.
 */
#include "meta/garage/PartGarageButton.h"

#include "core/GameSound.h"
#include "core/utilities/StringParser.h"
#include "engine/object/GameObject.h"

namespace Common::BaseLogic::MetaGarage {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

// The face's tint by state: in use stands out green, the rest keep the card's light face.
glm::vec4 FaceColor(PartGarageButton::State state) {
    return state == PartGarageButton::State::InUse ? glm::vec4(0.86f, 0.97f, 0.82f, 1.0f) : glm::vec4(0.93f, 0.96f, 1.0f, 1.0f);
}

} // namespace

// Needs the check functions of InitActions in place: the closing UpdateData asks them at once, and
// an unset check counts as "not bought". It may run again for another stage, since every stored
// value is overwritten.
void PartGarageButton::Init(int indexStage, int indexModel, const StageModelData& data) {
    _indexStage = indexStage;
    _indexModel = indexModel;
    _costUpgrade = data.CostUpgrade();
    _isAds = data.IsAds();
    _icon.Show(*this, _iconImage.get(), data.ModelSprite());
    UpdateData();
}

void PartGarageButton::InitActions(UpgradeAction onUpgradeStage, UseAction onUseAction, CheckFunc onCheckUnlockFunc,
                                   CheckFunc onCheckUseFunc, Action onUpdateButtons) {
    OnUpgradeStageAction = std::move(onUpgradeStage);
    OnUseAction = std::move(onUseAction);
    OnCheckUnlockFunc = std::move(onCheckUnlockFunc);
    OnCheckUseFunc = std::move(onCheckUseFunc);
    OnUpdateButtons = std::move(onUpdateButtons);
}

void PartGarageButton::UpdateData() {
    auto* button = _upgradeButton.get();
    // The old tap is dropped first because InUse sets no new one; without this a slot that has
    // just come into use would keep its earlier action.
    if (button) button->on_click.clear();
    const bool bought = OnCheckUnlockFunc && OnCheckUnlockFunc(_indexStage, _indexModel);
    const bool used = bought && OnCheckUseFunc && OnCheckUseFunc(_indexStage, _indexModel);
    // The order of the tests decides. Bought beats both ways of paying, and video beats the price:
    // an unbought model with the video flag and a cost of 500 becomes Video, without the flag
    // Money, and with a cost of 0 and no flag Free.
    if (used) {
        _state = State::InUse;
    } else if (bought) {
        _state = State::Bought;
    } else if (_isAds) {
        _state = State::Video;
    } else if (_costUpgrade > 0) {
        _state = State::Money;
    } else {
        _state = State::Free;
    }
    SetShown(_moneyButtonTransform, _state == State::Money);
    SetShown(_adsButtonTransform, _state == State::Video);
    SetShown(_freeTransform, _state == State::Free);
    if (auto* use = _useImage.get()) use->game_object().set_active(_state == State::InUse);
    if (auto* cost = _costUpgradeText.get(); cost && _state == State::Money) cost->set_text(Utilities::StringParser::GetShortMoney(_costUpgrade));
    if (auto* face = _faceImage.get()) face->set_color(FaceColor(_state));
    if (!button) return;
    engine::Ref<PartGarageButton> self(this);
    switch (_state) {
    case State::InUse: break;
    case State::Bought:
    case State::Free:
        button->on_click.set([self] {
            if (self) self->Use();
        });
        break;
    case State::Video:
    case State::Money:
        button->on_click.set([self] {
            if (self) self->Buy();
        });
        break;
    }
}

void PartGarageButton::Buy() {
    if (!OnUpgradeStageAction) {
        Play(_buttonClickAudioClip);
        return;
    }
    // Each callback tests this Ref before touching the slot, as the answer can arrive after the
    // tap has ended. Only success refreshes; a failed or skipped purchase leaves the states as
    // they were.
    engine::Ref<PartGarageButton> self(this);
    OnUpgradeStageAction(_indexStage, _indexModel,
        [self] {
            if (!self) return;
            if (self->OnUpdateButtons) self->OnUpdateButtons();
            self->Play(self->_upgradeSuccessAudioClip);
        },
        [self] {
            if (self) self->Play(self->_upgradeFailAudioClip);
        },
        [self] {
            if (self) self->Play(self->_upgradeFailAudioClip);
        });
}

void PartGarageButton::Use() {
    Play(_buttonClickAudioClip);
    // The switch goes before the refresh, because UpdateData reads the result back through
    // OnCheckUseFunc.
    if (OnUseAction) OnUseAction(_indexStage, _indexModel);
    if (OnUpdateButtons) OnUpdateButtons();
}

void PartGarageButton::Play(const std::string& clip) const {
    if (!clip.empty()) GameSound::PlaySound(clip);
}

void PartGarageButton::on_destroy() { _icon.Release(); }

} // namespace Common::BaseLogic::MetaGarage
