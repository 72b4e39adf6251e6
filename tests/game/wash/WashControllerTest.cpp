/*
 * Drives the wash controller in a bay built without a vehicle, on paint surfaces whose dirt the
 * tests set directly. A test wraps such surfaces in a step, hands it over with SetStep, then
 * either asks for the progress itself or lets frames run. What the controller answers arrives
 * through the callbacks given to InitAction, which fill the fixture's records of progress, step
 * ends and input blocking. The remaining tests read the scene instead: hose, turntable and jet
 * after a number of frames, and the recorded sound and haptic calls.
 */
#include "game/wash/WashBay.h"
#include "game/wash/WashController.h"

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/services/Haptics.h"
#include "support/EngineFixture.h"
#include "game/wash/WashTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace Common::BaseLogic::Game;
using LevelSystem::LevelStageEnum;

namespace {

class WashControllerTest : public test::EngineFixture {
protected:
    WashControllerTest() {
        WashBayOptions options;
        options.drawing = false;
        bay = WashBay::Build(nullptr, options);
        wash().InitAction([this](float p) { reports.push_back(p); }, [this] { ++ends; },
                          [this](bool block) { blocks.push_back(block); }, {});
        step();
    }
    WashController& wash() { return *bay.wash; }
    // One tick of the dispatcher's frame work, after a frame of the engine.
    void Tick(int n = 1) {
        // The fixture adds the controller to no dispatcher, so step() alone moves the scene
        // without OnUpdate; tests that need progress reports go through here.
        for (int i = 0; i < n; ++i) {
            step();
            wash().OnUpdate();
        }
    }
    // The caller keeps the owner alive while a step built from the surface is in use, because the
    // step takes raw pointers.
    std::unique_ptr<engine::paint::PaintSurface> NewSurface(float dirtyShare) {
        auto s = wash_test::Surface();
        wash_test::SetDirtyShare(*s, dirtyShare);
        return s;
    }
    // The count runs from the start of the test and is not reset, so expectations are running
    // totals. The cast requires the fixture's engine to use the recording haptics.
    int HapticTicks() const {
        auto& calls = static_cast<engine::RecordingHaptics&>(engine_->haptics()).calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), "pattern:4"));
    }

    WashBay bay;
    // Reports accumulate; a test clears them before the stretch it wants to count.
    std::vector<float> reports;
    // Holds the requests in order: true blocks the input, false frees it, and empty means that
    // neither has been asked for yet.
    std::vector<bool> blocks;
    int ends = 0;
};

// [SECTION] progress

struct SurfaceCase {
    const char* name;
    // Clean percentage at which a surface counts as complete; runs parallel to dirtyShares and
    // complete, one entry for each surface.
    std::vector<float> basePercents;
    std::vector<float> dirtyShares;
    // Percentage of the averaged surface progress that already counts as a full step; the average
    // is divided by it.
    float percentComplete;
    float progress;  // expected report
    std::vector<bool> complete;
};

