#pragma once
// WorldObject: a piece of scenery placed along the race route. The track places it on the middle
// of the route, facing along it; kinds that stand beside the road (ObjectLevel) move their look
// out to one side.

#include "engine/object/Component.h"
#include "engine/object/Transform.h"

#include <glm/glm.hpp>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class WorldObject : public engine::Component {
public:
    // The object's main colour, as its template gave it (for effects that match it).
    glm::vec4 _mainColor{1.0f};

    [[nodiscard]] const glm::vec4& MainColor() const { return _mainColor; }
    [[nodiscard]] engine::Transform& Transform() const { return transform(); }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
