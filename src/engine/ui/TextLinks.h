#pragma once
// TextLinks: answers taps on the <link> words of a Text on the same object. A tap (press and
// release on the text) that lands on a link calls on_link_clicked with the link's id (a page
// address in the privacy-policy window); a tap elsewhere on the text does nothing. The Text must
// be a raycast target. `slop` widens every link by that many canvas units for fat fingers.

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine::ui {

class TextLinks : public UiBehaviour, public PointerClickHandler {
public:
    UiEvent<const std::string&> on_link_clicked;
    float slop = 8.0f;

    void on_pointer_click(const PointerEventData& e) override;
};

} // namespace engine::ui
