#pragma once
// MainCamera: the camera rig of the wash scene (and of the race scene). It frames the vehicle
// from three places: the menu (locked follow), the game (free follow: the rotation follows the
// finger through Rotate while the main game holds the lock during spraying) and the win (locked),
// shakes the screen camera on demand and asks for the win fireworks at _winSpawnObject.
//
//     camera->SetTarget(vehicle);                       // instant menu framing
//     camera->ToGamePosition([this] { StartWash(); });  // runs once the camera has settled
//     camera->ToWinPosition([this, visual] { camera->ShowFireworks(visual->ShowEffectAction()); });
//
// The moves, their end actions and their cancelling are described in FramingCamera.

#include "game/camera/FramingCamera.h"

namespace Common::BaseLogic::Game::CameraSystem {

class MainCamera : public FramingCamera {
public:
    // [SECTION] editor values
    glm::vec3 _gameOffset{0.0f, 4.5f, -7.0f};
    glm::vec3 _gameRotation{22.0f, 0.0f, 0.0f};
    float _smoothGameSpeed = 1.0f;
    glm::vec3 _winOffset{0.0f, 3.0f, -8.0f};
    glm::vec3 _winRotation{12.0f, 0.0f, 0.0f};
    float _smoothWinSpeed = 1.0f;
    float _smoothFactorOffset = 1.0f; // kept for the scenes; the rig does not read it
    float _timeShake = 0.4f;          // seconds
    int _forceShake = 10;             // kicks a second
    glm::vec3 _directionShake{2.0f, 2.0f, 0.0f}; // Euler degrees on each axis
    engine::Ref<engine::GameObject> _winSpawnObject;

    void ToGamePosition(EndAction onEndAction = {});
    void ToWinPosition(EndAction onEndAction = {});
    // Sets the camera's local rotation at once (the spray aim turns the camera with it).
    void Rotate(const glm::quat& rotation);
    // Sets the follow lock.
    void ActivateRotate(bool isLock) { SetLock(isLock); }
    // A fading rotation shake of the screen camera (the lowest-depth CameraView; this rig's own
    // object when the scene has none).
    void Shake();

protected:
    [[nodiscard]] engine::Transform* FireworksPoint() const override;
};

} // namespace Common::BaseLogic::Game::CameraSystem
