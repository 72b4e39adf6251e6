#pragma once
// ScreenMenu: the main menu of the wash game: a start button, a skin-shop button and a garage
// button. The wash game makes it from the address "ScreenMenu" and calls Init() once with its
// three actions; the garage button is shown only when the garage is open to the player.
//
// The buttons are laid out elsewhere (MenuTemplates builds the stock layout); when the screen's
// object wakes, each button's click listeners are replaced by the screen's own handler, which
// plays the click sound and then calls the action given to Init(), if any.

#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "gui/GUIScreen.h"

#include <functional>
#include <string>

namespace Common::BaseLogic::UI {

class ScreenMenu : public GUIScreen {
public:
    // [SECTION] set in the screen's layout
    engine::Ref<engine::ui::Button> _startButton;
    engine::Ref<engine::ui::Button> _shopButton;
    engine::Ref<engine::ui::Button> _metaGarageButton;
    std::string _buttonClickAudioClip; // empty: no click sound

    // [SECTION] set by Init
    std::function<void()> OnStartGameAction;
    std::function<void()> OnShowShopAction;
    std::function<void()> OnStartGarageMetaAction;

    // Stores the actions and shows the garage button only when isActivateGarage is true; a
    // hidden garage button cannot be pressed.
    void Init(bool isActivateGarage, std::function<void()> onStartGameAction, std::function<void()> onShowShopAction,
              std::function<void()> onStartGarageMetaAction);

    // The back key while the menu is on top: the game leaves the screen at once, without a
    // confirmation. A desktop has no home screen to go back to, so the application quits.
    void BackButton() override;

protected:
    void awake() override;

private:
    void OnStartGame();
    void OnShowShop();
    void OnMetaGarage();
    void PlayClick() const;
};

} // namespace Common::BaseLogic::UI
