#pragma once
// FramingCamera: a follow camera that keeps an offset from its target and glides between named
// framings (an offset from the target, a rotation in Euler degrees and a move duration in
// seconds), telling its caller when it has arrived. MainCamera (the wash and race scenes) and
// MainMetaGarageCamera (the garage and car scenes) name their framings; the move itself is here.
//
// A move to a framing:
//   - sets the follow lock (menu, win and car framings lock the follow, game and garage framings
//     free it) and stops the move before it: its routine, its tweens (the six framing ids) and so
//     its end action, which then never runs;
//   - tweens the current offset from where the camera stands now to the framing's offset, and the
//     camera's world rotation to the framing's rotation, both over the duration with the rig's ease;
//   - waits for the end of the frame and one more frame, then steps the camera towards
//     target + offset every frame until the offset tween has ended and the camera stands within
//     0.0001 of target + offset on each axis; one frame later the move ends: the follow is
//     unlocked and then the end action runs.
// So an end action runs no earlier than two frames after its move started, and never while the
// camera is still catching up with a target that runs away. The action runs after the rig has
// unlocked, so it may start the next move at once.
//
// Following (FollowTarget, every frame while unlocked): the camera closes the share
// clamp01(_smoothSpeed x frame time) of the way to target + offset x (factor + battle offset).
// Without a target the rig treats the world origin as its target.
//
// Fields named like the editor's are set by the scene builder before the first frame; everything
// runs on the main thread, on the frame loop, whatever the game state.

#include "game/camera/FollowCamera.h"
#include "game/visual/VisualTypes.h"

#include "engine/async/Scheduler.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

namespace engine::render {
class CameraView;
}

namespace Common::BaseLogic::Game::CameraSystem {

// The tween ids of the framings; StopMoveTweens kills all six.
namespace MoveIds {
inline constexpr const char* kGamePosition = "gamePosition";
inline constexpr const char* kGameRotation = "gameRotation";
inline constexpr const char* kMenuPosition = "menuPosition";
inline constexpr const char* kMenuRotation = "menuRotation";
inline constexpr const char* kWinPosition = "winPosition";
inline constexpr const char* kWinRotation = "winRotation";
} // namespace MoveIds

class FramingCamera : public FollowCamera {
public:
    using EndAction = std::function<void()>;

    // [SECTION] editor values
    float _smoothSpeed = 5.0f;                              // share of the way a second
    engine::tween::Ease _animType = engine::tween::Ease::Linear;
    glm::vec3 _menuOffset{0.0f, 6.0f, -9.0f};
    glm::vec3 _menuRotation{25.0f, 0.0f, 0.0f};
    float _smoothMenuSpeed = 1.0f;                          // seconds
    std::string _fireworksAudioClip;                        // sound clip name; empty plays none

    // [SECTION] moves
    void ToMenuPosition(EndAction onEndAction = {});
    // New target, and an instant move (duration 0) to the menu framing without an end action.
    void SetTarget(engine::GameObject* target);
    // Kills the tweens with the six framing ids.
    void StopMoveTweens();
    // Stops the running move routine; its end action will not run.
    void StopMove();
    void FollowTarget(float deltaTime) override;

    // Asks for fireworks at the rig's fireworks point: the effect is placed under the point (local
    // position and rotation zero), then the fireworks sound plays once when one is set. Without a
    // point the effect appears at the rig and stays where it was spawned.
    void ShowFireworks(const VisualSystem::ShowEffectAction& onEffectAction);

    // The engine camera this rig moves: a CameraView on its object or below it; nullptr when none.
    [[nodiscard]] engine::render::CameraView* View() const;

    // [SECTION] state
    [[nodiscard]] const glm::vec3& CurOffset() const { return _curOffset; }
    [[nodiscard]] bool IsLock() const { return _isLock; }
    // Suspends (true) or resumes the follow; the main game holds it while the finger sprays.
    void SetLock(bool isLock) { _isLock = isLock; }
    [[nodiscard]] bool IsEndAnim() const { return _isEndAnim; }
    [[nodiscard]] bool IsMoving() const;
    [[nodiscard]] float OffsetFactorCamera() const { return _offsetFactorCamera; }
    void SetOffsetFactorCamera(float factor) { _offsetFactorCamera = factor; }
    [[nodiscard]] float OffsetBattleCamera() const { return _offsetBattleCamera; }
    void SetOffsetBattleCamera(float offset) { _offsetBattleCamera = offset; }

protected:
    void awake() override;

    // The move described at the top of the class.
    void MoveTo(const glm::vec3& offset, const glm::vec3& rotation, float duration, const char* positionId,
                const char* rotationId, bool lock, EndAction onEndAction);
    // Where fireworks are spawned; nullptr when the scene set no point.
    [[nodiscard]] virtual engine::Transform* FireworksPoint() const = 0;

private:
    engine::Routine MoveRoutine(EndAction onEndAction);
    [[nodiscard]] glm::vec3 TargetPosition() const;

    glm::vec3 _curOffset{0.0f};
    bool _isLock = true;
    bool _isEndAnim = false;
    float _offsetFactorCamera = 1.0f;
    float _offsetBattleCamera = 0.0f;
    engine::RoutineId _moveRoutine = 0;
};

} // namespace Common::BaseLogic::Game::CameraSystem
