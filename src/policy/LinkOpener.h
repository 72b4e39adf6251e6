#pragma once
// LinkOpener: sits on a rich-text element and opens, in the system browser, the link of that
// text under a tap (the page address of a <link=...> tag). A tap on plain words of the text does
// nothing. The screen point is taken as it comes (an overlay canvas has no camera).
//
// The text must be a raycast target for taps to reach it; the one on the same object is used
// unless another is set before the first frame.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

namespace PolicyPopup {

class LinkOpener : public engine::Component, public engine::ui::PointerClickHandler {
public:
    engine::Ref<engine::ui::Text> text;

    void on_pointer_click(const engine::ui::PointerEventData& e) override;
    // Opens the link under a screen point (pixels, origin bottom-left); false when there is none
    // there or the browser refused the address. When no browser shows the page, its address is
    // shown on the toast.
    bool OpenLinkAt(glm::vec2 screen);

protected:
    void awake() override;
};

} // namespace PolicyPopup
