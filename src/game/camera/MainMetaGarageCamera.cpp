/*
 * Maps the garage and car framings onto FramingCamera::MoveTo, which does the moving; the garage
 * move leaves the follow free and the car move locks it until arrival.
 */
#include "game/camera/MainMetaGarageCamera.h"

#include "engine/object/Transform.h"

namespace Common::BaseLogic::MetaGarage::CameraSystem {

using namespace Game::CameraSystem;

void MainMetaGarageCamera::ToGaragePosition(EndAction onEndAction) {
    MoveTo(_garageOffset, _garageRotation, _smoothGarageSpeed, MoveIds::kGamePosition, MoveIds::kGameRotation, false,
           std::move(onEndAction));
}

void MainMetaGarageCamera::ToCarPosition(const glm::vec3& offset, const glm::vec3& rotation, EndAction onEndAction) {
    // The offset is relative to the target but the rotation is in world space, so a turned target
    // doesn't turn the framing.
    MoveTo(offset, rotation, _smoothCarSpeed, MoveIds::kWinPosition, MoveIds::kWinRotation, true,
           std::move(onEndAction));
}

engine::Transform* MainMetaGarageCamera::FireworksPoint() const {
    engine::GameObject* point = _fireworkSpawnObject.get();
    return point ? &point->transform() : nullptr;
}

} // namespace Common::BaseLogic::MetaGarage::CameraSystem
