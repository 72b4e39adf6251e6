/*
 * Checks that a request for a rewarded video gets one result, and that videos are loaded and
 * reloaded without flooding the service. A request runs its "any" callback first and then one of
 * success, failed or skipped; for a video that opened, the answer waits until the frame after its
 * close. The tests choose fill and outcome in the local service's settings, record the callbacks
 * with Results and step frames. The loading tests read the frames of the service's recorded load
 * calls to measure the retries.
 */
#include "ads/AdmobRewardedAds.h"

#include "ads/AdsTestSupport.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"

#include <cmath>
#include <string>
#include <vector>

using Ads::AdmobRewardedAds;
using engine::ads::FillRule;
using engine::ads::ShowOutcome;

namespace {

// The callbacks of one request, in the order they ran.
struct Results {
    std::vector<std::string> order;
    std::int64_t frame = -1;
    // The callbacks keep references to this object and to the engine, so a Results must live until
    // its request has been answered. The frame is taken in "any", the first callback to run.
    void Ask(AdmobRewardedAds& ads, engine::Engine& e) {
        ads.ShowRewardedVideo([this, &e] { order.push_back("any"); frame = e.time().frame_count(); },
                              [this] { order.push_back("success"); }, [this] { order.push_back("failed"); },
                              [this] { order.push_back("skipped"); });
    }
};

class Rewarded : public test::AdsFixture {};

// [SECTION] results

struct ResultCase {
    const char* what;
    const char* fill;
    ShowOutcome outcome;
    bool press_skip;
    float seconds; // real seconds to wait for the result
    std::vector<std::string> order;
    bool cool_down_restarted;
    const char* toast_key; // empty: no toast
};

// GoogleTest finds this function by its name and argument type and uses it to print the parameter;
// without it a failure would list the raw bytes of the struct.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.what; }

class RewardedResults : public test::AdsFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RewardedResults, OneRequestGetsItsOneResultAndTheNextRequestIsFree) {
    const ResultCase& c = GetParam();
    // Fill and outcome come before MakeController, because the first video is already loaded
    // inside it.
    ads_.settings().rewarded_fill = *FillRule::parse(c.fill);
    ads_.settings().outcome = c.outcome;
    auto config = test::TestAdsConfig();
    config.msgError = "video_failed";
    config.msgSkipped = "video_skipped";
    auto& controller = MakeController(config);
    const double before = controller.LastShowingTime();

    Results r;
    r.Ask(*rewarded_, eng());
    step(2);
    if (c.press_skip) ads_.press_skip();
    StepSeconds(c.seconds);
    EXPECT_EQ(r.order, c.order) << c.what;
    EXPECT_FALSE(rewarded_->VideoIsRequested()) << c.what;
    EXPECT_FALSE(ads_.is_full_screen_open()) << c.what;
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f) << c.what;
    EXPECT_FLOAT_EQ(sound().ads_gain(), 1.0f) << c.what;
    // Only a video watched to its end restarts the interstitial's cool-down and two-tap block.
    // After a skip or a failure the last showing time must be exactly the old value.
    if (c.cool_down_restarted) {
        EXPECT_GT(controller.LastShowingTime(), before) << c.what;
        EXPECT_TRUE(controller.WaitingForTwoClicks()) << c.what;
    } else {
        EXPECT_EQ(controller.LastShowingTime(), before) << c.what;
        EXPECT_FALSE(controller.WaitingForTwoClicks()) << c.what;
    }
    auto& toast = engine::ui::Toast::instance();
    if (*c.toast_key) {
        // The configuration holds text keys, not messages, so the toast is compared with the
        // localized text, which must not be empty.
        const std::string text = ZephTools::ZephLocalizationManager::Instance().GetLocalText(c.toast_key);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(toast.message(), text) << c.what;
    } else {
        EXPECT_EQ(toast.phase(), engine::ui::Toast::Phase::Hidden) << c.what;
    }

    // Whatever happened, a later request is served once a video is there.
    ads_.settings().rewarded_fill = *FillRule::parse("always");
    ads_.settings().outcome = ShowOutcome::Finish;
    // In the "not loaded" case a retry is still waiting, so the test waits a little longer than
    // one retry interval for it to find the new fill. No taps are made, so after a watched video
    // the two-tap block still stands, and the next request is served all the same: the block holds
    // back interstitials, not rewarded videos.
    StepSeconds(AdmobRewardedAds::kRetrySeconds + 0.1f);
    Results next;
    next.Ask(*rewarded_, eng());
    StepSeconds(1.5f);
    EXPECT_EQ(next.order, (std::vector<std::string>{"any", "success"})) << c.what;
}

