#pragma once
// MainMetaGarageCamera: the camera rig of the garage and car scenes. Its framings are the menu
// (locked follow), the garage (free follow) and a car framing the caller gives each time
// (locked: the car scene frames the part being changed). Fireworks appear at _fireworkSpawnObject.
// The garage move uses the game tween ids and the car move the win ids, so StopMoveTweens stops
// them the same way as on the main camera. The moves are described in FramingCamera.

#include "game/camera/FramingCamera.h"

namespace Common::BaseLogic::MetaGarage::CameraSystem {

class MainMetaGarageCamera : public Game::CameraSystem::FramingCamera {
public:
    // [SECTION] editor values
    glm::vec3 _garageOffset{0.0f, 5.0f, -8.0f};
    glm::vec3 _garageRotation{25.0f, 0.0f, 0.0f};
    float _smoothGarageSpeed = 1.0f;
    float _smoothCarSpeed = 1.0f;
    engine::Ref<engine::GameObject> _fireworkSpawnObject;

    void ToGaragePosition(EndAction onEndAction = {});
    void ToCarPosition(const glm::vec3& offset, const glm::vec3& rotation, EndAction onEndAction = {});

protected:
    [[nodiscard]] engine::Transform* FireworksPoint() const override;
};

} // namespace Common::BaseLogic::MetaGarage::CameraSystem
