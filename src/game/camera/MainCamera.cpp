/*
 * Gives each move of the rig its framing, duration and tween ids and leaves the motion to
 * FramingCamera::MoveTo. The game move passes lock false, so the follow also runs during it, while
 * the win move holds the follow until arrival.
 */
#include "game/camera/MainCamera.h"

#include "engine/object/Transform.h"
#include "engine/render/SceneComponents.h"
#include "engine/tween/TransformTweens.h"

namespace Common::BaseLogic::Game::CameraSystem {

void MainCamera::ToGamePosition(EndAction onEndAction) {
    MoveTo(_gameOffset, _gameRotation, _smoothGameSpeed, MoveIds::kGamePosition, MoveIds::kGameRotation, false,
           std::move(onEndAction));
}

void MainCamera::ToWinPosition(EndAction onEndAction) {
    MoveTo(_winOffset, _winRotation, _smoothWinSpeed, MoveIds::kWinPosition, MoveIds::kWinRotation, true,
           std::move(onEndAction));
}

void MainCamera::Rotate(const glm::quat& rotation) { transform().set_local_rotation(rotation); }

void MainCamera::Shake() {
    engine::render::CameraView* view = engine::render::CameraView::main();
    engine::Transform& shaken = view ? view->transform() : transform();
    engine::tween::shake_rotation(shaken, _timeShake, _directionShake, _forceShake, 90.0f, true);
}

engine::Transform* MainCamera::FireworksPoint() const {
    // A point that is unset or destroyed gives null, and ShowFireworks then uses the rig's own
    // position.
    engine::GameObject* point = _winSpawnObject.get();
    return point ? &point->transform() : nullptr;
}

} // namespace Common::BaseLogic::Game::CameraSystem
