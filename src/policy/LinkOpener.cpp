#include "policy/LinkOpener.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/OpenPage.h"

namespace PolicyPopup {

void LinkOpener::awake() {
    if (!text) text = game_object().get_component<engine::ui::Text>();
}

void LinkOpener::on_pointer_click(const engine::ui::PointerEventData& e) { OpenLinkAt(e.position); }

bool LinkOpener::OpenLinkAt(glm::vec2 screen) {
    const auto* t = text.get();
    if (!t) return false;
    const auto link = t->link_at_screen_point(screen);
    if (!link) return false;
    // When no browser shows the page the player is given its address.
    return engine::ui::open_page(*link);
}

} // namespace PolicyPopup
