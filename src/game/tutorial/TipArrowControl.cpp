/*
 * Switches a tip's arrows by direction and reads the shown one back from the objects' active
 * flags, keeping no record of its own.
 */
#include "game/tutorial/TipArrowControl.h"

namespace Common::BaseLogic::Game::Tutorial {

void TipArrowControl::ShowArrowByType(ArrowDirectionType type) const {
    for (const TipArrow& arrow : arrows) arrow.SetActive(false);
    for (const TipArrow& arrow : arrows) {
        // An entry without an object is skipped, so a later duplicate can show.
        if (arrow.type == type && arrow.arrowGO) {
            arrow.SetActive(true);
            return;
        }
    }
}

engine::GameObject* TipArrowControl::ShownArrow() const {
    for (const TipArrow& arrow : arrows) {
        if (auto* go = arrow.arrowGO.get(); go && go->active_self()) return go;
    }
    return nullptr;
}

} // namespace Common::BaseLogic::Game::Tutorial
