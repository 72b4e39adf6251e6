#include "menu/ScreenTop.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Common::BaseLogic::UI {

void ScreenTop::Init(const MoneyViewer::AddMoneyFunc& onAddMoneyListenerFunc,
                     MoneyViewer::RemoveMoneyAction onRemoveMoneyListenerAction,
                     const MoneyViewer::AddRewardFunc& onAddRewardMoneyListenerFunc,
                     MoneyViewer::RemoveRewardAction onRemoveRewardMoneyListenerAction) {
    _moneyViewer.Init(onAddMoneyListenerFunc, std::move(onRemoveMoneyListenerAction), onAddRewardMoneyListenerFunc,
                      std::move(onRemoveRewardMoneyListenerAction));
}

void ScreenTop::Init(std::function<void(engine::GameObject*)>& onShowMoneyEffectAction) {
    engine::Ref<ScreenTop> self(this);
    onShowMoneyEffectAction = [self](engine::GameObject* effect) {
        if (self) self->ShowAnimationMoney(effect);
    };
}

void ScreenTop::ShowAnimationMoney(engine::GameObject* effectFlyMoney) {
    auto* icon = _rewardImage.get();
    if (!effectFlyMoney || !icon) return;
    effectFlyMoney->transform().set_parent(&transform(), true);
    engine::tween::move(engine::tween::tweens(), effectFlyMoney->transform(), icon->transform().position(),
                        kFlyMoneySeconds);
}

void ScreenTop::InitSettings(std::function<void()> onOpenSettingsAction) {
    OnOpenSettingsAction = std::move(onOpenSettingsAction);
    if (auto* b = _settingButton.get()) b->on_click.set([this] { OnOpenSetting(); });
    ShowSetting();
}

void ScreenTop::ShowSetting() {
    if (auto* g = _settingButtonCanvasGroup.get()) g->show();
}

void ScreenTop::HideSetting() {
    if (auto* g = _settingButtonCanvasGroup.get()) g->hide();
}

void ScreenTop::OnOpenSetting() {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
    if (OnOpenSettingsAction) OnOpenSettingsAction();
}

void ScreenTop::update() { _moneyViewer.UpdateMoney(); }

void ScreenTop::on_destroy() {
    GUIScreen::on_destroy();
    _moneyViewer.OnDestroy();
}

} // namespace Common::BaseLogic::UI
