/*
 * Connects three menu buttons to callbacks that the owner hands in. The click handlers are bound
 * on waking but look up their callback only when pressed, so Init may run before or after that. A
 * press whose callback is empty does no more than sound the click.
 */
#include "menu/ScreenMenu.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/services/Application.h"

namespace Common::BaseLogic::UI {

void ScreenMenu::awake() {
    if (auto* b = _startButton.get()) b->on_click.set([this] { OnStartGame(); });
    if (auto* b = _shopButton.get()) b->on_click.set([this] { OnShowShop(); });
    if (auto* b = _metaGarageButton.get()) b->on_click.set([this] { OnMetaGarage(); });
}

void ScreenMenu::Init(bool isActivateGarage, std::function<void()> onStartGameAction,
                      std::function<void()> onShowShopAction, std::function<void()> onStartGarageMetaAction) {
    // All three actions are replaced together, so a repeated Init that passes an empty function
    // turns that button's action off.
    OnStartGameAction = std::move(onStartGameAction);
    OnShowShopAction = std::move(onShowShopAction);
    OnStartGarageMetaAction = std::move(onStartGarageMetaAction);
    if (auto* b = _metaGarageButton.get()) b->game_object().set_active(isActivateGarage);
}

void ScreenMenu::BackButton() { engine::Application::quit(); }

void ScreenMenu::PlayClick() const {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
}

void ScreenMenu::OnStartGame() {
    PlayClick();
    if (OnStartGameAction) OnStartGameAction();
}

void ScreenMenu::OnShowShop() {
    PlayClick();
    if (OnShowShopAction) OnShowShopAction();
}

void ScreenMenu::OnMetaGarage() {
    PlayClick();
    if (OnStartGarageMetaAction) OnStartGarageMetaAction();
}

} // namespace Common::BaseLogic::UI
