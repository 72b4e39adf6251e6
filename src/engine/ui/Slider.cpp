/*
 * Keeps one number inside a range and shows it by moving the anchors of a fill and a handle.
 * Pointer input goes through along(), which turns a screen position into a fraction of the track,
 * then through set_normalized_value() to set(), where the number is clamped, stored, shown and, if
 * it changed, announced. Range and whole-number changes use the same set() but announce nothing.
 */
#include "engine/ui/Slider.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::set_range(float min_value, float max_value) {
    min_ = min_value;
    max_ = max_value;
    set(value_, false);
}

void Slider::set_whole_numbers(bool on) {
    whole_ = on;
    set(value_, false);
}

void Slider::set_direction(Direction d) {
    direction_ = d;
    update_visuals();
}

// A NaN or an infinity of either sign becomes min_. The range may run backwards, so the bounds are
// sorted first: std::clamp needs lo <= hi.
float Slider::clamp_value(float v) const {
    if (!std::isfinite(v)) v = min_;
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::set_value(float value) { set(value, true); }
void Slider::set_value_without_notify(float value) { set(value, false); }

// A backwards range works too: min_ 10, max_ 0 and value_ 2 give -8 / -10 = 0.8. An empty range
// gives 0 instead of dividing by zero.
float Slider::normalized_value() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float t) { set_value(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::set(float value, bool notify) {
    const float v = clamp_value(value);
    // Compared after clamping and rounding, so a whole-number slider at 2 dragged to 2.4 raises no
    // event. Listeners run last and find value_ and the visuals already updated.
    const bool changed = v != value_;
    value_ = v;
    update_visuals();
    if (changed && notify) on_value_changed.invoke(value_);
}

void Slider::set_fill_rect(RectTransform* fill) {
    fill_ = Ref<GameObject>(fill ? &fill->game_object() : nullptr);
    update_visuals();
}

void Slider::set_handle_rect(RectTransform* handle) {
    handle_ = Ref<GameObject>(handle ? &handle->game_object() : nullptr);
    update_visuals();
}

void Slider::awake() {
    Selectable::awake();
    value_ = clamp_value(value_);
    update_visuals();
}

void Slider::update_visuals() {
    float t = normalized_value();
    // Right to left at 0.25 gives t = 0.75: the fill covers 0.75 to 1 and the handle sits at 0.75.
    // Anchors on the other axis keep their values.
    if (reversed()) t = 1.0f - t;
    const int axis = vertical() ? 1 : 0;
    if (RectTransform* fill = rect_of(fill_.get())) {
        glm::vec2 a = fill->anchor_min(), b = fill->anchor_max();
        // The fill runs from the track's start to the value.
        if (reversed()) {
            a[axis] = t;
            b[axis] = 1.0f;
        } else {
            a[axis] = 0.0f;
            b[axis] = t;
        }
        fill->set_anchors(a, b);
    }
    if (RectTransform* handle = rect_of(handle_.get())) {
        glm::vec2 a = handle->anchor_min(), b = handle->anchor_max();
        a[axis] = b[axis] = t;
        handle->set_anchors(a, b);
    }
}

RectTransform* Slider::track() const {
    if (RectTransform* h = rect_of(handle_.get()); h && h->game_object().parent()) return rect_of(h->game_object().parent());
    if (RectTransform* f = rect_of(fill_.get()); f && f->game_object().parent()) return rect_of(f->game_object().parent());
    return rect_transform();
}

float Slider::along(const PointerEventData& e) const {
    const RectTransform* t = track();
    if (!t) return normalized_value();
    const glm::vec2 local = t->screen_to_local(e.position);
    const Rect& r = t->rect();
    const int axis = vertical() ? 1 : 0;
    const float span = r.max[axis] - r.min[axis];
    // A track without length has no fractions; answering with the current one leaves the value
    // where it is.
    if (span <= 0.0f) return normalized_value();
    // On a track from -100 to 100 a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    // Past the ends the result leaves 0..1; set_normalized_value() clamps it after the grab offset
    // is taken off.
    float a = (local[axis] - r.min[axis]) / span;
    if (reversed()) a = 1.0f - a;
    return a;
}

void Slider::on_pointer_down(const PointerEventData& e) {
    Selectable::on_pointer_down(e);
    if (!is_active_and_enabled() || !is_interactable()) return;
    grab_offset_ = 0.0f;
    const RectTransform* h = rect_of(handle_.get());
    if (h && h->game_object().active_in_hierarchy() && h->contains_screen_point(e.position)) {
        // Pressed on the handle: keep the finger where it took the handle.
        grab_offset_ = along(e) - normalized_value();
        return;
    }
    set_normalized_value(along(e));
}

void Slider::on_begin_drag(const PointerEventData&) {}

void Slider::on_drag(const PointerEventData& e) {
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_normalized_value(along(e) - grab_offset_);
}

void Slider::on_end_drag(const PointerEventData&) { grab_offset_ = 0.0f; }

} // namespace engine::ui
