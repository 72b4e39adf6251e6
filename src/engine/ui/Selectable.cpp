/*
 * Turns pointer events into one of four states and moves a control's tint and scale toward the
 * look of that state. The event handlers record which pointers hover and which one pressed,
 * state() derives the state from those records on each call, and apply_visuals() blends toward it
 * and passes the result to the target graphic and the rect transform. update() blends a step at a
 * time, while snap_visuals() arrives in one call.
 */
#include "engine/ui/Selectable.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

void Selectable::set_interactable(bool on) {
    if (on != interactable_) {
        interactable_ = on;
        // Drops a held press, so a control switched back on before the release does not return as
        // Pressed.
        if (!on) press_pointer_set_ = false;
    }
}

void Selectable::set_target_graphic(Graphic* graphic) {
    // apply_visuals() only writes to the current target, so the old graphic would keep its last
    // tint.
    if (Graphic* old = target_.get(); old && old != graphic) old->set_state_tint(glm::vec4(1.0f));
    target_ = Ref<Graphic>(graphic);
    snap_visuals();
}

void Selectable::set_transition(Transition t) {
    transition_ = t;
    if (t == Transition::None) {
        // Without ColorTint apply_visuals() no longer touches the graphic, so its tint goes back
        // to white here.
        if (Graphic* g = target_.get()) g->set_state_tint(glm::vec4(1.0f));
    }
    snap_visuals();
}

void Selectable::set_colors(const Colors& colors) {
    colors_ = colors;
    snap_visuals();
}

Selectable::State Selectable::state() const {
    if (!is_interactable()) return State::Disabled;
    // The pressing pointer itself must still hover: sliding off ends the pressed look, and sliding
    // back before the release restores it.
    const bool inside = press_pointer_set_ && std::find(hovering_.begin(), hovering_.end(), press_pointer_) != hovering_.end();
    if (inside) return State::Pressed;
    if (!hovering_.empty()) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Selectable::tint_for(State s) const {
    switch (s) {
    case State::Normal: return colors_.normal;
    case State::Highlighted: return colors_.highlighted;
    case State::Pressed: return colors_.pressed;
    case State::Disabled: return colors_.disabled;
    }
    return colors_.normal;
}

void Selectable::on_pointer_enter(const PointerEventData& e) {
    if (std::find(hovering_.begin(), hovering_.end(), e.pointer_id) == hovering_.end()) hovering_.push_back(e.pointer_id);
}

void Selectable::on_pointer_exit(const PointerEventData& e) { std::erase(hovering_, e.pointer_id); }

void Selectable::on_pointer_down(const PointerEventData& e) {
    if (!is_interactable()) return;
    press_pointer_ = e.pointer_id;
    press_pointer_set_ = true;
    // A press shows at once (a finger wants to see it land); the way back eases.
    snap_visuals();
}

void Selectable::on_pointer_up(const PointerEventData& e) {
    if (press_pointer_set_ && press_pointer_ == e.pointer_id) press_pointer_set_ = false;
}

void Selectable::awake() {
    if (!target_.get()) target_ = Ref<Graphic>(game_object().get_component<Graphic>());
    snap_visuals();
}

void Selectable::on_enable() {
    UiBehaviour::on_enable();
    snap_visuals();
}

void Selectable::on_disable() {
    UiBehaviour::on_disable();
    hovering_.clear();
    press_pointer_set_ = false;
    snap_visuals();
}

void Selectable::apply_visuals(float blend) {
    const State s = state();
    const glm::vec4 want_tint = transition_ == Transition::ColorTint ? tint_for(s) : glm::vec4(1.0f);
    const float want_scale = s == State::Pressed ? press_scale_ : 1.0f;
    tint_ = glm::mix(tint_, want_tint, blend);
    scale_ = glm::mix(scale_, want_scale, blend);
    // Land exactly, so a settled control stops changing (and stops costing rebuilds).
    if (glm::all(glm::lessThan(glm::abs(tint_ - want_tint), glm::vec4(1.0f / 512.0f)))) tint_ = want_tint;
    if (std::abs(scale_ - want_scale) < 1e-3f) scale_ = want_scale;
    if (transition_ == Transition::ColorTint) {
        if (Graphic* g = target_.get()) g->set_state_tint(tint_);
    }
    if (RectTransform* rt = rect_transform()) rt->set_visual_scale(scale_);
}

void Selectable::snap_visuals() { apply_visuals(1.0f); }

void Selectable::update() {
    float blend = 1.0f;
    if (colors_.fade_duration > 0.0f && Engine::has_current()) {
        const float dt = Engine::current().time().unscaled_delta_time();
        // The step is a share of the remaining distance: with a fade_duration of 0.1, a frame of
        // 0.02 covers a fifth of it, so the change slows toward its end. A frame as long as the
        // fade lands at once.
        blend = std::clamp(dt / colors_.fade_duration, 0.0f, 1.0f);
    }
    apply_visuals(blend);
}

} // namespace engine::ui
