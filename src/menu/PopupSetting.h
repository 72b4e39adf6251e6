#pragma once
// PopupSetting: the settings popup, opened from the top bar in every game scene: switches for
// music, sound effects and vibration, a button that opens the privacy-policy page, a restore
// button kept hidden, and a close button. Made from the address "PopupSetting" by each scene's
// game object and pushed onto the screen stack as a popup (PushScreen(popup, true)).
//
// Each switch change is stored at once through the DataManager (music and sound as volume 1 or
// 0, whatever fractional volume was stored before). While the popup is open the game is paused:
// the state of the game is remembered when the popup goes from hidden to shown and given back
// when it goes from shown to hidden, so a repeated show while it is open keeps the first state
// and a hide of a popup that was never shown changes nothing. Any of the three switches may be
// missing from the layout.

#include "core/GameTypes.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "gui/GUIScreen.h"

#include <string>

namespace Common::BaseLogic::UI {

class PopupSetting : public GUIPopup {
public:
    // [SECTION] set in the popup's layout
    engine::Ref<engine::ui::Button> _closeButton;
    engine::Ref<engine::ui::Toggle> _musicToggle;     // optional
    engine::Ref<engine::ui::Toggle> _soundToggle;     // optional
    engine::Ref<engine::ui::Toggle> _vibrationToggle; // optional
    engine::Ref<engine::ui::Button> _restoreButton;   // hidden when the popup is made
    engine::Ref<engine::ui::Button> _privacyPolicy;
    std::string _privacyPolicyURL;     // the privacy-policy page (from the policy config)
    std::string _buttonClickAudioClip; // empty: no click sound

    // The back key closes the popup like its close button.
    void BackButton() override { Close(); }
    void OnShow() override;
    void OnHide() override;

    // The state the game had before the popup opened; valid while it is open.
    [[nodiscard]] StateGameEnum LastStateGame() const { return _lastStateGame; }
    [[nodiscard]] bool HoldsPause() const { return _holdsPause; }

protected:
    void awake() override;

private:
    void Close();
    void PrivacyPolicy();
    void Restore();
    void PlayClick() const;

    StateGameEnum _lastStateGame = StateGameEnum::Menu;
    // True from the show that remembered _lastStateGame until the hide that gave it back.
    bool _holdsPause = false;
};

} // namespace Common::BaseLogic::UI
