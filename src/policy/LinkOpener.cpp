#include "policy/LinkOpener.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"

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
    return engine::Engine::current().browser().open_url(*link);
}

} // namespace PolicyPopup