// The waits follow from the outcome: a finished video runs for 1 s and gets 1.5 s, a silent one
// needs the whole show timeout, and an unloaded one needs no wait because it fails inside the
// call.
INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedResults,
    ::testing::Values(
        ResultCase{"watched to the end", "always", ShowOutcome::Finish, false, 1.5f, {"any", "success"}, true, ""},
        ResultCase{"skipped", "always", ShowOutcome::Player, true, 0.2f, {"any", "skipped"}, false, "video_skipped"},
        ResultCase{"show fails", "always", ShowOutcome::FailShow, false, 0.2f, {"any", "failed"}, false, "video_failed"},
        ResultCase{"not loaded", "never", ShowOutcome::Player, false, 0.0f, {"any", "failed"}, false, "video_failed"},
        ResultCase{"never heard of again", "always", ShowOutcome::Silent, false,
                   AdmobRewardedAds::kShowTimeoutSeconds + 0.2f, {"any", "failed"}, false, "video_failed"}),
    [](const ::testing::TestParamInfo<ResultCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            // Test names may hold only letters, digits and underscores, so "show fails" becomes
            // "show_fails". The cast matters because isalnum is undefined for negative char
            // values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(Rewarded, NotLoadedFailsAtOnceInsideTheCall) {
    ads_.settings().rewarded_fill = *FillRule::parse("never");
    MakeController();
    Results r;
    r.Ask(*rewarded_, eng());
    EXPECT_EQ(r.order, (std::vector<std::string>{"any", "failed"}));
    EXPECT_EQ(ads_.count_calls("show", "rewarded"), 0);
}

// The second request comes in the same frame as the first and the third while the video plays.
// Both are dropped without a single callback, not even "any", so a caller must not count on an
// answer to a repeated tap.
TEST_F(Rewarded, ADoubleTapGivesOneVideoAndOneResult) {
    ads_.settings().outcome = ShowOutcome::Finish;
    MakeController();
    Results first, second, third;
    first.Ask(*rewarded_, eng());
    second.Ask(*rewarded_, eng());
    step(2);
    ASSERT_TRUE(ads_.is_full_screen_open());
    third.Ask(*rewarded_, eng()); // a tap that got through while it plays
    StepSeconds(1.5f);
    EXPECT_EQ(first.order, (std::vector<std::string>{"any", "success"}));
    EXPECT_TRUE(second.order.empty());
    EXPECT_TRUE(third.order.empty());
    EXPECT_EQ(ads_.count_calls("show", "rewarded"), 1);
}

TEST_F(Rewarded, TheResultComesOneFrameAfterTheClose) {
    MakeController();
    Results r;
    r.Ask(*rewarded_, eng());
    step(2);
    ASSERT_TRUE(ads_.is_full_screen_open());
    std::int64_t closed = -1;
    // 99 cannot be a real count here, so the 0 expected below also proves that the close handler
    // ran.
    std::size_t results_at_close = 99;
    rewarded_->RewardBasedVideo()->closed.subscribe([&] {
        closed = eng().time().frame_count();
        results_at_close = r.order.size();
    });
    StepSeconds(1.1f); // the video runs to its end
    // The reward is noted when the video reaches its end, while the overlay is still open; the
    // close then turns it into the success result.
    EXPECT_TRUE(rewarded_->WasCurrentVideoRewarded());
    ads_.press_close();
    step(3);
    ASSERT_GE(closed, 0);
    EXPECT_EQ(results_at_close, 0u) << "not from inside the network's event";
    EXPECT_EQ(r.frame, closed + 1);
    EXPECT_EQ(r.order, (std::vector<std::string>{"any", "success"}));
    EXPECT_EQ(ads_.count_calls("create", "rewarded"), 2) << "the next video is loaded after the close";
}

TEST_F(Rewarded, TimeAndSoundStandStillWhileAVideoIsOpen) {
    MakeController();
    rewarded_->ShowRewardedVideo(nullptr, nullptr, nullptr, nullptr);
    step(2);
    ASSERT_TRUE(ads_.is_full_screen_open());
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 0.0f);
    EXPECT_FLOAT_EQ(sound().ads_gain(), 0.0f);
    EXPECT_TRUE(sound().is_all_paused_by("ads"));
    ads_.press_skip();
    step(2);
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(sound().ads_gain(), 1.0f);
    EXPECT_FALSE(sound().is_all_paused());
}

