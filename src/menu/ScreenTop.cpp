#include "menu/ScreenTop.h"

#include "core/GameSound.h"

namespace Common::BaseLogic::UI {

void ScreenTop::Init(const TopBarMoneyLabel::AddMoneyListenerFunc& onAddMoneyListenerFunc,
                     TopBarMoneyLabel::RemoveMoneyListenerAction onRemoveMoneyListenerAction) {
    _moneyViewer.Init(onAddMoneyListenerFunc, std::move(onRemoveMoneyListenerAction));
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
