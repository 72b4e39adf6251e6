/*
 * Keeps a switch's value in on_ apart from the look in shown_. Clicks go through toggle() and
 * set_is_on(), which only store the value and notify; update() then calls sync() to ease shown_
 * towards it. The setters and awake() snap instead, so a newly attached part at once matches the
 * current value.
 */
#include "engine/ui/Toggle.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

void Toggle::set_is_on(bool on) {
    // Setting the same value stays silent, so a listener that writes the value back does not loop.
    if (on == on_) return;
    on_ = on;
    on_value_changed.invoke(on_);
}

void Toggle::set_is_on_without_notify(bool on) { on_ = on; }

void Toggle::set_graphic(Graphic* on_graphic) {
    on_graphic_ = Ref<Graphic>(on_graphic);
    sync(true);
}

void Toggle::set_off_graphic(Graphic* off_graphic) {
    off_graphic_ = Ref<Graphic>(off_graphic);
    sync(true);
}

void Toggle::set_knob(RectTransform* knob) {
    knob_ = Ref<GameObject>(knob ? &knob->game_object() : nullptr);
    sync(true);
}

void Toggle::set_track(Graphic* track, const glm::vec4& off_color, const glm::vec4& on_color) {
    track_ = Ref<Graphic>(track);
    track_off_ = off_color;
    track_on_ = on_color;
    sync(true);
}

void Toggle::on_pointer_click(const PointerEventData&) {
    if (!is_active_and_enabled() || !is_interactable()) return;
    toggle();
}

void Toggle::awake() {
    Selectable::awake();
    sync(true);
}

void Toggle::update() {
    Selectable::update();
    sync(false);
}

void Toggle::sync(bool snap) {
    const float want = on_ ? 1.0f : 0.0f;
    // Snapping also covers a zero duration, which would otherwise divide by zero below.
    if (snap || switch_duration <= 0.0f || !Engine::has_current()) {
        shown_ = want;
    } else if (shown_ != want) {
        // At 0.12 s a 1/60 s frame moves shown_ by about 0.14, so a full switch takes 8 frames.
        const float step = Engine::current().time().unscaled_delta_time() / switch_duration;
        shown_ = want > shown_ ? std::min(want, shown_ + step) : std::max(want, shown_ - step);
    }
    // Smooth start and stop of the knob.
    const float t = shown_ * shown_ * (3.0f - 2.0f * shown_);
    if (Graphic* g = on_graphic_.get()) g->set_alpha(t);
    if (Graphic* g = off_graphic_.get()) g->set_alpha(1.0f - t);
    if (Graphic* g = track_.get()) g->set_color(glm::mix(track_off_, track_on_, t));
    if (RectTransform* knob = rect_of(knob_.get())) {
        // The knob's own pivot x follows its anchor, so it rests inside the track at both ends.
        knob->set_anchors({t, knob->anchor_min().y}, {t, knob->anchor_max().y});
        knob->set_pivot({t, knob->pivot().y});
        // The margin points inwards at both ends: +margin at t = 0, 0 halfway, -margin at t = 1.
        knob->set_anchored_position({knob_margin * (1.0f - 2.0f * t), knob->anchored_position().y});
    }
}

} // namespace engine::ui