TEST_F(Rewarded, AVideoReplacedWhileOpenStillClosesAndAnswers) {
    MakeController();
    Results r;
    r.Ask(*rewarded_, eng());
    step(2);
    ASSERT_TRUE(ads_.is_full_screen_open());
    // Replaces the video object while its overlay is on screen. The pending request must still
    // hear of the close, or the caller would get no answer and the game would stay stopped.
    rewarded_->RequestRewardBasedVideo(); // the open video's object is let go
    ads_.press_skip();
    step(3);
    EXPECT_EQ(r.order, (std::vector<std::string>{"any", "skipped"}));
    EXPECT_FLOAT_EQ(eng().time().time_scale(), 1.0f);
    EXPECT_FALSE(sound().is_all_paused());
}

// [SECTION] loading

// Frames at which rewarded videos were loaded after `from`.
std::vector<std::int64_t> LoadFrames(const engine::ads::LocalAdsService& ads, std::int64_t from) {
    std::vector<std::int64_t> out;
    for (const auto& call : ads.calls()) {
        if (call.op == "load" && call.format == "rewarded" && call.frame > from) out.push_back(call.frame);
    }
    return out;
}

TEST_F(Rewarded, AFailedLoadIsRetriedEveryTwoRealSecondsEvenWithTimeStopped) {
    ads_.settings().rewarded_fill = *FillRule::parse("never");
    // Stopped before MakeController, so that even the first retry has to count real time.
    eng().time().set_time_scale(0.0f);
    MakeController();
    const double game_time = eng().time().time();
    StepSeconds(10.0f);
    EXPECT_DOUBLE_EQ(eng().time().time(), game_time);
    auto frames = LoadFrames(ads_, 0);
    ASSERT_EQ(frames.size(), 5u) << "the first load and a retry every 2 s";
    for (std::size_t i = 1; i < frames.size(); ++i) {
        // At 60 frames a second 2 s are 120 frames; up to two more are allowed for the failure to
        // come back and the retry to run.
        const auto gap = frames[i] - frames[i - 1];
        EXPECT_GE(gap, 120) << i;
        EXPECT_LE(gap, 122) << i;
    }
}

// Failures brought on by hand must join the waiting retry instead of starting their own. Chains
// begun 30 frames apart would leave gaps of about 30 and 90 frames, well under the 119 demanded
// here.
TEST_F(Rewarded, OnlyOneRetryIsPendingAtATime) {
    ads_.settings().rewarded_fill = *FillRule::parse("never");
    MakeController();
    ASSERT_TRUE(rewarded_->RetryPending());
    // More failures while the retry waits: they do not start retries of their own.
    const std::int64_t now = eng().time().frame_count();
    rewarded_->RequestRewardBasedVideo();
    step(30);
    rewarded_->RequestRewardBasedVideo();
    StepSeconds(8.0f);
    // Starting after now + 30 leaves out the two requests made by hand, so only the retries are
    // measured.
    auto frames = LoadFrames(ads_, now + 30);
    ASSERT_GE(frames.size(), 3u);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 119) << "two retry chains would interleave";
    }
}

TEST_F(Rewarded, FailThenFillEndsWithAVideoReady) {
    ads_.settings().rewarded_fill = *FillRule::parse("fail:2");
    MakeController();
    EXPECT_FALSE(rewarded_->RewardBasedVideo()->is_loaded());
    // With "fail:2" the first load and the retry after 2 s fail, and the retry after about 4 s
    // succeeds. That makes three loads, after which no retry may be left waiting.
    StepSeconds(4.2f);
    ASSERT_TRUE(rewarded_->RewardBasedVideo()->is_loaded());
    EXPECT_FALSE(rewarded_->RetryPending());
    EXPECT_EQ(ads_.count_calls("load", "rewarded"), 3);
}

TEST_F(Rewarded, InitRunsOnce) {
    MakeController();
    auto* video = rewarded_->RewardBasedVideo();
    // The first Init came with MakeController. A second one must keep the loaded video and its
    // unit id, whatever arguments it brings.
    rewarded_->Init("other", nullptr, nullptr);
    EXPECT_EQ(rewarded_->RewardBasedVideo(), video);
    EXPECT_EQ(rewarded_->RewardId(), "unit/reward");
    EXPECT_EQ(AdmobRewardedAds::Instance(), rewarded_);
}

} // namespace