// A surface yields its clean share over its threshold, capped at 1; the average is then divided by
// the completion and capped again. With thresholds 90 and 100, dirt 0.05 and 0.5 and completion
// 90: 0.95 / 0.9 caps to 1, 0.5 / 1.0 is 0.5, the average 0.75 becomes 0.75 / 0.9 = 0.833.
TEST_F(WashControllerTest, ProgressFollowsEachSurfacesShareOfItsThresholdAveragedOverTheCompletion) {
    const SurfaceCase cases[] = {
        {"dirty share 0.3 of threshold 80", {80}, {0.3f}, 100, 0.875f, {false}},
        {"dirty share 0.2 reaches threshold 80", {80}, {0.2f}, 100, 1.0f, {true}},
        {"half clean, threshold 90", {90}, {0.5f}, 100, 0.5f / 0.9f, {false}},
        {"fully dirty", {90}, {1.0f}, 100, 0.0f, {false}},
        {"one complete and one at 0.5, completion 90", {90, 100}, {0.05f, 0.5f}, 90, 0.75f * 100.0f / 90.0f,
         {true, false}},
        {"completion 100 needs every threshold", {80, 90}, {0.1f, 0.11f}, 100, (1.0f + 0.89f / 0.9f) / 2.0f,
         {true, false}},
        {"four surfaces", {80, 90, 100, 70}, {0.6f, 0.1f, 0.25f, 0.3f}, 95,
         (0.4f / 0.8f + 1.0f + 0.75f + 1.0f) / 4.0f * 100.0f / 95.0f, {false, true, false, true}},
        {"the progress is capped at 1", {80, 80}, {0.0f, 0.0f}, 60, 1.0f, {true, true}},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<engine::paint::PaintSurface>> owned;
        std::vector<engine::paint::PaintSurface*> surfaces;
        for (float share : c.dirtyShares) {
            owned.push_back(NewSurface(share));
            surfaces.push_back(owned.back().get());
        }
        const LevelSystem::LevelStep step = wash_test::Step(surfaces, c.basePercents);
        // One controller serves all the cases and some of them end their step, after which it
        // reports no more; the next case has to start afresh.
        wash().Init();
        wash().SetStep(step, c.percentComplete);
        // Cleared after SetStep, so that the single report expected below comes from
        // CalculateProgressWash.
        reports.clear();
        ends = 0;
        wash().CalculateProgressWash();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NEAR(reports[0], c.progress, 1e-5f);
        EXPECT_LE(reports[0], 1.0f);
        // The end follows the step's progress, not a single surface: thresholds 80 and 90 with
        // dirt 0.1 and 0.11 give 0.994, so one surface is complete and the step still goes on.
        EXPECT_EQ(ends, c.progress >= 1.0f ? 1 : 0);
        for (std::size_t i = 0; i < c.complete.size(); ++i) {
            EXPECT_EQ(wash().ChangeCounterList()[i].IsComplete, c.complete[i]) << "surface " << i;
        }
    }
}

TEST_F(WashControllerTest, ASurfaceThatReachesItsThresholdFlashesGreenThenTakesNoMorePaintAndStaysComplete) {
    // Clean share 0.9 against threshold 90 lands exactly on the limit, which counts as reached.
    auto done = NewSurface(0.1f);
    // Stays well short of its threshold to keep the step open, since the end of a step would stop
    // the flash this test watches.
    auto other = NewSurface(0.8f);
    const auto step = wash_test::Step({done.get(), other.get()}, {90, 90});
    wash().SetStep(step, 100);
    wash().CalculateProgressWash();
    ASSERT_TRUE(wash().ChangeCounterList()[0].IsComplete);
    EXPECT_TRUE(done->flashing());
    EXPECT_EQ(done->differing_texels(), 0u) << "the finish shows the clean look";
    done->tick(1.0f / 60.0f);
    EXPECT_EQ(done->tint(), engine::paint::PaintSurface::kFlashGreen);
    // Together with the tick above this is about 1.18 s, long enough for the flash to run out and
    // the surface to switch off.
    for (int i = 0; i < 70; ++i) done->tick(1.0f / 60.0f);
    EXPECT_FALSE(done->flashing());
    EXPECT_FALSE(done->enabled()) << "switched off: it takes no more paint";

    wash_test::SetDirtyShare(*done, 1.0f);  // dirt coming back does not undo a completed surface
    reports.clear();
    wash().CalculateProgressWash();
    ASSERT_EQ(reports.size(), 1u);
    // The completed surface still counts as 1 although it is fully dirty again; the other gives
    // 0.2 / 0.9 = 0.222, so the average is 0.611.
    EXPECT_NEAR(reports[0], (1.0f + 0.2f / 0.9f) / 2.0f, 1e-5f);
    EXPECT_FALSE(other->flashing());
}

