#pragma once
// ScreenTutor: the tutorial screen. It shows one tip at a time over the game (TutorTip) and
// reports how the player closed it. The garage and car games make it by its address, "ScreenTutor"
// (RegisterTutorTemplates), call Init once, and for each tip: hide their other screens, show the
// tip, then show this screen through the screen manager:
//
//     auto* tutor = co_await GUIController::Instance().CreateScreen<ScreenTutor>("ScreenTutor");
//     tutor->Init();
//     ...
//     gui.HideAll();
//     tutor->ShowTipThen(*tip, carScreenPoint, [this] { CompleteAndLoadTheCarGame(); });
//     gui.ShowScreen(tutor, false);
//
// How a tip closes follows its flags: with a mask target and isNeedActionOnClick, only a tap in
// the hole; otherwise a dialog closes by its button; otherwise a tap anywhere (the hole too). A
// tap within _timeToShow seconds of the tip's showing does nothing. While a tip that asked for a
// pause shows, the game's time scale is 0 (set only when it was 1; hiding sets it back to 1 when
// it is 0); the tip's effects and the wait before taps count run in real time, so a paused tip
// still plays and closes.
//
// The step after a tip: ShowTipThen (or SetNextStepAction, after ShowTip) hands it over, and it
// runs exactly once, after the tip has closed, whichever way it closed: the hole, the dialog
// button, the rest of the screen, or TryHideTip(..., true). The callbacks of ShowTip keep their
// own rules: onClickAction runs when the hole or the dialog button closes the tip (and for a
// forced close), onEndShowAction whenever a tap or a forced close closes it. Each tip closes
// once: taps that come while it hides are let go. A tip shown while another one shows (or still
// plays its hide) takes its place: the earlier tip's effects end, its pause is let go, and its
// next step is dropped (logged). HideTip, and hiding this screen while a tip shows, end the tip
// without any of its callbacks. The back key does nothing while a tip shows; between tips it
// passes over this screen to the one below.
//
// The delayed call and the effects belong to this screen's object and end with it.

#include "engine/async/Scheduler.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenTexts.h"
#include "game/tutorial/TutorTip.h"
#include "game/tutorial/TutorTipData.h"
#include "gui/GUIScreen.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Game::Tutorial {

inline constexpr std::string_view kScreenTutorAddress = "ScreenTutor";

class ScreenTutor : public UI::GUIScreen {
public:
    // [SECTION] set in the screen's layout
    float _timeToShow = 0.5f;                                       // real seconds before a tap may close a tip
    engine::Ref<engine::GameObject> _tutorImageRectTransform; // the mask target over a world object
    engine::Ref<TutorTip> _currentTip;
    TextLookup _texts;                                              // empty: the shared localization source

    // [SECTION] the tip being shown
    std::function<void()> OnEndShowAction;
    std::function<void()> OnClickAction;

    void Init();

    // The tip with this screen's own target as its mask target, placed at `position`: screen
    // pixels from the bottom-left corner (a world object's screen point, as the scene camera's
    // world_to_screen gives it; z is not used).
    void ShowTip(const TutorTipData& data, const glm::vec3& position, std::function<void()> onClickAction,
                 std::function<void()> onEndShowAction);
    // The tip with the data's own mask target (none: the whole screen dark).
    void ShowTip(const TutorTipData& data, std::function<void()> onClickAction, std::function<void()> onEndShowAction);
    // The same with the next step instead of the callbacks: it runs once, however the tip closes.
    void ShowTipThen(const TutorTipData& data, const glm::vec3& position, std::function<void()> nextStep);
    void ShowTipThen(const TutorTipData& data, std::function<void()> nextStep);
    // Hands over the step after the tip being shown (replacing one handed over before). Without
    // a tip showing it runs at once.
    void SetNextStepAction(std::function<void()> nextStep);

    // Builds and shows a tip from its parts; the tip counts taps at once (ShowTip first waits
    // _timeToShow).
    void ShowMessage(std::string_view message, TipType tipType, AnchorTipType anchorType,
                     ArrowDirectionType arrowDirection, engine::GameObject* maskTarget, bool isNeedActionOnClick,
                     bool isNeedPause, const glm::vec2& anchoredPosition, const glm::vec3& fingerMove,
                     float fingerZAngle, bool isNeedFinger);

    // Closes the tip when it may: not forced, only once taps count (then HideTip, onClickAction,
    // OnEndShowAction, the next step); forced, at once (onClickAction, OnEndShowAction, HideTip
    // unless one of them showed another tip, the next step). Nothing when no tip shows.
    void TryHideTip(std::function<void()> onClickAction, bool forceHide);
    // Ends the tip without its callbacks: it hides, the time scale goes from 0 back to 1.
    void HideTip();
    // Time scale 0 when it is 1 / time scale 0.
    void SetPause();
    void Paused();

    // [SECTION] state
    // A tip shows and has not closed yet.
    [[nodiscard]] bool IsTipOpen() const { return _tipOpen; }
    // Taps may close the tip.
    [[nodiscard]] bool IsCanHide() const { return _isCanHide; }
    // How many tips were shown; a tip's number stays while it shows.
    [[nodiscard]] std::uint64_t TipSerial() const { return _tipSerial; }

    void OnHide() override;

protected:
    void on_destroy() override;

private:
    void StartTip(const TutorTipData& data, engine::GameObject* maskTarget, std::function<void()> onClickAction,
                  std::function<void()> onEndShowAction);
    void EndEarlierTip();
    void EndTip();
    std::string TextOf(std::string_view message) const;
    void PlaceTutorImage(const glm::vec3& position);

    bool _isCanHide = false;
    bool _tipOpen = false;
    bool _hiding = false;        // the hide effects play
    bool _pauseHeld = false;     // this screen set the time scale to 0 for the tip showing
    std::uint64_t _tipSerial = 0;
    std::uint64_t _canHideCall = 0;
    engine::RoutineId _hideRoutine = 0;
    std::function<void()> _nextStepAction;
};

} // namespace Common::BaseLogic::Game::Tutorial
