#pragma once
// FloorRoadPlatform: one piece of road. Its origin is where the piece begins; _endTransform marks
// where the next piece begins. The visible floor (_floorTransform) is 20 m wide at width scale 1
// and is stretched sideways by the scale; the two edge pieces (kerbs, shoulders, posts) keep
// their size and move out with the width: _leftTransform to x = +10 * scale, _rightTransform to
// x = -10 * scale (the names are those of the road's templates; the two sides are mirror images).

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

class FloorRoadPlatform : public engine::Component {
public:
    // Half the width of a floor at width scale 1, metres.
    static constexpr float kHalfWidth = 10.0f;

    engine::Ref<engine::GameObject> _floorTransform;
    engine::Ref<engine::GameObject> _leftTransform;
    engine::Ref<engine::GameObject> _rightTransform;
    engine::Ref<engine::GameObject> _endTransform;

    [[nodiscard]] engine::GameObject* FloorTransform() const { return _floorTransform.get(); }
    [[nodiscard]] engine::GameObject* LeftTransform() const { return _leftTransform.get(); }
    [[nodiscard]] engine::GameObject* RightTransform() const { return _rightTransform.get(); }
    [[nodiscard]] engine::GameObject* EndTransform() const { return _endTransform.get(); }

    // Floor scale (size, 1, 1); edges at x = +-10 * size. Missing children are skipped.
    void SetSizeX(float size);
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
