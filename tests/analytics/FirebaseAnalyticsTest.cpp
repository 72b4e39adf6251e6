/*
 * Checks the path of an analytics event from the sender to the service and on to a file of JSON
 * lines. The sender first asks the service whether it is usable and forwards events only after the
 * answer "Available", while the log shows them either way. The answer comes through a callback on
 * a later frame, so tests step before sending, and one of them holds the answer back until the
 * sender is gone. The last two tests use the local service alone and look at how it treats its
 * file.
 */
#include "analytics/FirebaseAnalytics.h"

#include "engine/services/Analytics.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using Common::BaseLogic::FirebaseAnalytics;

namespace {

class FirebaseAnalyticsTest : public test::EngineFixture {
protected:
    // Must run before the sender is first asked for, so that the sender checks this service. The
    // status is the answer the check will give. The engine takes ownership, and the returned
    // reference stays good only while the engine keeps this service.
    engine::LocalAnalytics& UseService(std::string status) {
        auto service = std::make_unique<engine::LocalAnalytics>(dir.file("events.jsonl"), std::move(status));
        auto* raw = service.get();
        eng().set_analytics(std::move(service));
        return *raw;
    }
    test_support::TempDir dir;
};

TEST_F(FirebaseAnalyticsTest, LevelEventsReachTheServiceOnceItIsReady) {
    auto& service = UseService("Available");
    auto& sender = FirebaseAnalytics::Instance();
    step(); // start: the check is asked
    EXPECT_FALSE(sender.firebaseApp()) << "the check answers on a later frame, not inside the call";
    step(2);
    ASSERT_TRUE(sender.firebaseApp());

    engine::LogCapture log;
    sender.SendLogLevelStart(12);
    sender.SendLogLevelCompleted(12);
    sender.SendLogRestartLevel(3);
    EXPECT_TRUE(log.contains("<color=#00FF00>StartLevel_12</color>")) << "every event is logged in green";

    // INIT_FIREBASE comes first because the sender itself sends it on becoming ready, ahead of any
    // level event.
    const std::vector<std::string> expected = {"INIT_FIREBASE", "StartLevel_12", "CompleteLevel_12", "Restart_3"};
    EXPECT_EQ(service.events(), expected);
    EXPECT_EQ(engine::LocalAnalytics::read_events(dir.file("events.jsonl")), expected) << "appended as JSON lines";
}

TEST_F(FirebaseAnalyticsTest, AnUnavailableServiceGetsNothingButTheLogStillShowsEvents) {
    auto& service = UseService("UnavailableMissing");
    auto& sender = FirebaseAnalytics::Instance();
    engine::LogCapture log;
    step(3);
    EXPECT_FALSE(sender.firebaseApp());
    EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    sender.SendLogLevelStart(1);
    EXPECT_TRUE(log.contains("StartLevel_1"));
    // Not even INIT_FIREBASE is sent when the check fails.
    EXPECT_TRUE(service.events().empty());
}

// A service that answers only when the test says so.
struct ManualAnalytics : engine::Analytics {
    // The stored callback lets a test choose the moment of the answer, even after the object that
    // asked has been destroyed.
    std::function<void(const std::string&)> pending;
    std::vector<std::string> sent;
    void check_and_fix_dependencies(std::function<void(const std::string&)> done) override { pending = std::move(done); }
    std::string default_app() const override { return "manual"; }
    void log_event(const std::string& name) override { sent.push_back(name); }
};

TEST_F(FirebaseAnalyticsTest, ASenderGoneBeforeTheAnswerIsNotCalled) {
    auto service = std::make_unique<ManualAnalytics>();
    auto* manual = service.get();
    eng().set_analytics(std::move(service));
    auto& sender = FirebaseAnalytics::Instance();
    step();
    ASSERT_TRUE(manual->pending) << "the check was asked before the first frame";
    engine::destroy(&sender.game_object());
    step();
    // Guards the point of the test: the answer below must arrive when no sender exists. A callback
    // that still used the sender would touch a destroyed object here.
    ASSERT_FALSE(FirebaseAnalytics::IsAwake());
    manual->pending("Available");
    EXPECT_TRUE(manual->sent.empty());
}

TEST(LocalAnalyticsFile, DamagedLinesAreSkippedWhenReadBack) {
    test_support::TempDir dir;
    {
        // The inner scope ends this service before the damaged lines are written; a second service
        // then appends to the same file, so good lines lie on both sides of the bad ones.
        engine::LocalAnalytics service(dir.file("e.jsonl"));
        service.log_event("A");
    }
    { std::ofstream(dir.file("e.jsonl"), std::ios::app) << "{not json\n{\"time\":1}\n"; }
    {
        engine::LocalAnalytics service(dir.file("e.jsonl"));
        service.log_event("B \"quoted\"");
    }
    // Two kinds of line are skipped: one that is not JSON, and one that is valid JSON but has no
    // event name. Quotes inside a name survive the round trip, and a missing file reads as an
    // empty list.
    EXPECT_EQ(engine::LocalAnalytics::read_events(dir.file("e.jsonl")), (std::vector<std::string>{"A", "B \"quoted\""}));
    EXPECT_TRUE(engine::LocalAnalytics::read_events(dir.file("missing.jsonl")).empty());
}

TEST(LocalAnalyticsFile, ALinkPlantedAsTheEventsFileIsNotFollowed) {
    test_support::TempDir dir;
    // The link's target lives in a separate folder, so a write that followed the link would change
    // a file outside the service's own folder.
    test_support::TempDir outside;
    { std::ofstream(outside.file("victim")) << "precious"; }
    std::filesystem::create_symlink(outside.file("victim"), dir.file("e.jsonl"));
    engine::LogCapture log;
    engine::LocalAnalytics service(dir.file("e.jsonl"));
    service.log_event("StartLevel_1");
    EXPECT_TRUE(log.contains("Couldn't append the analytics event")) << "the refusal is logged";
    std::ifstream in(outside.file("victim"));
    // Reads the whole target, so both an appended line and a truncation would show up.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    EXPECT_EQ(service.events(), std::vector<std::string>{"StartLevel_1"}) << "the event is still kept and logged";
}

} // namespace
