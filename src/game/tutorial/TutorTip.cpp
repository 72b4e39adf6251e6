/*
 * Plays the look of one tutorial tip by starting tweens and switching objects on and off. Setup
 * runs from Init through SetTipType, which starts the appearance and records curTipType;
 * SetMessageText and Hide later read that to pick the bubble or the dialog. Tweens fall in two
 * groups by target: the pop-up, fades and rim pulse belong to the tip itself, the arrow and finger
 * loops to their own rects. StopEffects therefore ends only the first group, and the pointers keep
 * moving through a hide until its completion calls StopPointerLoops.
 */
#include "game/tutorial/TutorTip.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Common::BaseLogic::Game::Tutorial {

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::tweens;
using engine::ui::RectTransform;

void SetActive(engine::GameObject* go, bool on) {
    if (go && go->active_self() != on) go->set_active(on);
}

void SetScale(engine::GameObject* go, float s) {
    if (go) go->transform().set_local_scale(glm::vec3(s, s, 1.0f));
}

// The way each arrow bobs: away from the bubble and back, in canvas units.
glm::vec2 Away(ArrowDirectionType direction) {
    switch (direction) {
    case ArrowDirectionType::Left: return {-1.0f, 0.0f};
    case ArrowDirectionType::Top: return {0.0f, 1.0f};
    case ArrowDirectionType::Bottom: return {0.0f, -1.0f};
    case ArrowDirectionType::Right: return {1.0f, 0.0f};
    }
    // Any other value gives no offset, so the tween's two ends coincide and the arrow stands
    // still.
    return {0.0f, 0.0f};
}

// An arrow of type Left resting at x = 100 swings to 78 and back; with 0.45 s each way, a full bob
// takes 0.9 s.
constexpr float kArrowBob = 22.0f;
constexpr float kArrowBobSeconds = 0.45f;
constexpr float kTapSeconds = 0.42f;

} // namespace

// [SECTION] building a tip

void TutorTip::StopEffects() { tweens().kill_target(this); }

void TutorTip::Init() {
    // Whatever an earlier tip left playing (its hide most of all) ends here, without completing:
    // its completion would mark this tip hidden or shrink it.
    StopEffects();
    SetScale(_tipRectTransform.get(), 0.0f);
    SetScale(_panelDiaolog.get(), 0.0f);
    if (auto* g = _maskCanvasGroup.get()) {
        g->set_alpha(0.0f);
        // Touches are caught from here on, while the mask is still fully transparent, so none
        // reach the game during the fade in.
        g->set_blocks_raycasts(true);
    }
    if (auto* g = _pointersCanvasGroup.get()) g->set_alpha(0.0f);
    _isHide = true;
}

void TutorTip::FadeMask(float to, float seconds) {
    engine::Ref<engine::ui::CanvasGroup> mask(_maskCanvasGroup.get());
    engine::Ref<engine::ui::CanvasGroup> pointers(_pointersCanvasGroup.get());
    tweens()
        .to([mask] { return mask ? mask->alpha() : 0.0f; },
            [mask, pointers](float a) {
                if (mask) mask->set_alpha(a);
                if (pointers) pointers->set_alpha(a);
            },
            to, seconds)
        .set_target(this)
        .set_life(*this)
        .set_real_time();
}

// The bubble or the dialog pops up from nothing while the mask fades in.
void TutorTip::PopUp(engine::GameObject* panel) {
    engine::Ref<engine::GameObject> ref(panel);
    // OutBack carries the scale a little past 1 before it settles. With a null panel SetScale does
    // nothing, but the mask still fades in.
    tweens()
        .from_to([ref](float s) { SetScale(ref.get(), s); }, 0.0f, 1.0f, kShowSeconds)
        .set_ease(Ease::OutBack)
        .set_target(this)
        .set_life(*this)
        .set_real_time();
    FadeMask(1.0f, kShowSeconds);
}

void TutorTip::Show() { PopUp(_tipRectTransform.get()); }

// Must run before SetMessageText, which chooses its text field by the type stored here. For a
// dialog two objects take part: _panelDiaolog is scaled, _dialogPanel is switched on.
void TutorTip::SetTipType(TipType type) {
    if (type == TipType::Dialog) {
        PopUp(_panelDiaolog.get());
        if (auto* t = _messageText.get()) SetActive(&t->game_object(), false);
        SetActive(_tipRectTransform.get(), false);
        SetActive(_dialogPanel.get(), true);
    } else {
        Show();
        if (auto* t = _messageText.get()) SetActive(&t->game_object(), true);
        // Also brings back a bubble that an earlier tip with empty text had switched off.
        SetActive(_tipRectTransform.get(), true);
        SetActive(_dialogPanel.get(), false);
    }
    curTipType = type;
    _isHide = false;
}

