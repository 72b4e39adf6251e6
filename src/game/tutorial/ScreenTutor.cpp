#include "game/tutorial/ScreenTutor.h"

#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"

namespace Common::BaseLogic::Game::Tutorial {

namespace {

engine::Time& Clock() { return engine::Engine::current().time(); }

} // namespace

// [SECTION] showing a tip

void ScreenTutor::Init() {
    if (auto* tip = _currentTip.get()) {
        tip->Init();
        tip->game_object().set_active(false);
    }
}

std::string ScreenTutor::TextOf(std::string_view message) const {
    if (message.empty()) return {};
    return OrSharedTexts(_texts)(message);
}

void ScreenTutor::PlaceTutorImage(const glm::vec3& position) {
    auto* image = engine::ui::rect_of(_tutorImageRectTransform.get());
    auto* parent = image ? image->parent() : nullptr;
    MaskControl::ScreenPlace place;
    if (!parent || !MaskControl::PlaceOnScreen(*parent, place) || place.canvas_scale <= 0.0f) return;
    image->set_anchors({0, 0}, {0, 0});
    image->set_pivot({0.5f, 0.5f});
    image->set_anchored_position((glm::vec2(position) - place.rect.min) / place.canvas_scale);
}

void ScreenTutor::ShowTip(const TutorTipData& data, const glm::vec3& position, std::function<void()> onClickAction,
                          std::function<void()> onEndShowAction) {
    PlaceTutorImage(position);
    StartTip(data, _tutorImageRectTransform.get(), std::move(onClickAction), std::move(onEndShowAction));
}

void ScreenTutor::ShowTip(const TutorTipData& data, std::function<void()> onClickAction,
                          std::function<void()> onEndShowAction) {
    StartTip(data, data._maskTargetRectTransform.get(), std::move(onClickAction), std::move(onEndShowAction));
}

void ScreenTutor::ShowTipThen(const TutorTipData& data, const glm::vec3& position, std::function<void()> nextStep) {
    ShowTip(data, position, nullptr, nullptr);
    SetNextStepAction(std::move(nextStep));
}

void ScreenTutor::ShowTipThen(const TutorTipData& data, std::function<void()> nextStep) {
    ShowTip(data, nullptr, nullptr);
    SetNextStepAction(std::move(nextStep));
}

void ScreenTutor::SetNextStepAction(std::function<void()> nextStep) {
    if (!_tipOpen) {
        // Nothing left to wait for: the game goes on now rather than never.
        if (nextStep) nextStep();
        return;
    }
    _nextStepAction = std::move(nextStep);
}

// Taps count _timeToShow real seconds after the tip came up, also while the game's time stands
// still for it.
void ScreenTutor::StartTip(const TutorTipData& data, engine::GameObject* maskTarget,
                           std::function<void()> onClickAction, std::function<void()> onEndShowAction) {
    OnClickAction = std::move(onClickAction);
    OnEndShowAction = std::move(onEndShowAction);
    ShowMessage(data._message, data._tipType, data._anchorType, data._arrowDirection, maskTarget,
                data._isNeedActionOnClick, data._isNeedPause, data._anchoredPosition, data._fingerMove,
                data._fingerZAngle, data._isNeedFinger);
    _isCanHide = false;
    const std::uint64_t serial = _tipSerial;
    engine::Ref<ScreenTutor> self(this);
    _canHideCall = engine::Scheduler::current().delayed_call(
        this, _timeToShow,
        [self, serial] {
            if (self && self->_tipSerial == serial) self->_isCanHide = true;
        },
        true);
}

void ScreenTutor::EndEarlierTip() {
    auto& scheduler = engine::Scheduler::current();
    if (_canHideCall != 0) {
        scheduler.cancel_delayed(_canHideCall);
        _canHideCall = 0;
    }
    if (_hideRoutine != 0) {
        scheduler.stop(_hideRoutine);
        _hideRoutine = 0;
    }
    _hiding = false;
    if (_tipOpen && _nextStepAction) {
        engine::Log::warning("ScreenTutor: a tip was shown over one that had not closed; the earlier tip's next step "
                             "is dropped. Show the next tip from the earlier one's next step instead.");
    }
    _nextStepAction = nullptr;
    if (_pauseHeld) {
        // The earlier tip's pause goes with it; the new tip asks for its own.
        _pauseHeld = false;
        if (Clock().time_scale() == 0.0f) Clock().set_time_scale(1.0f);
    }
    _tipOpen = false;
}

void ScreenTutor::ShowMessage(std::string_view message, TipType tipType, AnchorTipType anchorType,
                              ArrowDirectionType arrowDirection, engine::GameObject* maskTarget,
                              bool isNeedActionOnClick, bool isNeedPause, const glm::vec2& anchoredPosition,
                              const glm::vec3& fingerMove, float fingerZAngle, bool isNeedFinger) {
    EndEarlierTip();
    ++_tipSerial;
    _tipOpen = true;
    _isCanHide = true;
    // While a tip shows, the back key stops here (it does nothing); between tips it goes on to
    // the screen below.
    ignoreLastScreen = false;
    TutorTip* tip = _currentTip.get();
    if (!tip) {
        // Nothing to show and nothing to tap: the game goes on at once rather than wait for ever.
        engine::Log::error("ScreenTutor: the screen has no tip element (_currentTip), so the tip closes at once. Is the "
                           "screen made from its template \"ScreenTutor\"?");
        TryHideTip(OnClickAction, true);
        return;
    }
    tip->Init();
    if (isNeedPause && Clock().time_scale() == 1.0f) SetPause();
    tip->SetTipType(tipType);
    tip->SetMessageText(TextOf(message));
    tip->SetAnchor(anchorType);
    tip->SetAnchoredPosition(anchoredPosition);
    tip->SetArrow(arrowDirection);
    tip->SetMask(maskTarget);
    if (maskTarget) {
        tip->SetFinger(*maskTarget, fingerMove, fingerZAngle, isNeedFinger);
    } else {
        tip->SetFinger(isNeedFinger);
        if (isNeedFinger) tip->SetFinger(fingerMove, fingerZAngle);
    }

    // Only the ways this tip closes are wired; what an earlier tip wired is dropped first.
    tip->SetOnClickInMaskAction(nullptr);
    tip->SetOnEndShowClickAction(nullptr);
    tip->SetOnClickButtonAction(nullptr);
    engine::Ref<ScreenTutor> self(this);
    auto closeWithClick = [self] {
        if (self) self->TryHideTip(self->OnClickAction, false);
    };
    auto closeWithoutClick = [self] {
        if (self) self->TryHideTip(nullptr, false);
    };
    if (maskTarget && isNeedActionOnClick) {
        tip->SetOnClickInMaskAction(closeWithClick);
        const engine::ui::Rect hole = tip->Control().HoleRect();
        if (!tip->Control().HasHole() || hole.empty()) {
            // A hole nobody can tap would hold the player for ever.
            engine::Log::warning("ScreenTutor: the tip's mask target has no place on screen; a tap anywhere closes "
                                 "the tip instead.");
            tip->SetOnEndShowClickAction(closeWithClick);
        }
    } else if (tipType == TipType::Dialog) {
        engine::Ref<TutorTip> tipRef(tip);
        tip->SetOnClickButtonAction([self, tipRef] {
            if (tipRef) tipRef->PlayClick();
            if (self) self->TryHideTip(self->OnClickAction, false);
        });
    } else {
        tip->SetOnEndShowClickAction(closeWithoutClick);
        if (maskTarget) tip->SetOnClickInMaskAction(closeWithoutClick);
    }
    tip->game_object().set_active(true);
}

// [SECTION] closing

void ScreenTutor::TryHideTip(std::function<void()> onClickAction, bool forceHide) {
    if (!_tipOpen || (!forceHide && !_isCanHide)) return;
    // Closed from here on: a second tap, or a callback that closes again, finds nothing to close.
    _tipOpen = false;
    ignoreLastScreen = true;
    const std::uint64_t serial = _tipSerial;
    std::function<void()> next = std::move(_nextStepAction);
    _nextStepAction = nullptr;
    // Copied first: a callback may show the next tip, which brings callbacks of its own.
    std::function<void()> endShow = OnEndShowAction;
    engine::Ref<ScreenTutor> self(this);
    if (!forceHide) {
        HideTip();
        if (onClickAction) onClickAction();
        if (endShow) endShow();
    } else {
        if (onClickAction) onClickAction();
        if (endShow) endShow();
        // A callback that showed the next tip has already put the earlier one away.
        if (self && self->_tipSerial == serial) self->HideTip();
    }
    if (next) next();
}

void ScreenTutor::HideTip() {
    if (_tipOpen && _nextStepAction) {
        engine::Log::warning("ScreenTutor: HideTip ended a tip that had not closed; its next step is dropped.");
    }
    _tipOpen = false;
    ignoreLastScreen = true;
    _nextStepAction = nullptr;
    if (_canHideCall != 0) {
        engine::Scheduler::current().cancel_delayed(_canHideCall);
        _canHideCall = 0;
    }
    TutorTip* tip = _currentTip.get();
    if (tip && tip->game_object().active_self() && !_hiding) {
        tip->Hide();
        _hiding = true;
        engine::Ref<ScreenTutor> self(this);
        engine::Ref<TutorTip> tipRef(tip);
        // The tip plays its hide, then goes off; a tip shown meanwhile stops this routine.
        _hideRoutine = engine::Scheduler::current().start(this, [](engine::Ref<ScreenTutor> me,
                                                                   engine::Ref<TutorTip> t) -> engine::Routine {
            // Named: a capture with a destructor must not be a temporary of the co_await.
            std::function<bool()> hidden = [t] { return !t || t->IsHide(); };
            co_await engine::wait_until(hidden);
            if (!me) co_return;
            me->_hiding = false;
            me->_hideRoutine = 0;
            if (t) t->game_object().set_active(false);
        }(self, tipRef));
    }
    _pauseHeld = false;
    if (Clock().time_scale() == 0.0f) Clock().set_time_scale(1.0f);
}

void ScreenTutor::SetPause() {
    if (Clock().time_scale() != 1.0f) return;
    Clock().set_time_scale(0.0f);
    _pauseHeld = true;
}

void ScreenTutor::Paused() { Clock().set_time_scale(0.0f); }

void ScreenTutor::OnHide() {
    if (_tipOpen) HideTip();
}

void ScreenTutor::on_destroy() {
    GUIScreen::on_destroy();
    // Gone with the scene while its tip held the game: let the game go.
    if (_pauseHeld && engine::Engine::has_current() && Clock().time_scale() == 0.0f) Clock().set_time_scale(1.0f);
    _pauseHeld = false;
}

} // namespace Common::BaseLogic::Game::Tutorial
