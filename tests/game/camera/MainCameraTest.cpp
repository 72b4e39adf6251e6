/*
 * Checks two camera rigs that frame a target from an offset and a rotation. A move tweens offset
 * and rotation under string ids, sets the lock for its kind and holds an end action, while the
 * rig's position closes in on target plus offset. Once the camera has settled, the rig unlocks and
 * then runs the action once; a newer move, StopMove or destruction of the rig drops it. A
 * templated fixture gives both rigs the same target and menu framing.
 */
#include "game/camera/MainCamera.h"
#include "game/camera/MainMetaGarageCamera.h"

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/object/Transform.h"
#include "engine/render/SceneComponents.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace Common::BaseLogic::Game::CameraSystem;
using Common::BaseLogic::MetaGarage::CameraSystem::MainMetaGarageCamera;
using Common::BaseLogic::Game::VisualSystem::EffectSpawnedAction;
using Common::BaseLogic::Game::VisualSystem::TypeEffectVisualEnum;
using engine::GameObject;

namespace {

// A quaternion and its negative are the same rotation, hence the absolute value. The result is 1 -
// cos(half the angle between them): 0 for equal rotations, about 0.29 for a quarter turn.
float RotationGap(const glm::quat& a, const glm::quat& b) { return 1.0f - std::abs(glm::dot(a, b)); }

// Compares axis by axis, not by distance. A NaN component fails, since its comparison is false.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= eps && d.y <= eps && d.z <= eps;
}

// Camera can be any rig with the smoothing and menu fields set below and SetFollowTarget; settings
// that belong to one rig are left to its tests.
template <class Camera>
class RigFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        target = GameObject::create("Vehicle");
        // Kept off the origin, so a rig that mistook its offset for a world position would be
        // noticed.
        target->transform().set_position({1.0f, 0.5f, 2.0f});
        rig = GameObject::create("Rig")->add_component<Camera>();
        // At 60 frames a second this closes 8 / 60, about 13 percent, of the remaining gap per
        // frame.
        rig->_smoothSpeed = 8.0f;
        rig->_menuOffset = {0.0f, 6.0f, -9.0f};
        rig->_menuRotation = {25.0f, 0.0f, 0.0f};
        rig->_smoothMenuSpeed = 0.5f;
        rig->SetFollowTarget(target);
    }
    glm::vec3 Position() const { return rig->transform().position(); }
    glm::vec3 Target() const { return target->transform().position(); }
    // Frames until `calls` becomes non-zero (or -1 after max frames).
    int FramesUntil(const int& calls, int max = 2000) {
        for (int f = 1; f <= max; ++f) {
            step();
            if (calls > 0) return f;
        }
        return -1;
    }

    GameObject* target = nullptr;
    Camera* rig = nullptr;
};

using MainRig = RigFixture<MainCamera>;
using GarageRig = RigFixture<MainMetaGarageCamera>;

// [SECTION] arrival