void TutorTip::SetMessageText(std::string_view text) {
    if (curTipType == TipType::OnlyText) {
        if (auto* t = _messageText.get()) t->set_text(text);
        // No words, no bubble: the mask, the arrow and the finger still show.
        if (text.empty()) SetActive(_tipRectTransform.get(), false);
    } else if (auto* t = _dialogText.get()) {
        t->set_text(text);
    }
}

void TutorTip::SetAnchor(AnchorTipType anchor) {
    const glm::vec2 at = AnchorPoint(anchor);
    for (RectTransform* rt : {engine::ui::rect_of(_tipRectTransform.get()), engine::ui::rect_of(_arrowRectTransform.get())}) {
        if (!rt) continue;
        // Equal anchors pin the rect to one point of its parent, and the same pivot lines up the
        // matching point of the rect: (0, 1) would put its top-left corner on the parent's.
        // SetAnchoredPosition then counts from there, and the arrows' rect gets the same values to
        // stay with the bubble.
        rt->set_anchors(at, at);
        rt->set_pivot(at);
    }
}

void TutorTip::SetAnchoredPosition(const glm::vec2& position) {
    for (RectTransform* rt : {engine::ui::rect_of(_tipRectTransform.get()), engine::ui::rect_of(_arrowRectTransform.get())}) {
        if (rt) rt->set_anchored_position(position);
    }
}

void TutorTip::SetArrow(ArrowDirectionType direction) {
    // The arrow has to be chosen first, because StartArrowLoop asks the control which one is
    // shown.
    _tipArrowControl.ShowArrowByType(direction);
    StartArrowLoop();
}

void TutorTip::SetFinger(bool isNeedFinger) {
    // Set before the loop starts: StartFingerLoop reads the active flag to decide whether to tap
    // at all.
    if (auto* f = _fingerImage.get()) SetActive(&f->game_object(), isNeedFinger);
    StartFingerLoop();
}

void TutorTip::SetFinger(const glm::vec3& position, float zAngle) {
    auto* f = _fingerImage.get();
    auto* rt = f ? engine::ui::rect_of(&f->game_object()) : nullptr;
    if (!rt) return;
    // Both anchors sit in the parent's bottom-left corner, so the position counts from there; its
    // z is dropped.
    rt->set_anchors({0, 0}, {0, 0});
    rt->set_anchored_position(glm::vec2(position));
    rt->set_local_euler_angles({0.0f, 0.0f, zAngle});
}

void TutorTip::SetFinger(const engine::GameObject& target, const glm::vec3& move, float zAngle, bool isNeedFinger) {
    SetFinger(isNeedFinger);
    if (!isNeedFinger) return;
    // Stays zero if either place can't be found or the scale isn't positive; the finger then lands
    // at `move` from the corner.
    glm::vec3 at(0.0f);
    MaskControl::ScreenPlace where, mine;
    auto* f = _fingerImage.get();
    auto* parent = f ? f->game_object().parent() : nullptr;
    if (parent && MaskControl::PlaceOnScreen(target.transform(), where) && MaskControl::PlaceOnScreen(parent->transform(), mine) &&
        mine.canvas_scale > 0.0f) {
        // Screen units become canvas units: a pivot at (640, 400), a parent corner at (40, 0) and
        // a scale of 2 give (300, 200).
        at = glm::vec3((where.pivot - mine.rect.min) / mine.canvas_scale, 0.0f);
    }
    SetFinger(at + move, zAngle);
}

void TutorTip::SetMask(const engine::GameObject* target) {
    glm::vec3 unused(0.0f);
    if (target) {
        _maskControl.SetMask(target->transform(), unused);
    } else {
        _maskControl.ClearMask();
    }
    // Comes after the mask is set or cleared, since the pulse starts only if there is a hole.
    StartRimPulse();
}

void TutorTip::SetMask(const glm::vec3& position, const glm::vec2& size) {
    _maskControl.SetMask(position, size);
    StartRimPulse();
}

// The rim round the hole glows brighter and softer while the tip shows; the tip's own effect, so
// Init and Hide end it.
void TutorTip::StartRimPulse() {
    auto* rim = _rimImage.get();
    if (!rim || !_maskControl.HasHole()) return;
    engine::Ref<engine::ui::Image> ref(rim);
    tweens()
        .from_to([ref](float a) { if (ref) ref->set_alpha(a); }, 1.0f, 0.45f, 0.6f)
        .set_ease(Ease::InOutSine)
        .set_loops(-1, LoopType::Yoyo)
        .set_target(this)
        .set_life(*this)
        .set_real_time();
}

void TutorTip::SetOnClickButtonAction(std::function<void()> action) {
    OnButtonClickAction = std::move(action);
    if (auto* b = _dialogButton.get()) {
        b->on_click.clear();
        // The action is looked up at click time, and tested because calling an empty std::function
        // throws.
        b->on_click.add([this] {
            if (OnButtonClickAction) OnButtonClickAction();
        });
    }
}

void TutorTip::SetOnClickInMaskAction(std::function<void()> action) { _maskControl.OnMaskClickAction = std::move(action); }

