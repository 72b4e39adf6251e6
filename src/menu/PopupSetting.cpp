#include "menu/PopupSetting.h"

#include "core/GameManager.h"
#include "core/GameSound.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/OpenPage.h"
#include "persistence/DataManager.h"
#include "gui/GUIController.h"

namespace Common::BaseLogic::UI {

using Data::DataManager;

void PopupSetting::awake() {
    if (auto* b = _restoreButton.get()) b->game_object().set_active(false);
    if (auto* b = _privacyPolicy.get()) b->game_object().set_active(true);

    if (auto* b = _restoreButton.get()) b->on_click.set([this] { Restore(); });
    if (auto* b = _privacyPolicy.get()) b->on_click.set([this] { PrivacyPolicy(); });
    if (auto* b = _closeButton.get()) b->on_click.set([this] { Close(); });

    if (auto* t = _musicToggle.get()) {
        t->on_value_changed.add([](bool on) { DataManager::Instance().SetMusicValue(on ? 1.0f : 0.0f, true); });
    }
    if (auto* t = _soundToggle.get()) {
        t->on_value_changed.add([](bool on) { DataManager::Instance().SetSoundValue(on ? 1.0f : 0.0f, true); });
    }
    if (auto* t = _vibrationToggle.get()) {
        t->on_value_changed.add([](bool on) { DataManager::Instance().SetVibrationValue(on, true); });
    }
}

void PopupSetting::OnShow() {
    // OnShow comes a frame after Show(); a popup hidden in between stays closed.
    if (!IsShowed()) return;
    GUIPopup::OnShow();
    auto& data = DataManager::Instance();
    // A switch moved to the other position stores its value, as a player's change would.
    if (auto* t = _musicToggle.get()) t->set_is_on(data.MusicValue() > 0.0f);
    if (auto* t = _soundToggle.get()) t->set_is_on(data.SoundValue() > 0.0f);
    if (auto* t = _vibrationToggle.get()) t->set_is_on(data.Vibration());
    if (_holdsPause) return; // shown again while open: the first remembered state stands
    auto& game = GameManager::Instance();
    _lastStateGame = game.CurrentStateGame();
    _holdsPause = true;
    game.SetStateGame(StateGameEnum::Pause);
}

void PopupSetting::OnHide() {
    GUIPopup::OnHide();
    if (!_holdsPause) return; // never shown, or already given back
    _holdsPause = false;
    GameManager::Instance().SetStateGame(_lastStateGame);
}

void PopupSetting::PlayClick() const {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
}

void PopupSetting::Close() {
    PlayClick();
    GUIController::Instance().PopScreen();
}

void PopupSetting::PrivacyPolicy() {
    PlayClick();
    // The browser refuses (and logs) anything but an http or https page; when no browser shows
    // the page the player is given its address.
    engine::ui::open_page(_privacyPolicyURL);
}

void PopupSetting::Restore() { PlayClick(); }

} // namespace Common::BaseLogic::UI
