/*
 * Passes pointer clicks and clicks from code through one gate before the listeners run.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

Button::Button() { set_press_scale(0.94f); }

void Button::on_pointer_click(const PointerEventData&) { click(); }

void Button::click() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    on_click.invoke();
}

} // namespace engine::ui
