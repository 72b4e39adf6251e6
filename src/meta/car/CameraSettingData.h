#pragma once
// CameraSettingData: how the car scene's camera frames one upgrade category of a car: the
// camera's offset from the car it follows (metres, in the car's space: +Z is the nose, +X its
// right) and the camera's rotation (Euler degrees, the game's Z-X-Y order; pitch down is
// positive x). The garage camera glides there when the category is opened.

#include "core/types/CarTypes.h"

#include <glm/glm.hpp>

namespace Common::BaseLogic::MetaCar {

struct CameraSettingData {
    TypeCategoryUpgradeCarEnum TypeCategoryUpgrade = TypeCategoryUpgradeCarEnum::Color;
    glm::vec3 OffsetCamera{0.0f};
    glm::vec3 RotationCamera{0.0f};

    friend bool operator==(const CameraSettingData&, const CameraSettingData&) = default;
};

} // namespace Common::BaseLogic::MetaCar
