#pragma once
// SaveObjectData: the vehicle types the player has met, each at most once, in meeting order.

#include "core/types/LevelTypes.h"

#include <vector>

namespace Common::BaseLogic::Data {

struct SaveObjectData {
    std::vector<Game::LevelSystem::TypeLevelObjectEnum> UnlockObjectList;

    friend bool operator==(const SaveObjectData&, const SaveObjectData&) = default;
};

} // namespace Common::BaseLogic::Data
