#pragma once
// Button: a control that calls its on_click listeners when a press on it is released over it
// (see PointerEvents for the capture rules). on_click's listeners can be added, removed, cleared
// or replaced at any time, also from inside a click. A press shows the pressed tint and, with
// the default press scale, shrinks the button a little while the finger is on it.
//
//     button->on_click.set([this] { open_settings(); });

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler {
public:
    Button();

    UiEvent<> on_click;

    void on_pointer_click(const PointerEventData& e) override;
    // Clicks it from code (an automatic player, a keyboard shortcut): the listeners run when the
    // button is active and interactable, as for a finger.
    void click();
};

} // namespace engine::ui
