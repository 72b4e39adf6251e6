#pragma once
// AdmobRewardedAds: shows rewarded videos on request and reports how each one ended: watched to
// the end (Finished: the player earns the reward), closed early (Skipped) or not shown at all
// (Failed). It keeps one rewarded video of the ads network loaded at all times, retrying a failed
// load every 2 s of real time (also while game time stands still), one retry at a time. While a
// video is open the ad controller holds game time and sound still. A failed or skipped video
// shows a short localized toast; a watched one starts the controller's interstitial cool-down.
//
// It lives on the ad controller's persistent object; the controller calls Init() once. Callers
// pass their reactions as callbacks:
//
//     if (auto* ads = Ads::AdmobRewardedAds::Instance()) {
//         ads->ShowRewardedVideo(nullptr, [this] { GiveBonus(); }, nullptr, nullptr);
//     }
//
// One request gets exactly one result, one frame after the video closed (never from inside the
// ads network's event), or at once with Failed when no video is ready. A request made while
// another waits for its result is dropped with all its callbacks. A show that fails reports
// Failed; a show that the network accepts but never opens reports Failed after
// kShowTimeoutSeconds of real time, so no later request is ever blocked by it.

#include "ads/ShowResult.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Component.h"
#include "engine/services/ads/AdsService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Ads {

class AdmobRewardedAds : public engine::Component {
public:
    static constexpr float kRetrySeconds = 2.0f;
    static constexpr float kShowTimeoutSeconds = 5.0f;

    using FuncAdRequest = std::function<engine::ads::AdRequest()>;
    using ResultCallback = std::function<void(ShowResult)>;
    using Action = std::function<void()>;

    // Localization keys of the toasts; empty for none (editor data, from the ads configuration).
    std::string _msgSkipped;
    std::string _msgError;

    // The component, found in the loaded scenes when none is known yet; null when there is none.
    [[nodiscard]] static AdmobRewardedAds* Instance();

    // Called once by the ad controller: the unit, the request factory and the hook run after
    // every watched video. Does nothing when a video object exists already.
    void Init(std::string rewardId, FuncAdRequest getAdRequest, Action showResult);
    // Each callback may be empty. Exactly one of onSuccess, onFailed, onSkipped runs per accepted
    // request, after onAnyResult.
    void ShowRewardedVideo(Action onAnyResult, Action onSuccess, Action onFailed, Action onSkipped);
    // Stores the result handler and shows the loaded video; false when none is loaded or the
    // network refuses at once (the handler is then not called).
    bool ShowReward(ResultCallback callback);
    // The localized text of `notificationText` as a short toast.
    void ShowNotification(std::string_view notificationText);
    // Development hooks: the failed and the skipped toast.
    void Test1();
    void Test2();

    // Makes a new video object (replacing the old one) and starts loading it.
    void RequestRewardBasedVideo();

    // [SECTION] state, for tests
    [[nodiscard]] bool VideoIsRequested() const { return _videoIsRequested; }
    [[nodiscard]] bool WasCurrentVideoRewarded() const { return _wasCurrentVideoRewarded; }
    [[nodiscard]] bool RetryPending() const { return _rewardAdsActionDelayedRoutine != 0; }
    [[nodiscard]] engine::ads::FullScreenAd* RewardBasedVideo() const { return _rewardBasedVideo.get(); }
    [[nodiscard]] const std::string& RewardId() const { return _rewardId; }

protected:
    void awake() override;
    void on_destroy() override;

private:
    void CreateAdObject();
    void OnFailedToLoad();
    // Hands `result` to the request `request` if it still waits for one.
    void Deliver(std::uint64_t request, ShowResult result);
    engine::Routine RetryLoad();
    engine::Routine ResultAfterClose(std::uint64_t request, bool current);
    engine::Routine ShowWatchdog(std::uint64_t request);

    static inline engine::Ref<AdmobRewardedAds> _instance;

    bool _wasCurrentVideoRewarded = false;
    bool _videoIsRequested = false;
    std::string _rewardId;
    FuncAdRequest GetAdRequest;
    std::shared_ptr<engine::ads::FullScreenAd> _rewardBasedVideo;
    engine::RoutineId _rewardAdsActionDelayedRoutine = 0;
    ResultCallback _callback;
    Action _success;
    // The shown request waiting for its result (0: none) and whether its video has opened.
    std::uint64_t _requestSerial = 0;
    std::uint64_t _pendingRequest = 0;
    bool _pendingOpened = false;
};

} // namespace Ads
