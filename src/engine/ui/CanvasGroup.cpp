/*
 * Setters for a group's opacity and input switches that call set_dirty() only when the stored
 * value differs, so repeating a call leaves the canvas's layout alone.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::ui {

void CanvasGroup::set_alpha(float alpha) {
    // Clamped before the comparison, so 1.5 on a group already at 1 counts as no change.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha != alpha_) {
        alpha_ = alpha;
        set_dirty();
    }
}

void CanvasGroup::set_interactable(bool on) {
    if (on != interactable_) {
        interactable_ = on;
        set_dirty();
    }
}

void CanvasGroup::set_blocks_raycasts(bool on) {
    if (on != blocks_raycasts_) {
        blocks_raycasts_ = on;
        set_dirty();
    }
}

void CanvasGroup::set_ignore_parent_groups(bool on) {
    if (on != ignore_parent_groups_) {
        ignore_parent_groups_ = on;
        set_dirty();
    }
}

void CanvasGroup::show() {
    set_alpha(1.0f);
    set_interactable(true);
    set_blocks_raycasts(true);
}

// Like show(), leaves ignore_parent_groups_ as it was.
void CanvasGroup::hide() {
    set_alpha(0.0f);
    set_interactable(false);
    set_blocks_raycasts(false);
}

} // namespace engine::ui