void TutorTip::SetOnEndShowClickAction(std::function<void()> action) {
    _maskControl.OnEndShowClickAction = std::move(action);
}

void TutorTip::PlayClick() const {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
}

// The arrow bobs away from the bubble and back, the finger taps: forever, in real time, while
// they show. Each starts again from its resting place for every tip.
void TutorTip::StartArrowLoop() {
    engine::tween::TweenManager& t = tweens();
    for (const TipArrow& a : _tipArrowControl.arrows) {
        if (auto* go = a.arrowGO.get()) t.kill_target(engine::ui::rect_of(go)); // back where it rests
    }
    engine::GameObject* arrow = _tipArrowControl.ShownArrow();
    for (const TipArrow& a : _tipArrowControl.arrows) {
        // With no arrow shown, `arrow` is null, entries that have an object don't match, and no
        // loop starts.
        auto* rt = a.arrowGO.get() == arrow ? engine::ui::rect_of(arrow) : nullptr;
        if (!rt) continue;
        // Read only after the kills above have put the arrows back. Taken in mid-swing, say 10
        // units out, it would become the new resting place and the arrow would creep away tip by
        // tip.
        const glm::vec2 base = rt->anchored_position();
        engine::Ref<engine::GameObject> ref(&rt->game_object());
        t.from_to([ref](glm::vec2 p) { if (auto* r = engine::ui::rect_of(ref.get())) r->set_anchored_position(p); }, base, base + Away(a.type) * kArrowBob,
                  kArrowBobSeconds)
            .set_ease(Ease::InOutSine)
            .set_loops(-1, LoopType::Yoyo)
            .set_target(rt)
            .set_life(rt->game_object())
            .set_real_time()
            .on_kill([ref, base] {
                if (auto* r = engine::ui::rect_of(ref.get())) r->set_anchored_position(base);
            });
        return;
    }
}

void TutorTip::StartFingerLoop() {
    auto* f = _fingerImage.get();
    auto* rt = f ? engine::ui::rect_of(&f->game_object()) : nullptr;
    if (!rt) return;
    engine::tween::TweenManager& t = tweens();
    // Killed before the active check, so switching the finger off also ends its tapping and
    // restores its scale to 1.
    t.kill_target(rt);
    if (!f->game_object().active_self()) return;
    engine::Ref<engine::GameObject> ref(&rt->game_object());
    t.from_to([ref](float s) { if (auto* r = engine::ui::rect_of(ref.get())) r->set_visual_scale(s); }, 1.0f, 0.84f, kTapSeconds)
        .set_ease(Ease::InOutSine)
        .set_loops(-1, LoopType::Yoyo)
        .set_target(rt)
        .set_life(rt->game_object())
        .set_real_time()
        .on_kill([ref] {
            if (auto* r = engine::ui::rect_of(ref.get())) r->set_visual_scale(1.0f);
        });
}

// [SECTION] closing

void TutorTip::Hide() {
    // Ends a pop-up or fade in still running, which would otherwise write the same scale and alpha
    // as the hide.
    StopEffects();
    // Touches go to the game again from this moment; the effects only play out the look.
    if (auto* g = _maskCanvasGroup.get()) g->set_blocks_raycasts(false);
    FadeMask(0.0f, kHideMaskSeconds);
    // The panel is picked now and held by the tween, so a later change of curTipType can't
    // redirect the shrinking.
    engine::Ref<engine::GameObject> panel(curTipType == TipType::Dialog ? _panelDiaolog.get() : _tipRectTransform.get());
    engine::Ref<TutorTip> self(this);
    // Shrinks from the present scale: a tip closed at 0.6 of its pop-up goes from 0.6 to 0.
    // _isHide turns true only on completion, so IsHide() stays false while this plays.
    tweens()
        .to([panel] { return panel ? panel->transform().local_scale().x : 0.0f; }, [panel](float s) { SetScale(panel.get(), s); },
            0.0f, kHideSeconds)
        .set_target(this)
        .set_life(*this)
        .set_real_time()
        .on_complete([self] {
            if (!self) return;
            self->_isHide = true;
            self->StopPointerLoops();
        });
}

// Killing a loop runs its on_kill, which returns the arrow to its resting place and the finger to
// scale 1, ready for the next tip.
void TutorTip::StopPointerLoops() {
    engine::tween::TweenManager& t = tweens();
    for (const TipArrow& a : _tipArrowControl.arrows) {
        if (auto* go = a.arrowGO.get()) t.kill_target(engine::ui::rect_of(go));
    }
    if (auto* f = _fingerImage.get()) t.kill_target(engine::ui::rect_of(&f->game_object()));
}

// Reads the flag on the mask's group, so it can already be false while IsHide() is still false
// during a hide. Without a group it is false.
bool TutorTip::BlocksTouches() const {
    const auto* g = _maskCanvasGroup.get();
    return g && g->blocks_raycasts();
}

} // namespace Common::BaseLogic::Game::Tutorial
