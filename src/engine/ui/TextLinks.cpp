#include "engine/ui/TextLinks.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void TextLinks::on_pointer_click(const PointerEventData& e) {
    const Text* text = game_object().get_component<Text>();
    if (!text) return;
    // Both ends of the tap must be on the same link: a press on one word and a release on
    // another is no tap on either.
    const auto at_release = text->link_at_screen_point(e.position, slop);
    if (!at_release || text->link_at_screen_point(e.press_position, slop) != at_release) return;
    on_link_clicked.invoke(*at_release);
}

} // namespace engine::ui
