/*
 * Places a platform, finds where it ends and offers helpers for route points and floor widths.
 * Init fixes both ends in world space. Sample works only on the two points it is given, while
 * SizeFloors remembers the width it hands out.
 */
#include "meta/race/BasePlatform.h"

#include "engine/services/Log.h"
#include "meta/race/FloorRoadPlatform.h"

#include <cmath>

namespace Common::BaseLogic::MetaRace::LevelSystem {

void BasePlatform::Init(const glm::vec3& startPosition) {
    _positionStart = startPosition;
    // Must come before the marker is read: as a child, the marker moves with this object.
    transform().set_position(startPosition);
    if (engine::GameObject* end = _endTransform.get()) {
        _positionEnd = end->transform().position();
    } else {
        engine::Log::error("race platform '" + name() + "' has no end marker; it ends where it starts");
        _positionEnd = startPosition;
    }
}

std::vector<glm::vec3> BasePlatform::Sample(const glm::vec3& start, const glm::vec3& end) {
    std::vector<glm::vec3> points;
    const glm::vec3 span = end - start;
    const float length = glm::length(span);
    // The negated test also catches a NaN length, before the division.
    if (!(length > 0.0f) || !std::isfinite(length)) return points;
    const glm::vec3 direction = span / length;
    // A length of 2.5 gives 3 points, at 0, 1 and 2 m.
    int count = static_cast<int>(std::ceil(length));
    if (count > kMaxSamples) {
        engine::Log::error("race platform of " + std::to_string(static_cast<long long>(length)) + " m gives only its first " +
                           std::to_string(kMaxSamples) + " route points");
        count = kMaxSamples;
    }
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count && static_cast<float>(k) < length; ++k) {
        points.push_back(start + static_cast<float>(k) * direction);
    }
    return points;
}

void BasePlatform::SizeFloors(const std::vector<engine::Ref<FloorRoadPlatform>>& floors, float sizeX) {
    _sizeX = std::isfinite(sizeX) && sizeX > 1.0f ? sizeX : 1.0f;
    for (const auto& floor : floors) {
        if (FloorRoadPlatform* f = floor.get()) f->SetSizeX(_sizeX);
    }
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
