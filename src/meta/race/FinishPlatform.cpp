/*
 * Places the finish platform and forwards a race car's contact with the line trigger to the stored
 * callback.
 */
#include "meta/race/FinishPlatform.h"

#include "meta/race/IRaceCar.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

void FinishPlatform::Init(std::function<void()> onFinishAction, const glm::vec3& startPosition) {
    OnFinishAction = std::move(onFinishAction);
    BasePlatform::Init(startPosition);
    TriggerEventReceiver* line = _triggerEventReceiver.get();
    // A nonzero _lineHandler marks an existing subscription, so a second Init cannot make one
    // crossing fire twice.
    if (line && _lineHandler == 0) {
        _lineHandler = line->OnTriggerEnterAction.subscribe([this](engine::Collider& other) { OnLineEnter(other); });
    }
}

void FinishPlatform::OnLineEnter(engine::Collider& other) {
    // Other colliders, such as scenery, end here.
    if (!other.game_object().get_component_in_parent<IRaceCar>()) return;
    if (OnFinishAction) OnFinishAction();
}

std::vector<glm::vec3> FinishPlatform::PathWorld() const {
    const engine::GameObject* end = _endWorldPositionTransform.get();
    return Sample(_positionStart, end ? end->transform().position() : _positionEnd);
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
