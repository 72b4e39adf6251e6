#pragma once
// TutorTip: the tip element of the tutorial screen: the text bubble or the dialog, the arrows,
// the pointing finger and the mask with its hole. ScreenTutor drives it through the operations
// below, in this order for each tip: Init, SetTipType (which starts the appear effects),
// SetMessageText, SetAnchor, SetAnchoredPosition, SetArrow, SetFinger, SetMask, the three click
// setters; Hide when the tip closes.
//
// Every effect runs in real time (unscaled), so a tip plays while the game's time stands still:
// appearing, the bubble (or the dialog) scales from 0 to 1 and the mask fades in, 0.2 s each;
// hiding, the mask fades out in 0.19 s and the bubble (or dialog) scales to 0 in 0.2 s, after
// which IsHide() holds. Init ends whatever effect an earlier tip left running on these elements
// (a tip shown right after another one hid would otherwise be shrunk away by the earlier hide).
// The arrow bobs and the finger taps while they show, until the hide has played.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/MaskControl.h"
#include "game/tutorial/TipArrowControl.h"
#include "game/tutorial/TutorTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Game::Tutorial {

class TutorTip : public engine::Component {
public:
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideMaskSeconds = 0.19f;
    static constexpr float kHideSeconds = 0.2f;

    // [SECTION] set in the tip's layout
    engine::Ref<engine::GameObject> _tipRectTransform;  // the bubble
    engine::Ref<engine::GameObject> _arrowRectTransform; // where the arrows are: placed as the bubble
    engine::Ref<engine::GameObject> _panelDiaolog;      // the dialog's card, which scales
    engine::Ref<engine::ui::Text> _messageText;                // the bubble's text
    engine::Ref<engine::ui::Text> _dialogText;                 // the dialog's text
    engine::Ref<engine::ui::Image> _fingerImage;
    TipArrowControl _tipArrowControl;
    engine::Ref<engine::ui::CanvasGroup> _maskCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _pointersCanvasGroup; // the arrows and the finger: fade with the mask
    MaskControl _maskControl;
    engine::Ref<engine::ui::Image> _rimImage;                  // the glowing line round the hole; may be absent
    engine::Ref<engine::GameObject> _dialogPanel;              // switched on for a dialog
    engine::Ref<engine::ui::Button> _dialogButton;
    std::string _buttonClickAudioClip;                         // empty: no click sound

    std::function<void()> OnButtonClickAction;

    [[nodiscard]] MaskControl& Control() { return _maskControl; }
    [[nodiscard]] bool IsHide() const { return _isHide; }
    [[nodiscard]] TipType CurrentTipType() const { return curTipType; }

    // [SECTION] building a tip
    // Ends the effects left running, scales the bubble and the dialog to 0, the mask to alpha 0,
    // and marks the tip hidden until it shows.
    void Init();
    // Switches the bubble or the dialog on and starts its appear effects.
    void SetTipType(TipType type);
    // The bubble's effect: it scales to 1 and the mask fades in.
    void Show();
    // Writes the bubble's text (a bubble tip only) and switches the bubble off when it is empty;
    // a dialog tip shows it in the dialog.
    void SetMessageText(std::string_view text);
    void SetAnchor(AnchorTipType anchor);
    void SetAnchoredPosition(const glm::vec2& position);
    void SetArrow(ArrowDirectionType direction);
    // The finger on or off.
    void SetFinger(bool isNeedFinger);
    // The fingertip at `position` (canvas units from the screen's bottom-left corner), turned by
    // `zAngle` degrees.
    void SetFinger(const glm::vec3& position, float zAngle);
    // The fingertip at the target's pivot moved by `move`, turned by `zAngle` degrees; shown only
    // with `isNeedFinger`.
    void SetFinger(const engine::GameObject& target, const glm::vec3& move, float zAngle, bool isNeedFinger);
    // The hole over the target (or the whole screen dark without one).
    void SetMask(const engine::GameObject* target);
    void SetMask(const glm::vec3& position, const glm::vec2& size);
    // Each setter first drops what its button did before; an empty action leaves it doing nothing.
    void SetOnClickButtonAction(std::function<void()> action);
    void SetOnClickInMaskAction(std::function<void()> action);
    void SetOnEndShowClickAction(std::function<void()> action);
    // Plays the tip's click sound.
    void PlayClick() const;

    // [SECTION] closing
    // Starts the hide effects; IsHide() holds once they have played. The mask stops catching
    // touches at once, so the game under it takes the next one.
    void Hide();
    // Ends every effect of the tip where it is (the hide's completion included).
    void StopEffects();
    // Whether the mask catches touches (it does from Init until Hide).
    [[nodiscard]] bool BlocksTouches() const;

private:
    void StartArrowLoop();
    void StartRimPulse();
    void StopPointerLoops();
    void StartFingerLoop();
    void FadeMask(float to, float seconds);
    void PopUp(engine::GameObject* panel);

    TipType curTipType = TipType::OnlyText;
    bool _isHide = true;
};

} // namespace Common::BaseLogic::Game::Tutorial
