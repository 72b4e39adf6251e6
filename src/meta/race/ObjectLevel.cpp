/*
 * Puts a piece of scenery on one side of the road and clears it away on ground contact. Init shows
 * and offsets one variant and subscribes both relays through Listen; their callbacks end in
 * CheckDelete.
 */
#include "meta/race/ObjectLevel.h"

#include "core/utilities/Random.h"
#include "meta/race/TrackMath.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

void ObjectLevel::Init(bool isLeft, float offset, engine::Transform* parent, Utilities::IRandomSource* random) {
    if (engine::GameObject* left = _leftTransform.get()) {
        left->set_active(isLeft);
        left->transform().set_local_position({-offset, 0.0f, 0.0f});
    }
    if (engine::GameObject* right = _rightTransform.get()) {
        right->set_active(!isLeft);
        right->transform().set_local_position({offset, 0.0f, 0.0f});
    }
    transform().set_parent(parent, true);
    Listen(_lefTriggerEventReceiver.get(), _leftHandler);
    Listen(_righTriggerEventReceiver.get(), _rightHandler);
    if (!_needRandomRotate) return;
    Utilities::IRandomSource& source = random ? *random : Utilities::Random::Shared();
    for (const auto& helper : _helperTransforms) {
        engine::GameObject* h = helper.get();
        if (!h) continue;
        glm::vec3 angles = h->transform().local_euler_angles();
        // Replaces only the turn about y, so a helper's own tilt about x and z stays.
        angles.y = TrackMath::RandomBetween(source, -360.0f, 360.0f);
        h->transform().set_local_euler_angles(angles);
    }
}

void ObjectLevel::Listen(TriggerEventReceiver* relay, int& handler) {
    // A handler other than 0 counts as subscribed, so a repeated Init adds no second callback. A
    // missing relay is skipped.
    if (!relay || handler != 0) return;
    handler = relay->OnTriggerStayAction.subscribe([this](engine::Collider& other) { CheckDelete(other); });
}

void ObjectLevel::CheckDelete(engine::Collider& other) {
    if (other.game_object().tag() == kGroundTag) engine::destroy(&game_object());
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