TEST_F(MainRig, ArrivalNeverComesBeforeTheSettleFramesAndFindsTheCameraOnItsFraming) {
    struct Case {
        const char* name;
        float duration;
        bool startOnFraming;
    };
    const Case cases[] = {
        {"instant, already there", 0.0f, true},
        {"instant, from afar", 0.0f, false},
        {"half a second, from afar", 0.5f, false},
        {"one second, already there", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->_gameOffset = {2.0f, 4.0f, -6.0f};
        rig->_gameRotation = {20.0f, -10.0f, 0.0f};
        rig->_smoothGameSpeed = c.duration;
        // Every case uses the same rig, so its start is set anew, either on the framing or well
        // away from it.
        rig->transform().set_position(c.startOnFraming ? Target() + rig->_gameOffset : Target() + glm::vec3(-8, 9, -14));
        int calls = 0;
        // Starts as true so that the check below passes only if the action ran and found the rig
        // unlocked.
        bool lockedAtArrival = true;
        glm::vec3 whereAtArrival(0.0f);
        rig->ToGamePosition([&] {
            ++calls;
            lockedAtArrival = rig->IsLock();
            whereAtArrival = Position();
        });
        step(2);
        EXPECT_EQ(calls, 0) << "an end action waits for the end of the frame, a frame and the settle test";
        // Adds the two frames already stepped. A timeout gives 2 - 1 = 1, which the next line
        // catches.
        const int frames = 2 + FramesUntil(calls);
        ASSERT_GT(frames, 2) << "the end action never ran";
        // At 60 frames a second, half a second needs at least 30 frames and one second at least
        // 60.
        EXPECT_GE(frames, static_cast<int>(c.duration * 60.0f)) << "not before the offset tween has ended";
        if (c.duration == 0.0f && c.startOnFraming) {
            // The fastest possible arrival: two silent frames, then the action in the third.
            EXPECT_EQ(frames, 3);
        }
        EXPECT_FALSE(lockedAtArrival) << "the move ends unlocked before its action runs";
        EXPECT_TRUE(Near(whereAtArrival, Target() + rig->_gameOffset, 1e-4f));
        EXPECT_LT(RotationGap(rig->transform().rotation(), engine::quat_from_euler(rig->_gameRotation)), 1e-6f);
        // Runs on after the arrival so that a repeated action would be counted.
        step(30);
        EXPECT_EQ(calls, 1) << "an end action runs once";
        EXPECT_FALSE(rig->IsMoving());
    }
}

TEST_F(MainRig, ANewerMoveCancelsTheOlderEndAction) {
    struct Case {
        const char* name;
        int framesBeforeSecond;
        std::function<void(MainCamera&, std::function<void()>)> first, second;
    };
    auto menu = [](MainCamera& c, std::function<void()> a) { c.ToMenuPosition(std::move(a)); };
    auto game = [](MainCamera& c, std::function<void()> a) { c.ToGamePosition(std::move(a)); };
    auto win = [](MainCamera& c, std::function<void()> a) { c.ToWinPosition(std::move(a)); };
    // The last case repeats the same kind of move, so the older action can't be told apart by its
    // tween ids alone.
    const Case cases[] = {
        {"same frame, menu then game", 0, menu, game},
        {"next frame, game then win", 1, game, win},
        {"mid-move, win then menu", 20, win, menu},
        {"mid-move, game then game again", 25, game, game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the rig away from its framings. The first move must not arrive within the up to 25
        // frames before the second, or its action would rightly run.
        rig->transform().set_position(Target() + glm::vec3(5, 5, 5));
        int firstCalls = 0, secondCalls = 0;
        c.first(*rig, [&] { ++firstCalls; });
        step(c.framesBeforeSecond);
        c.second(*rig, [&] { ++secondCalls; });
        // Long enough for the second move to arrive and for a leftover first action to show
        // itself.
        step(400);
        EXPECT_EQ(firstCalls, 0);
        EXPECT_EQ(secondCalls, 1);
    }
}

TEST_F(MainRig, AnEndActionMayStartTheNextMoveWhichKeepsItsOwnLockAndAction) {
    rig->_smoothWinSpeed = 0.2f;
    int winCalls = 0;
    // The second move starts inside the first one's end action. The rig has to finish its own
    // unlocking and let go of the old action before the call, or it would wipe out what the new
    // move has just set.
    rig->ToGamePosition([&] { rig->ToWinPosition([&] { ++winCalls; }); });
    // A game move runs unlocked, so moving and locked together can only mean the win move.
    ASSERT_TRUE(step_until([&] { return rig->IsMoving() && rig->IsLock(); }, 400));
    EXPECT_TRUE(step_until([&] { return winCalls == 1; }, 400));
    EXPECT_FALSE(rig->IsLock());
}

TEST_F(MainRig, TheEndActionWaitsWhileTheTargetRunsAway) {
    rig->_smoothGameSpeed = 0.1f;
    int calls = 0;
    rig->ToGamePosition([&] { ++calls; });
    // Four seconds, far longer than the 0.1 second tween, so the tween is not what holds the
    // action back. With 8 / 60 of the gap closed per frame, a target moving 0.25 a frame stays
    // about 1.6 units ahead.
    for (int f = 0; f < 240; ++f) {
        target->transform().translate({0.25f, 0.0f, 0.0f}); // 15 units a second
        step();
    }
    EXPECT_EQ(calls, 0) << "the camera never settles on a target that outruns it";
    EXPECT_TRUE(step_until([&] { return calls == 1; }, 600)) << "once the target stops, the camera arrives";
}

TEST_F(MainRig, StopMoveDropsTheEndActionAndLeavesTheTweensToStopMoveTweens) {
    int calls = 0;
    rig->ToGamePosition([&] { ++calls; });
    step(3);
    rig->StopMove();
    // StopMove leaves the tweens running. This relies on the rig's default _smoothGameSpeed
    // lasting longer than the three frames stepped above.
    EXPECT_TRUE(engine::tween::tweens().is_tweening_id(MoveIds::kGamePosition));
    rig->StopMoveTweens();
    EXPECT_FALSE(engine::tween::tweens().is_tweening_id(MoveIds::kGamePosition));
    EXPECT_FALSE(engine::tween::tweens().is_tweening_id(MoveIds::kGameRotation));
    step(300);
    EXPECT_EQ(calls, 0);
}

// The action must be dropped together with the rig; the frames after the destruction give a
// leftover tween or wait the chance to run it.
TEST_F(MainRig, DestroyingTheRigEndsItsMoveWithoutTheEndAction) {
    int calls = 0;
    rig->ToGamePosition([&] { ++calls; });
    step(2);
    engine::destroy(&rig->game_object());
    step(300);
    EXPECT_EQ(calls, 0);
}

// [SECTION] framings

struct FramingCase {
    const char* name;
    std::function<void(MainCamera&, std::function<void()>)> move;
    glm::vec3 offset, rotation;
    const char* positionId;
    const char* rotationId;
    bool locked;
};

TEST_F(MainRig, EachMoveTakesItsFramingIdsAndLock) {
    rig->_gameOffset = {1, 3, -5};
    rig->_gameRotation = {15, 5, 0};
    rig->_smoothGameSpeed = 0.3f;
    rig->_winOffset = {-2, 2, -6};
    rig->_winRotation = {8, 20, 0};
    rig->_smoothWinSpeed = 0.4f;
    // The rows copy the rig's offsets and rotations, so the fields above have to be set before the
    // table is built.
    const FramingCase cases[] = {
        {"menu", [](MainCamera& c, auto a) { c.ToMenuPosition(a); }, rig->_menuOffset, rig->_menuRotation,
         MoveIds::kMenuPosition, MoveIds::kMenuRotation, true},
        {"game", [](MainCamera& c, auto a) { c.ToGamePosition(a); }, rig->_gameOffset, rig->_gameRotation,
         MoveIds::kGamePosition, MoveIds::kGameRotation, false},
        {"win", [](MainCamera& c, auto a) { c.ToWinPosition(a); }, rig->_winOffset, rig->_winRotation,
         MoveIds::kWinPosition, MoveIds::kWinRotation, true},
    };
    // Lists the ids of all three moves, so the loop can also show that the other two kinds stay
    // idle.
    const char* allIds[] = {MoveIds::kGamePosition, MoveIds::kGameRotation, MoveIds::kMenuPosition,
                            MoveIds::kMenuRotation, MoveIds::kWinPosition, MoveIds::kWinRotation};
    auto& tweens = engine::tween::tweens();
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool arrived = false;
        c.move(*rig, [&] { arrived = true; });
        EXPECT_EQ(rig->IsLock(), c.locked);
        // One frame is well inside the shortest tween here, 0.3 seconds or 18 frames, so the
        // move's ids must still be active.
        step();
        for (const char* id : allIds) {
            // Compared as strings, because == on two char pointers would compare addresses.
            const bool mine = std::string(id) == c.positionId || std::string(id) == c.rotationId;
            EXPECT_EQ(tweens.is_tweening_id(id), mine) << id;
        }
        // Waiting for the arrival also lets this move's tweens end before the next row checks for
        // idle ids.
        ASSERT_TRUE(step_until([&] { return arrived; }, 600));
        EXPECT_TRUE(Near(rig->CurOffset(), c.offset, 1e-5f));
        EXPECT_TRUE(Near(Position(), Target() + c.offset, 1e-4f));
        EXPECT_LT(RotationGap(rig->transform().rotation(), engine::quat_from_euler(c.rotation)), 1e-6f);
        EXPECT_FALSE(rig->IsLock());
    }
}

// The garage rig reuses the ids of the game rig: the garage move runs under kGamePosition and the
// car move under kWinPosition. The car framing comes in as arguments, while the other two are read
// from fields.
TEST_F(GarageRig, EachMoveTakesItsFramingIdsAndLock) {
    rig->_garageOffset = {0, 4, -7};
    rig->_garageRotation = {22, 0, 0};
    rig->_smoothGarageSpeed = 0.3f;
    rig->_smoothCarSpeed = 0.2f;
    const glm::vec3 carOffset{3, 1.5f, -3}, carRotation{10, -40, 0};
    struct Case {
        const char* name;
        std::function<void(MainMetaGarageCamera&, std::function<void()>)> move;
        glm::vec3 offset, rotation;
        const char* positionId;
        bool locked;
    };
    const Case cases[] = {
        {"menu", [](auto& c, auto a) { c.ToMenuPosition(a); }, rig->_menuOffset, rig->_menuRotation,
         MoveIds::kMenuPosition, true},
        {"garage", [](auto& c, auto a) { c.ToGaragePosition(a); }, rig->_garageOffset, rig->_garageRotation,
         MoveIds::kGamePosition, false},
        {"car", [&](auto& c, auto a) { c.ToCarPosition(carOffset, carRotation, a); }, carOffset, carRotation,
         MoveIds::kWinPosition, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool arrived = false;
        c.move(*rig, [&] { arrived = true; });
        EXPECT_EQ(rig->IsLock(), c.locked);
        step();
        EXPECT_TRUE(engine::tween::tweens().is_tweening_id(c.positionId));
        ASSERT_TRUE(step_until([&] { return arrived; }, 600));
        EXPECT_TRUE(Near(Position(), Target() + c.offset, 1e-4f));
        EXPECT_LT(RotationGap(rig->transform().rotation(), engine::quat_from_euler(c.rotation)), 1e-6f);
    }
}

TEST_F(MainRig, SetTargetSnapsTheRotationAndGlidesToTheMenuFramingOfTheNewTarget) {
    GameObject* other = GameObject::create("Other");
    other->transform().set_position({-4, 0, 10});
    rig->_smoothMenuSpeed = 3.0f; // not used: SetTarget moves at once
    rig->SetTarget(other);
    EXPECT_TRUE(rig->IsLock());
    // Two frames are enough for offset and rotation, where a 3 second tween would need 180; the
    // position still has to travel, which the next wait covers.
    step(2);
    EXPECT_LT(RotationGap(rig->transform().rotation(), engine::quat_from_euler(rig->_menuRotation)), 1e-6f);
    EXPECT_TRUE(Near(rig->CurOffset(), rig->_menuOffset, 1e-6f));
    EXPECT_TRUE(step_until([&] { return !rig->IsMoving(); }, 600));
    EXPECT_TRUE(Near(Position(), other->transform().position() + rig->_menuOffset, 1e-4f));
    EXPECT_FALSE(rig->IsLock());
}

// [SECTION] following

TEST_F(MainRig, FollowingClosesItsShareOfTheWayToTheScaledOffsetUnlessLocked) {
    struct Case {
        const char* name;
        bool lock;
        float factor, battle, smooth, dt;
    };
    const Case cases[] = {
        {"locked stays", true, 1, 0, 8, 0.1f},
        {"a share of the way", false, 1, 0, 2, 0.1f},
        {"factor and battle offset add up", false, 0.5f, 0.25f, 3, 0.1f},
        {"a long frame lands on the goal", false, 1, 0.5f, 8, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform().set_position({0, 0, 0});
        // The offset of a settled instant move, then the case's settings.
        rig->_menuOffset = {0, 4, -8};
        rig->SetTarget(target);
        step_until([&] { return !rig->IsMoving(); }, 600);
        // No frame runs from here to the check, so the single FollowTarget call is the only thing
        // that moves the rig.
        rig->transform().set_position({10, 10, 10});
        // Set after the rig has settled, because the end of the move unlocks it.
        rig->SetLock(c.lock);
        rig->SetOffsetFactorCamera(c.factor);
        rig->SetOffsetBattleCamera(c.battle);
        rig->_smoothSpeed = c.smooth;
        const glm::vec3 before = Position();
        rig->FollowTarget(c.dt);
        const glm::vec3 goal = Target() + glm::vec3(0, 4, -8) * (c.factor + c.battle);
        // In the last case 8 * 0.5 is 4; without the cap the camera would shoot past the goal by
        // three times the gap.
        const float share = c.lock ? 0.0f : std::min(1.0f, c.smooth * c.dt);
        EXPECT_TRUE(Near(Position(), before + (goal - before) * share, 1e-4f));
        // Returns the scale to 1 + 0, so the next case settles on the plain offset.
        rig->SetOffsetFactorCamera(1);
        rig->SetOffsetBattleCamera(0);
    }
}

TEST_F(MainRig, TheFrameLoopFollowsAMovingTargetInTheGameFraming) {
    rig->_smoothGameSpeed = 0.1f;
    bool arrived = false;
    rig->ToGamePosition([&] { arrived = true; });
    ASSERT_TRUE(step_until([&] { return arrived; }, 600));
    for (int f = 0; f < 60; ++f) {
        target->transform().translate({0.02f, 0, 0});
        step();
    }
    // The moving target leaves the rig slightly behind; at 13 percent a frame, two seconds at rest
    // reduce that gap far below the tolerance.
    step(120);
    EXPECT_TRUE(Near(Position(), Target() + rig->_gameOffset, 1e-3f));
}

TEST_F(MainRig, TheRigMovesTheCameraViewOnItsObject) {
    EXPECT_EQ(rig->View(), nullptr);
    auto* view = rig->game_object().add_component<engine::render::CameraView>();
    // The view is found although the earlier call returned null, so a failed lookup must not be
    // remembered.
    EXPECT_EQ(rig->View(), view);
    bool arrived = false;
    rig->ToWinPosition([&] { arrived = true; });
    ASSERT_TRUE(step_until([&] { return arrived; }, 600));
    // Read through placed(), which gives the pose used for drawing, to show that the rig's
    // transform reaches the camera.
    const engine::render::Camera& seen = view->placed(720, 1280);
    EXPECT_TRUE(Near(seen.position, Target() + rig->_winOffset, 1e-4f));
    EXPECT_LT(RotationGap(seen.rotation, engine::quat_from_euler(rig->_winRotation)), 1e-6f);
}

TEST_F(MainRig, ActivateRotateLocksAndRotateSetsTheLocalRotation) {
    rig->ActivateRotate(false);
    EXPECT_FALSE(rig->IsLock());
    rig->ActivateRotate(true);
    EXPECT_TRUE(rig->IsLock());
    const glm::quat aim = engine::quat_from_euler({10, 30, 0});
    // Takes effect at once: the rotation is checked without a frame in between.
    rig->Rotate(aim);
    EXPECT_LT(RotationGap(rig->transform().local_rotation(), aim), 1e-7f);
}

// [SECTION] shake and fireworks

TEST_F(MainRig, ShakeTurnsTheScreenCameraAndBringsItBack) {
    GameObject* screen = GameObject::create("ScreenCamera");
    screen->add_component<engine::render::CameraView>();
    // Not the identity, so a shake that ended by clearing the rotation would fail.
    const glm::quat rest = engine::quat_from_euler({20, 45, 0});
    screen->transform().set_rotation(rest);
    rig->_timeShake = 0.5f;
    rig->_directionShake = {3, 3, 0};
    // The screen camera was not handed to the rig, and the rig has no view of its own, so Shake
    // has to find the camera by itself.
    rig->Shake();
    float largest = 0.0f;
    for (int f = 0; f < 20; ++f) {
        step();
        // The largest gap over the frames is kept, because a shake may pass through the rest
        // position in any single one. A gap of 1e-6 corresponds to a turn of about 0.16 degrees.
        largest = std::max(largest, RotationGap(screen->transform().rotation(), rest));
    }
    EXPECT_GT(largest, 1e-6f) << "the screen camera turned";
    // Together with the first 20 frames this makes one second, twice the length of the shake.
    step(40);
    EXPECT_LT(RotationGap(screen->transform().rotation(), rest), 1e-7f) << "and came back";
    EXPECT_LT(RotationGap(rig->transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-7f) << "the rig itself did not turn";
}

TEST_F(MainRig, FireworksAreAskedForAtTheSpawnPointAndMoveWithIt) {
    auto sound = std::make_unique<engine::HeadlessSoundService>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good for as long as
    // the engine keeps this service.
    auto* recorder = sound.get();
    eng().set_sound(std::move(sound));
    GameObject* point = GameObject::create("WinPoint");
    point->transform().set_position({2, 5, 3});
    rig->_winSpawnObject = engine::Ref<GameObject>(point);
    rig->_fireworksAudioClip = "fireworks";

    GameObject* spawned = nullptr;
    TypeEffectVisualEnum askedType{};
    glm::vec3 askedAt(0.0f);
    // The rig does not create the effect. It asks for a type at a position and passes an action,
    // which the receiver calls with the object it made.
    rig->ShowFireworks([&](TypeEffectVisualEnum type, const glm::vec3& at, EffectSpawnedAction placed) {
        askedType = type;
        askedAt = at;
        spawned = GameObject::create("Effect");
        // Placed and turned wrongly, so the zero local pose checked below can only come from the
        // rig's action.
        spawned->transform().set_position(at + glm::vec3(7, 7, 7));
        spawned->transform().set_rotation(engine::quat_from_euler({0, 90, 0}));
        placed(spawned);
    });
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(askedType, TypeEffectVisualEnum::EffectFireworks);
    EXPECT_TRUE(Near(askedAt, {2, 5, 3}, 1e-6f));
    EXPECT_EQ(spawned->parent(), point);
    EXPECT_TRUE(Near(spawned->transform().local_position(), glm::vec3(0), 1e-6f));
    EXPECT_LT(RotationGap(spawned->transform().local_rotation(), glm::quat(1, 0, 0, 0)), 1e-7f);
    // Moving the point alone shows that the effect is attached to it rather than just copied to
    // its position.
    point->transform().set_position({-1, 6, 0});
    EXPECT_TRUE(Near(spawned->transform().position(), {-1, 6, 0}, 1e-6f));

    int plays = 0;
    for (const auto& call : recorder->calls()) {
        // The condition adds 1 for a matching call and 0 otherwise.
        plays += call.op == "play_sound" && call.clip == "fireworks";
    }
    EXPECT_EQ(plays, 1);
}

TEST_F(GarageRig, FireworksUseTheGaragePointAndNoActionMeansOnlyTheSound) {
    GameObject* point = GameObject::create("FireworkPoint");
    point->transform().set_position({0, 3, 1});
    rig->_fireworkSpawnObject = engine::Ref<GameObject>(point);
    glm::vec3 askedAt(0.0f);
    // The spawned action is left uncalled, so the rig can't count on an effect being delivered.
    rig->ShowFireworks([&](TypeEffectVisualEnum, const glm::vec3& at, EffectSpawnedAction) { askedAt = at; });
    EXPECT_TRUE(Near(askedAt, {0, 3, 1}, 1e-6f));
    // An empty action can't be called, so the rig has to test it first.
    rig->ShowFireworks({}); // nothing to ask; must not fail
}

} // namespace
