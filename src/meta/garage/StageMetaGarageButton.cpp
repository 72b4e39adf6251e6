/*
 * Ties a stage button's look and its tap to one flag, _isLocked. Init stores both callbacks before
 * it runs UpdateData, which asks the unlock check and then sets the lock, the button and the
 * icon's tint. OnTap reads the same flag, which is true until Init has run, so an early tap does
 * nothing.
 */
#include "meta/garage/StageMetaGarageButton.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "localization/ZephTextSource.h"

namespace Common::BaseLogic::MetaGarage {

void StageMetaGarageButton::awake() {
    if (auto* button = _openButton.get()) button->on_click.set([this] { OnTap(); });
}

void StageMetaGarageButton::Init(int indexStage, const StageData& data, std::function<void(int)> onOpenAction,
                                 std::function<bool(int)> onCheckUnlockFunc) {
    _indexStage = indexStage;
    _icon.Show(*this, _iconImage.get(), data.StageSprite());
    if (auto* name = _nameText.get()) {
        name->set_text(_texts ? _texts(data.NameKey()) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(data.NameKey()));
    }
    OnOpenAction = std::move(onOpenAction);
    OnCheckUnlockFunc = std::move(onCheckUnlockFunc);
    UpdateData();
}

void StageMetaGarageButton::UpdateData() {
    // Without a check function the inner expression is false, so the stage counts as locked.
    _isLocked = !(OnCheckUnlockFunc && OnCheckUnlockFunc(_indexStage));
    if (auto* lock = _lockTransform.get()) lock->set_active(_isLocked);
    if (auto* button = _openButton.get()) button->set_interactable(!_isLocked);
    if (auto* icon = _iconImage.get()) icon->set_color(_isLocked ? glm::vec4(0.55f, 0.6f, 0.7f, 0.55f) : glm::vec4(1.0f));
}

void StageMetaGarageButton::OnTap() {
    if (_isLocked) return;
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
    if (OnOpenAction) OnOpenAction(_indexStage);
}

void StageMetaGarageButton::on_destroy() { _icon.Release(); }

} // namespace Common::BaseLogic::MetaGarage