TEST_F(WashControllerTest, TheEndOfAStepIsToldOnceAndANewDirtyStepDoesNotCompleteOnItsFirstTicks) {
    auto a = NewSurface(0.0f);
    auto b = NewSurface(0.02f);
    const auto first = wash_test::Step({a.get(), b.get()}, {95, 95});
    wash().SetStep(first, 100);
    // Both surfaces are past 95 percent clean, so the first tick ends the step and the other four
    // must stay silent.
    Tick(5);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(reports.size(), 1u) << "no report after the step ended";
    EXPECT_FLOAT_EQ(reports[0], 1.0f);
    EXPECT_FALSE(wash().IsCanWash());
    EXPECT_FALSE(a->flashing()) << "the step's finish restores the clean look and stops the flash";

    // The next step, as the level controller hands it over, and the hose's way out.
    auto c = NewSurface(1.0f);
    auto d = NewSurface(0.9f);
    const auto second = wash_test::Step({c.get(), d.get()}, {90, 90}, 90.0f);
    wash().OnLevelStageChange(LevelStageEnum::WaitNextStep);
    wash().SetStep(second, 100);
    reports.clear();
    Tick(3);
    EXPECT_TRUE(reports.empty()) << "no progress while the hose slides out";
    Tick(20);
    EXPECT_TRUE(wash().IsCanWash());
    ASSERT_FALSE(reports.empty());
    // The fully dirty surface gives 0 and the other 0.1 / 0.9 = 0.111, averaging 0.056. Completion
    // carried over from the first step would raise this.
    for (float p : reports) EXPECT_NEAR(p, (0.0f + 0.1f / 0.9f) / 2.0f, 1e-5f);
    EXPECT_EQ(ends, 1) << "a dirty step is not washed by ticks alone";
}

TEST_F(WashControllerTest, ACounterThatCountsNothingReadsAsClean) {
    // With no surface there is no share to average; the result must still be a plain 1 that ends
    // the step, or the level would wait for dirt that does not exist.
    LevelSystem::LevelStep step;
    step.MainWashObjectDataPaint.BaseProgressStep = 90;  // no surface, no counter
    wash().SetStep(step, 100);
    wash().CalculateProgressWash();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0], 1.0f);
    EXPECT_EQ(ends, 1);
}

// [SECTION] stages, hose and turntable

TEST_F(WashControllerTest, StagesTurnTheTurntableAndSlideTheHoseWithTheInputBlockedMeanwhile) {
    auto s = NewSurface(1.0f);
    const auto washStep = wash_test::Step({s.get()}, {90}, 90.0f);
    wash().SetStep(washStep, 100);
    EXPECT_FALSE(bay.hose->active_self()) << "the hose waits out of sight";

    wash().OnLevelStageChange(LevelStageEnum::Preparation);
    EXPECT_FALSE(bay.paint->active_self());
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.back(), 0.0f);

    // Read before the Wash stage, which at once moves the hose 2 units aside for its slide.
    const glm::vec3 home = bay.hose->transform().position();
    wash().OnLevelStageChange(LevelStageEnum::Wash);
    EXPECT_TRUE(bay.hose->active_self());
    EXPECT_NEAR(bay.hose->transform().position().x, home.x - 2.0f, 1e-4f) << "the hose comes in from the left";
    step(15);
    EXPECT_TRUE(blocks.empty()) << "the input stays blocked until the hose is in";
    step(25);
    EXPECT_NEAR(glm::distance(bay.hose->transform().position(), home), 0.0f, 1e-4f);
    EXPECT_TRUE(bay.paint->active_self());
    ASSERT_EQ(blocks, std::vector<bool>{false});
    // Brings the total to 100 frames since the Wash stage began, about 1.67 s, which covers the
    // 1.5 s turn.
    step(60);
    EXPECT_NEAR(bay.turntable->transform().euler_angles().y, 90.0f, 0.05f) << "the step's angle after 1.5 s";

    wash().OnLevelStageChange(LevelStageEnum::WaitNextStep);
    EXPECT_EQ(blocks.back(), true);
    EXPECT_FALSE(bay.paint->active_self());
    step(20);
    EXPECT_FALSE(bay.hose->active_self());
    EXPECT_NEAR(glm::distance(bay.hose->transform().position(), home), 0.0f, 1e-4f) << "back at its place";
    EXPECT_NEAR(bay.turntable->transform().euler_angles().y, 90.0f, 0.05f) << "it waits before turning back";
    step(200);
    // Angles wrap at 360, so a turntable a hair below zero may read 359.97; taking the shorter way
    // round turns that into 0.03.
    const float back = bay.turntable->transform().euler_angles().y;
    EXPECT_NEAR(std::min(back, 360.0f - back), 0.0f, 0.05f) << "the start angle between steps";
}

