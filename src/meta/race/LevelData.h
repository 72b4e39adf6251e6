#pragma once
// LevelData: one race level as the level list gives it: the location it is driven in, the size
// of its road and how many money pickups lie on it. Plain data, copied freely.

#include "core/utilities/IRandomSource.h"
#include "meta/race/TypeLocationEnum.h"

#include <glm/glm.hpp>

namespace Common::BaseLogic::MetaRace::LevelSystem {

struct LevelData {
    TypeLocationEnum _typeLocation = TypeLocationEnum::Loc1;
    // x: width scale of the road (below 1 counts as 1; 1 is a road 20 m wide);
    // y: number of road floor pieces, its whole part (below 1 counts as 1).
    glm::vec2 _sizePlatform{1.0f, 1.0f};
    // Lower and upper bound of the number of money pickups.
    glm::vec2 _countMoney{0.0f, 0.0f};

    [[nodiscard]] TypeLocationEnum TypeLocation() const { return _typeLocation; }
    [[nodiscard]] const glm::vec2& SizePlatform() const { return _sizePlatform; }
    // A count of pickups: the whole part (towards zero) of a number drawn uniformly between the
    // two bounds, both included (one draw). The upper bound itself only when the draw hits it.
    [[nodiscard]] int CountMoney(Utilities::IRandomSource& random) const;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
