#pragma once
// TipArrowControl: the arrows of a tip, one object a direction, of which at most one shows.
// ShowArrowByType switches every arrow off and then the first one of the direction asked for on;
// a direction the tip has no arrow for shows none.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/tutorial/TutorTypes.h"

#include <vector>

namespace Common::BaseLogic::Game::Tutorial {

struct TipArrow {
    ArrowDirectionType type = ArrowDirectionType::Left;
    engine::Ref<engine::GameObject> arrowGO;

    void SetActive(bool active) const {
        if (auto* go = arrowGO.get()) go->set_active(active);
    }
};

class TipArrowControl {
public:
    std::vector<TipArrow> arrows;

    void ShowArrowByType(ArrowDirectionType type) const;
    // The arrow showing now; null when none does.
    [[nodiscard]] engine::GameObject* ShownArrow() const;
};

} // namespace Common::BaseLogic::Game::Tutorial
