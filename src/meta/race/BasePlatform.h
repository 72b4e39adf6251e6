#pragma once
// BasePlatform: one platform of the race track (the start, the road, the finish). A platform's
// object has its origin where a car drives onto it and a child marker (_endTransform) where the
// next platform begins; the track lays them end to end along +z.
//
// Calling order: Init(start) places it and reads where it ends, then SetSize(...) (which may move
// the end, the road's does), then Path(). PositionStart/PositionEnd are world positions, valid
// after Init and SetSize.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class FloorRoadPlatform;

class BasePlatform : public engine::Component {
public:
    // Most samples a platform gives: a road of 200 pieces is 2 000 m long, far below it.
    static constexpr int kMaxSamples = 20000;

    engine::Ref<engine::GameObject> _endTransform;
    float _sizeX = 1.0f;
    glm::vec3 _positionStart{0.0f};
    glm::vec3 _positionEnd{0.0f};

    [[nodiscard]] const glm::vec3& PositionStart() const { return _positionStart; }
    [[nodiscard]] const glm::vec3& PositionEnd() const { return _positionEnd; }

    // Moves the platform's object to startPosition (world) and reads the world position of the
    // end marker (the start itself when the template has none; that is reported).
    virtual void Init(const glm::vec3& startPosition);
    // Points along the middle of the platform for the route; none for a plain platform.
    [[nodiscard]] virtual std::vector<glm::vec3> Path() const { return {}; }
    // x: width scale, y: length in pieces (what each kind makes of it); a plain platform keeps
    // its size.
    virtual void SetSize(const glm::vec2& size) { (void)size; }

    // One point a metre from `start` towards `end`: start + k * direction for every whole k with
    // 0 <= k < |end - start|, the start included, the end never. Empty when the two coincide or
    // are not numbers.
    [[nodiscard]] static std::vector<glm::vec3> Sample(const glm::vec3& start, const glm::vec3& end);

protected:
    // Gives every floor the width scale max(1, sizeX) and keeps it in _sizeX.
    void SizeFloors(const std::vector<engine::Ref<FloorRoadPlatform>>& floors, float sizeX);
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
