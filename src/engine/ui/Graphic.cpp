/*
 * Stores a graphic's colours and raycast switch, calling set_dirty() only on a real change.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Graphic::set_color(const glm::vec4& color) {
    if (color != color_) {
        color_ = color;
        set_dirty();
    }
}

void Graphic::set_raycast_target(bool on) {
    if (on != raycast_target_) {
        raycast_target_ = on;
        set_dirty();
    }
}

// Replaces the previous tint rather than compounding it, since color_ stays untouched.
void Graphic::set_state_tint(const glm::vec4& tint) {
    if (tint != state_tint_) {
        state_tint_ = tint;
        set_dirty();
    }
}

} // namespace engine::ui
