/*
 * Checks that vibration triggers become calls on the engine's haptics and that the player's
 * setting can silence them. The fixture replaces the haptics with a recorder that notes calls as
 * text. One test compares trigger and pattern pair by pair; the other two switch the setting off
 * through DataManager and watch when that takes effect and when it stops counting.
 */
#include "core/VibrationManager.h"

#include "engine/services/Paths.h"
#include "persistence/DataManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

using Common::BaseLogic::VibrationManager;
using Common::BaseLogic::Data::DataManager;

namespace {

class VibrationManagerTest : public test::EngineFixture {
protected:
    // Done in the constructor, which runs before the test body: the manager initialises the
    // haptics when it wakes, and that call has to reach the recorder.
    VibrationManagerTest() {
        auto haptics = std::make_unique<engine::RecordingHaptics>();
        // The plain pointer is taken before the move, since haptics is empty afterwards. The
        // engine owns the recorder, so the pointer is good only while the engine keeps it.
        recorded = haptics.get();
        eng().set_haptics(std::move(haptics));
    }
    engine::RecordingHaptics* recorded = nullptr;
    test_support::ScopedDataDir dir;
};

TEST_F(VibrationManagerTest, EachTriggerAsksForItsPattern) {
    auto& v = VibrationManager::Instance();
    struct Case { void (VibrationManager::*call)(); const char* expected; };
    const Case cases[] = {
        {&VibrationManager::TriggerDefault, "default"},       {&VibrationManager::TriggerVibrate, "vibrate"},
        {&VibrationManager::TriggerSelection, "pattern:0"},   {&VibrationManager::TriggerSuccess, "pattern:1"},
        {&VibrationManager::TriggerWarning, "pattern:2"},     {&VibrationManager::TriggerFailure, "pattern:3"},
        {&VibrationManager::TriggerLightImpact, "pattern:4"}, {&VibrationManager::TriggerMediumImpact, "pattern:5"},
        {&VibrationManager::TriggerHeavyImpact, "pattern:6"},
    };
    ASSERT_EQ(recorded->calls, std::vector<std::string>{"init"}) << "waking initialises the haptics";
    for (const auto& c : cases) {
        // Clearing removes the "init" entry before the first trigger and the previous trigger's
        // entry after that, so the comparison sees one call alone.
        recorded->calls.clear();
        (v.*c.call)();
        EXPECT_EQ(recorded->calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(VibrationManagerTest, ThePlayersSettingIsReadAtEveryCall) {
    auto& dm = DataManager::Instance();
    dm.Init("P", false, std::nullopt, "EN");
    step();
    auto& v = VibrationManager::Instance();
    recorded->calls.clear();
    // Changed while v is already awake, so a value remembered from waking would fail here.
    dm.SetVibrationValue(false, false);
    v.TriggerLightImpact();
    v.TriggerDefault();
    v.TriggerVibrate();
    EXPECT_TRUE(recorded->calls.empty());
    dm.SetVibrationValue(true, false);
    v.TriggerLightImpact();
    // Exactly one entry: the three silenced triggers are dropped, not held back and played later.
    EXPECT_EQ(recorded->calls, std::vector<std::string>{"pattern:4"});
}

// The setting's keeper lies above this layer and hands its reader in; once the keeper is gone the
// reader is not called (it would read a destroyed data manager) and vibration has its new-player
// value, on.
TEST_F(VibrationManagerTest, WithTheDataManagerGoneVibrationIsOn) {
    auto& dm = DataManager::Instance();
    dm.Init("P", false, std::nullopt, "EN");
    step();
    dm.SetVibrationValue(false, false);
    auto& v = VibrationManager::Instance();
    recorded->calls.clear();
    v.TriggerSuccess();
    // Proves that the setting was off and obeyed before the data manager goes; without this the
    // last check would show nothing.
    ASSERT_TRUE(recorded->calls.empty());
    engine::destroy(&dm.game_object());
    step();
    ASSERT_FALSE(DataManager::IsAwake());
    v.TriggerSuccess();
    EXPECT_EQ(recorded->calls, std::vector<std::string>{"pattern:1"});
}

} // namespace
