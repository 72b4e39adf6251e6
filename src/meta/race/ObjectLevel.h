#pragma once
// ObjectLevel: scenery that stands beside the road, left or right. The template has two variants
// as children, one to stand on the left of the route and its mirror image for the right, each
// with a trigger relay; Init shows one of them, pushed out sideways by the offset, and hangs the
// object under the track's parent.
//
// Scenery clears itself away from the road: while the visible variant's trigger keeps touching a
// collider tagged "Ground" (the road's floors), the object destroys itself (at the end of that
// frame).

#include "core/utilities/IRandomSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "meta/race/TriggerEventReceiver.h"
#include "meta/race/WorldObject.h"

#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class ObjectLevel : public WorldObject {
public:
    static constexpr std::string_view kGroundTag = "Ground";

    engine::Ref<engine::GameObject> _leftTransform;
    engine::Ref<engine::GameObject> _rightTransform;
    engine::Ref<TriggerEventReceiver> _lefTriggerEventReceiver;
    engine::Ref<TriggerEventReceiver> _righTriggerEventReceiver;
    // Parts given a random turn about the up axis when placed (rocks, trees), so a row of the
    // same object does not look stamped.
    std::vector<engine::Ref<engine::GameObject>> _helperTransforms;
    bool _needRandomRotate = false;

    // Shows the left variant when isLeft, else the right one; the right variant goes to local
    // x = +offset, the left to -offset; the object moves under `parent` (null: the scene's top
    // level), keeping where it stands. With _needRandomRotate, every helper turns to a random
    // angle between -360 and 360 degrees about its up axis (drawn from `random`, the shared source
    // when null). Calling it again re-places the variants and draws new turns.
    void Init(bool isLeft, float offset, engine::Transform* parent, Utilities::IRandomSource* random = nullptr);
    // Destroys the object when the object of `other` is tagged "Ground".
    void CheckDelete(engine::Collider& other);

private:
    void Listen(TriggerEventReceiver* relay, int& handler);

    int _leftHandler = 0;
    int _rightHandler = 0;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