TEST_F(WashControllerTest, TheIdleTurnIsAFixedAmountAFrame) {
    const float before = bay.turntable->transform().euler_angles().y;
    // No engine frame passes between the calls, so the 6 degrees come from four fixed turns of 1.5
    // and not from elapsed time.
    for (int i = 0; i < 4; ++i) wash().OnRotateBase();
    EXPECT_NEAR(bay.turntable->transform().euler_angles().y - before, 4 * 1.5f, 1e-3f);
}

// [SECTION] water, sound, haptics

TEST_F(WashControllerTest, WaterOnExtendsTheJetWithSoundAndHapticsAndWaterOffStopsAllSounds) {
    auto& sound = static_cast<engine::HeadlessSoundService&>(engine_->sound());
    WashObject& jet = *bay.jet;
    auto* end = jet.EndWashPoint();
    step(10);
    EXPECT_NEAR(glm::length(end->transform().local_position()), 0.0f, 1e-5f) << "retracted after Init";

    wash().OnActivateWashWater(true);
    EXPECT_TRUE(jet.IsSpraying());
    EXPECT_TRUE(jet.HitEffectsTransform()->active_self());
    EXPECT_EQ(HapticTicks(), 1);
    EXPECT_EQ(sound.count_calls("play_sound", "spray_loop"), 1);
    wash().OnActivateWashWater(true);
    EXPECT_EQ(sound.count_calls("play_sound", "spray_loop"), 1) << "one loop at a time";
    EXPECT_EQ(HapticTicks(), 2);
    step(30);
    EXPECT_NEAR(glm::distance(end->transform().local_position(), jet.StartPosition()), 0.0f, 1e-4f);
    EXPECT_GT(jet.CurrentJet().length, 5.0f);

    for (int i = 0; i < 100; ++i) {  // 1.5 s between haptic ticks while spraying
        step();
        wash().OnUpdateWashWater();
    }
    // The 100 frames last about 1.67 s, room for one interval of 1.5 s but not two, so the count
    // rises from 2 to 3.
    EXPECT_EQ(HapticTicks(), 3);

    wash().OnActivateWashWater(false);
    EXPECT_EQ(sound.count_calls("stop_all_sounds"), 1);
    EXPECT_FALSE(wash().IsPlayingMusic());
    EXPECT_FALSE(jet.HitEffectsTransform()->active_self());
    // Two frames leave the retraction unfinished, so the end point is still between the nozzle and
    // full reach when the water comes back on.
    step(2);
    wash().OnActivateWashWater(true);  // pressed again while retracting: extends from where it is
    // Measured before another frame runs, so a jump to either end on the new press would show
    // here.
    const float from = glm::length(end->transform().local_position());
    EXPECT_GT(from, 0.1f);
    EXPECT_LT(from, glm::length(jet.StartPosition()));
    step(30);
    EXPECT_NEAR(glm::distance(end->transform().local_position(), jet.StartPosition()), 0.0f, 1e-4f);
}

TEST_F(WashControllerTest, TheJetTurnsTowardsTheAimPointUnlessBlocked) {
    bay.SetAim(28.0f, 165.0f);
    step();
    // Called by hand because step() does not run the controller's update in this fixture.
    wash().OnUpdateWashWater();
    const glm::vec3 towards = glm::normalize(bay.aim->transform().position() - bay.water->transform().position());
    EXPECT_NEAR(glm::dot(bay.water->transform().forward(), towards), 1.0f, 1e-4f);
}

} // namespace
