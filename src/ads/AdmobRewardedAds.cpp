/*
 * Takes a rewarded video from load through show to a single result, then loads a fresh one. The
 * ad's event handlers drive the cycle: opening and closing switch the controller's showing state,
 * a close is resolved one frame later, and a failed load schedules a retry. Each show gets a
 * serial number, and the close, failure and timeout paths all end in Deliver, which accepts only
 * the number still pending. Init must come first, since it supplies the unit and the request
 * factory.
 */
#include "ads/AdmobRewardedAds.h"

#include "ads/AdmobController.h"
#include "core/DebugLogger.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"

namespace Ads {

AdmobRewardedAds* AdmobRewardedAds::Instance() {
    if (auto* known = _instance.get()) {
        return known;
    }
    if (!engine::World::has_current()) {
        return nullptr;
    }
    if (auto* found = engine::World::current().find_object_of_type<AdmobRewardedAds>(true)) {
        _instance = engine::Ref<AdmobRewardedAds>(found);
        return found;
    }
    return nullptr;
}

void AdmobRewardedAds::awake() {
    // A valid earlier instance keeps its place; a later component does not replace it.
    if (!_instance.valid()) {
        _instance = engine::Ref<AdmobRewardedAds>(this);
    }
}

void AdmobRewardedAds::on_destroy() {
    if (_instance.get() == this) {
        _instance.reset();
    }
    // A result still pending is dropped here, so its callback never runs.
    _callback = {};
}

void AdmobRewardedAds::Init(std::string rewardId, FuncAdRequest getAdRequest, Action showResult) {
    if (_rewardBasedVideo) {
        return;
    }
    _rewardId = std::move(rewardId);
    // Both the unit and the factory must be stored before the request below, which reads them at
    // once.
    GetAdRequest = std::move(getAdRequest);
    RequestRewardBasedVideo();
    _success = std::move(showResult);
}

void AdmobRewardedAds::RequestRewardBasedVideo() {
    CreateAdObject();
    if (_rewardBasedVideo) {
        _rewardBasedVideo->load(GetAdRequest ? GetAdRequest() : engine::ads::AdRequest{});
    }
}

void AdmobRewardedAds::CreateAdObject() {
    auto* service = engine::ads::AdsService::current();
    if (!service) {
        // With no video held, ShowReward returns false and ShowRewardedVideo reports Failed
        // immediately.
        _rewardBasedVideo.reset();
        return;
    }
    _rewardBasedVideo = service->create_rewarded(_rewardId);
    // The raw pointer serves only for identity comparison. Capturing the shared pointer in the
    // ad's own handlers would make the ad keep itself alive.
    engine::ads::FullScreenAd* ad = _rewardBasedVideo.get();
    engine::Ref<AdmobRewardedAds> self(this);
    // Whether this object is still the current video when its event comes.
    auto current = [self, ad] { return self.valid() && self->_rewardBasedVideo.get() == ad; };

    ad->opening.subscribe([self] {
        // Runs even if this component is gone, so that the matching close can still release the
        // game's time and sound.
        if (auto* c = AdmobController::Instance()) c->SetIsShowing(true);
        if (self.valid()) {
            self->_wasCurrentVideoRewarded = false;
            self->_pendingOpened = true;
        }
    });
    ad->closed.subscribe([self, current] {
        if (auto* c = AdmobController::Instance()) c->SetIsShowing(false);
        if (self.valid()) {
            // Whether the ad is current is decided now and passed by value, because the held video
            // may have changed by the next frame.
            engine::start_routine(self.get(), self->ResultAfterClose(self->_pendingRequest, current()));
        }
    });
    ad->failed_to_load.subscribe([self, current](const engine::ads::AdError&) {
        if (current()) self->OnFailedToLoad();
    });
    ad->failed_to_show.subscribe([self, current](const engine::ads::AdError& e) {
        Utilities::DebugLogger::Log("ADS: Rewarded video failed to show: " + e.message);
        if (!self.valid()) return;
        self->Deliver(self->_pendingRequest, ShowResult::Failed);
        if (current()) self->RequestRewardBasedVideo();
    });
    ad->reward_earned.subscribe([self](const engine::ads::AdReward&) {
        if (self.valid()) self->_wasCurrentVideoRewarded = true;
    });
}

void AdmobRewardedAds::OnFailedToLoad() {
    if (_rewardAdsActionDelayedRoutine != 0) {
        return; // one retry at a time
    }
    _rewardAdsActionDelayedRoutine = engine::start_routine(this, RetryLoad());
}

engine::Routine AdmobRewardedAds::RetryLoad() {
    // Real time: game time stands still while an advertisement or a pause holds it.
    co_await engine::wait_real_seconds(kRetrySeconds);
    // Cleared before the new request; otherwise a failure of that load would look like a retry
    // already pending and the chain would stop.
    _rewardAdsActionDelayedRoutine = 0;
    RequestRewardBasedVideo();
}

engine::Routine AdmobRewardedAds::ResultAfterClose(std::uint64_t request, bool current) {
    co_await engine::next_frame();
    // The flag is read after the frame's wait, so a reward event arriving just after the close
    // event still counts as Finished.
    Deliver(request, _wasCurrentVideoRewarded ? ShowResult::Finished : ShowResult::Skipped);
    if (current) {
        RequestRewardBasedVideo();
    }
}

engine::Routine AdmobRewardedAds::ShowWatchdog(std::uint64_t request) {
    co_await engine::wait_real_seconds(kShowTimeoutSeconds);
    // The number guards against a newer show: if request 1 has ended and request 2 is pending when
    // the first timer fires, 1 != 2 and nothing happens.
    if (_pendingRequest == request && !_pendingOpened) {
        Utilities::DebugLogger::Log("ADS: Rewarded video did not open; the request ends as failed.");
        Deliver(request, ShowResult::Failed);
        RequestRewardBasedVideo();
    }
}

void AdmobRewardedAds::Deliver(std::uint64_t request, ShowResult result) {
    if (request == 0 || request != _pendingRequest) {
        return; // that request has its result already
    }
    _pendingRequest = 0;
    _pendingOpened = false;
    // Moved out and cleared before the call, so the callback can start another request without its
    // new handler being overwritten.
    ResultCallback callback = std::move(_callback);
    _callback = {};
    if (callback) {
        callback(result);
    }
}

bool AdmobRewardedAds::ShowReward(ResultCallback callback) {
    if (!_rewardBasedVideo || !_rewardBasedVideo->is_loaded()) {
        return false;
    }
    const std::uint64_t request = ++_requestSerial;
    // Registered before show(), so an event raised during that call already finds its request.
    // Serials start at 1, leaving 0 for none.
    _pendingRequest = request;
    _pendingOpened = false;
    _callback = std::move(callback);
    if (!_rewardBasedVideo->show()) {
        _pendingRequest = 0;
        _callback = {};
        return false;
    }
    engine::start_routine(this, ShowWatchdog(request));
    return true;
}

void AdmobRewardedAds::ShowRewardedVideo(Action onAnyResult, Action onSuccess, Action onFailed, Action onSkipped) {
    if (_videoIsRequested) {
        return;
    }
    _videoIsRequested = true;
    engine::Ref<AdmobRewardedAds> self(this);
    auto handler = [self, onAnyResult, onSuccess, onFailed, onSkipped](ShowResult result) {
        // Cleared before any callback, so a callback may ask for the next video. The reference is
        // looked up again at each use because a callback may destroy this component.
        if (AdmobRewardedAds* me = self.get()) me->_videoIsRequested = false;
        if (onAnyResult) onAnyResult();
        switch (result) {
        case ShowResult::Failed:
            if (AdmobRewardedAds* me = self.get(); me && !me->_msgError.empty()) me->ShowNotification(me->_msgError);
            if (onFailed) onFailed();
            break;
        case ShowResult::Skipped:
            if (AdmobRewardedAds* me = self.get(); me && !me->_msgSkipped.empty()) me->ShowNotification(me->_msgSkipped);
            if (onSkipped) onSkipped();
            break;
        case ShowResult::Finished:
            if (onSuccess) onSuccess();
            if (AdmobRewardedAds* me = self.get(); me && me->_success) me->_success();
            break;
        }
    };
    // The handler is passed as a copy, which leaves this one usable for the immediate failure.
    if (!ShowReward(handler)) {
        handler(ShowResult::Failed);
    }
}

void AdmobRewardedAds::ShowNotification(std::string_view notificationText) {
    const std::string text = ZephTools::ZephLocalizationManager::Instance().GetLocalText(notificationText);
    engine::ui::Toast::show(text);
}

void AdmobRewardedAds::Test1() { ShowNotification(_msgError); }
void AdmobRewardedAds::Test2() { ShowNotification(_msgSkipped); }

} // namespace Ads
