#pragma once
// FollowCamera: the base of the camera rigs. It holds the object the camera follows and calls
// FollowTarget(frame time) once a frame, in the update or the late-update phase (late by default,
// so the camera moves after everything it may follow has moved). With autoTargetPlayer set and
// no target given, it takes the first active object tagged "Player" (one carrying a component)
// when it starts.
//
// The rig moves its own object; put a CameraView on the same object (or under it) to see through it.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Common::BaseLogic::Game::CameraSystem {

class FollowCamera : public engine::Component {
public:
    enum class UpdatePhase { Update, LateUpdate };

    UpdatePhase updatePhase = UpdatePhase::LateUpdate;
    bool autoTargetPlayer = false;

    // The followed object's transform; nullptr when there is none or it has been destroyed.
    [[nodiscard]] engine::Transform* Target() const;
    // Changes the target without any move (the rigs' SetTarget also moves to their menu framing).
    void SetFollowTarget(engine::GameObject* target) { _target = engine::Ref<engine::GameObject>(target); }

    // One step of following, deltaTime seconds of game time long.
    virtual void FollowTarget(float deltaTime) = 0;

protected:
    void start() override;
    void update() override;
    void late_update() override;

    engine::Ref<engine::GameObject> _target;
};

} // namespace Common::BaseLogic::Game::CameraSystem
