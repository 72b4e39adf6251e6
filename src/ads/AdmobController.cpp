/*
 * Runs the interstitials and the banner for the whole run of the game and hands the rewarded ads
 * their id and callbacks. Start-up goes from start() through PreInit() to Init(), each step
 * waiting so that configuration and listeners are in place before anything is requested. An
 * opening interstitial freezes game time and sound, and its closing releases them, restarts the
 * cool-down and blocks further interstitials until two taps. _isEnabled is the shared switch: once
 * it is cleared, nothing here sets it again.
 */
#include "ads/AdmobController.h"

#include "ads/AdmobRewardedAds.h"
#include "core/DebugLogger.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

#include <cmath>
#include <stdexcept>

// Index
//   [SECTION] life: one controller for the whole run
//   [SECTION] start-up and loading
//   [SECTION] interstitials
//   [SECTION] holding the game still
//   [SECTION] cool-down and the two-tap block
//   [SECTION] banner

namespace Ads {

namespace {

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

void LogRed(std::string_view message) { Utilities::DebugLogger::Log(message, kRed); }

// Looked up afresh on each use and may be null, so callers check it.
engine::ads::AdsService* Service() { return engine::ads::AdsService::current(); }

} // namespace

// [SECTION] life: one controller for the whole run

AdmobController* AdmobController::Instance() {
    if (auto* known = _instance.get()) {
        return known;
    }
    if (!engine::World::has_current()) {
        return nullptr;
    }
    if (auto* found = engine::World::current().find_object_of_type<AdmobController>(true)) {
        // A duplicate waiting to be destroyed can still be found in the world; caching it would
        // hand out a dying controller.
        if (!found->_duplicate) {
            _instance = engine::Ref<AdmobController>(found);
            return found;
        }
    }
    return nullptr;
}

AdmobController& AdmobController::Create(const AdsConfig& config) {
    // With a live controller the given config is ignored; only the first call configures.
    if (auto* live = Instance()) {
        return *live;
    }
    auto* go = engine::GameObject::create(std::string(kFullName));
    // Must be on the object before Configure(), which copies the two messages into it.
    go->add_component<AdmobRewardedAds>();
    auto* controller = go->add_component<AdmobController>();
    controller->Configure(config);
    return *controller;
}

void AdmobController::Configure(const AdsConfig& config) {
    _adnroidIds = config.android;
    _iosProperty = config.ios;
    _testDevices = config.testDevices;
    _mediationNetwork = config.mediationNetwork;
    _timeBetweenAds = config.timeBetweenAds;
    _minDp = config.minDp;
    if (auto* rewarded = game_object().get_component<AdmobRewardedAds>()) {
        rewarded->_msgSkipped = config.msgSkipped;
        rewarded->_msgError = config.msgError;
    }
}

void AdmobController::awake() {
    AdmobController* live = _instance.get();
    if (live && live != this) {
        // The first controller wins. The copy leaves before registering anything and takes its
        // whole game object with it.
        _duplicate = true;
        engine::destroy(&game_object());
        return;
    }
    _instance = engine::Ref<AdmobController>(this);
    engine::dont_destroy_on_load(&game_object());
    IStartInterstitial::Register(this);
}

// Turns false as soon as destruction is requested, while the object itself may still be alive.
bool AdmobController::exists() const { return alive() && !destroy_requested() && !_duplicate && _instance.get() == this; }

void AdmobController::start() {
    if (_duplicate || _instance.get() != this) {
        _duplicate = true;
        engine::destroy(&game_object());
        return;
    }
    engine::start_routine(this, PreInit());
}

void AdmobController::on_destroy() {
    AdsStaticData::RemoveIDisableAdsListener(this);
    IStartInterstitial::Unregister(this);
    // A duplicate being destroyed must not clear the live controller's entry.
    if (_instance.get() == this) {
        _instance.reset();
    }
    // Gone while an advertisement held the game: let the game go.
    SetTimeScale(false);
    StopAllSounds(true);
}

// [SECTION] start-up and loading

engine::Routine AdmobController::PreInit() {
    // Create() calls Configure() only after adding the component, so the ids are read no earlier
    // than the end of the frame.
    co_await engine::end_of_frame();
    _bannerId = _adnroidIds.BannerId();
    _interId = _adnroidIds.InterId();
    _startId = _adnroidIds.StartId();
    _rewardId = _adnroidIds.RewardId();
    if (auto* service = Service()) {
        service->initialize([] {});
        if (!_mediationNetwork.empty()) {
            service->initialize_mediation(_mediationNetwork);
        }
        service->set_test_device_ids(_testDevices);
    } else {
        Utilities::DebugLogger::LogWarning("ADS: no ads service runs; no advertisement will load.");
    }
    // Init() first waits for the next frame, so the listener added below is in place before any
    // request is made.
    engine::start_routine(this, Init(true));
    AdsStaticData::AddIDisableAdsListener(this);
}

engine::Routine AdmobController::Init(bool need) {
    co_await engine::next_frame();
    // A second run, or one with need false, removes the ads instead of requesting them twice.
    if (!need || _inited) {
        RemoveAds();
    } else {
        _inited = true;
        RequestInterstitial(InterstitialType::Interstitial);
        RequestInterstitial(InterstitialType::InterstitialStart);
        // Interstitials are requested regardless because Show() turns them away when ads are
        // disabled; the banner has no such later check.
        if (!AdsStaticData::AdsDisabled()) {
            RequestBanner();
        }
    }
    co_await engine::next_frame();
    engine::Ref<AdmobController> self(this);
    // Reached on both branches, so the rewarded ads are set up even after RemoveAds().
    if (auto* rewarded = AdmobRewardedAds::Instance()) {
        rewarded->Init(
            _rewardId, [self] { return self.valid() ? self->GetAdRequest() : engine::ads::AdRequest{}; },
            [self] {
                if (self.valid()) self->OnAnyVideoShown();
            });
    }
}

// [SECTION] interstitials

engine::ads::FullScreenAd* AdmobController::InterstitialAd(InterstitialType type) const {
    return type == InterstitialType::InterstitialStart ? _interstitialStart.get() : _interstitial.get();
}

void AdmobController::RequestInterstitial(InterstitialType type) {
    auto* service = Service();
    // The reference lets the code below replace the ad in the member itself, whichever type was
    // asked for.
    auto& slot = type == InterstitialType::InterstitialStart ? _interstitialStart : _interstitial;
    if (!service) {
        slot.reset();
        return;
    }
    // Each request makes a new ad object, so its handlers are attached anew, and before load() so
    // that no event is missed.
    slot = service->create_interstitial(type == InterstitialType::InterstitialStart ? _startId : _interId);
    engine::Ref<AdmobController> self(this);
    slot->opening.subscribe([self] {
        if (self.valid()) self->HandleAdOpening();
    });
    slot->closed.subscribe([self, type] {
        if (self.valid()) self->HandleAdClosed(type, true);
    });
    // A regular interstitial that could not be shown is replaced, or none would show again.
    slot->failed_to_show.subscribe([self, type](const engine::ads::AdError& e) {
        LogRed("ADS: Interstitial failed to show: " + e.message);
        if (self.valid() && self->_isEnabled && type == InterstitialType::Interstitial) {
            self->RequestInterstitial(InterstitialType::Interstitial);
        }
    });
    slot->load(GetAdRequest());
}

void AdmobController::Show(InterstitialType interType) {
    if (interType != InterstitialType::Interstitial && interType != InterstitialType::InterstitialStart) {
        throw std::out_of_range("interType: no interstitial of type " + std::to_string(static_cast<int>(interType)));
    }
    engine::ads::FullScreenAd* ad = InterstitialAd(interType);
    _currentInterstitialType = interType;
    // Disabling is noticed here even if OnAdsDisabled() has not arrived.
    if (AdsStaticData::AdsDisabled()) {
        _isEnabled = false;
    }
    if (!_isEnabled) {
        // Passing false means no ad was open: time and sound stay as they are, but the cool-down
        // and the tap block still restart.
        HandleAdClosed(interType, false);
        return;
    }
    if (!CheckAdsTime() || _waitingForTwoClicks) {
        return;
    }
    if (ad && ad->is_loaded()) {
        Utilities::DebugLogger::Log(std::string("ADS: Start Interstitial ") +
                                    (interType == InterstitialType::InterstitialStart ? "Start" : ""));
        // Cleared before show(), since the opening event may arrive during that call and must not
        // be overwritten.
        _interstitialOpened = false;
        if (ad->show() && interType == InterstitialType::Interstitial) {
            engine::start_routine(this, OpenWatchdog(ad));
        }
    } else {
        LogRed("ADS: Start Interstitial is null or not yet loaded.");
    }
}

// A regular interstitial that the network took but never opened would stand in the way of every
// later one: after a while it is replaced.
engine::Routine AdmobController::OpenWatchdog(engine::ads::FullScreenAd* shown) {
    co_await engine::wait_real_seconds(kShowTimeoutSeconds);
    // The pointer is only compared, never followed, because the ad may have been replaced and
    // freed during the wait. A different ad in the slot means there is nothing left to do.
    if (!_interstitialOpened && _interstitial.get() == shown && _isEnabled) {
        LogRed("ADS: Interstitial did not open; a new one is loaded.");
        RequestInterstitial(InterstitialType::Interstitial);
    }
}

void AdmobController::HandleAdOpening() {
    _interstitialOpened = true;
    SetIsShowing(true);
}

void AdmobController::HandleAdClosed(InterstitialType type, bool fromAd) {
    // Only the regular interstitial is reloaded after closing; the start one is not replaced by
    // these handlers.
    if (_isEnabled && fromAd && type == InterstitialType::Interstitial) {
        RequestInterstitial(InterstitialType::Interstitial);
    }
    // Whatever happened meanwhile (advertisements switched off), the closed advertisement lets
    // go of the game's time and sound.
    if (fromAd) {
        SetIsShowing(false);
    }
    OnAnyVideoShown();
}

// [SECTION] holding the game still

void AdmobController::SetIsShowing(bool value) {
    _isShowing = value;
    SetTimeScale(value);
    // The argument is inverted: StopAllSounds(true) lets the sound go, false silences it.
    StopAllSounds(!value);
}

void AdmobController::SetTimeScale(bool pause) {
    if (!engine::Engine::has_current()) return;
    auto& time = engine::Engine::current().time();
    if (pause) {
        // A second hold must not save the scale again, or it would store the 0 set by the first. A
        // game at 0.5 is saved as 0.5, held at 0 and put back to 0.5; one already paused is saved
        // as 0 and stays paused.
        if (!_timeHeldByAds) {
            _savedTimeScale = time.time_scale();
            _timeHeldByAds = true;
        }
        time.set_time_scale(0.0f);
    } else if (_timeHeldByAds) {
        _timeHeldByAds = false;
        // Someone who set another scale meanwhile keeps it; a pause that was there before stays.
        if (time.time_scale() == 0.0f) {
            time.set_time_scale(_savedTimeScale);
        }
    }
}

void AdmobController::StopAllSounds(bool enable) {
    if (!engine::Engine::has_current()) return;
    auto& sound = engine::Engine::current().sound();
    if (!enable) {
        sound.set_ads_gain(0.0f);
        sound.pause_all("ads");
        _soundHeldByAds = true;
    } else if (_soundHeldByAds) {
        _soundHeldByAds = false;
        sound.set_ads_gain(1.0f);
        sound.resume_all("ads");
    }
}

// [SECTION] cool-down and the two-tap block

bool AdmobController::CheckAdsTime() const {
    if (!engine::Engine::has_current()) return true;
    // The comparison is strict: with a last showing at 100 and 60 between ads, 160 is still
    // refused and anything later passes.
    return engine::Engine::current().time().time() > _lastShowingTime + _timeBetweenAds;
}

void AdmobController::SetDelay() {
    if (engine::Engine::has_current()) _lastShowingTime = engine::Engine::current().time().time();
}

void AdmobController::OnAnyVideoShown() {
    SetDelay();
    SetAdBlockFlag();
    // An older wait left running would count the same taps and lift the new block too early.
    if (_waitingForClick != 0) {
        engine::stop_routine(_waitingForClick);
    }
    _waitingForClick = engine::start_routine(this, WaitClick());
}

bool AdmobController::PrimaryPressBegan() const {
    // A tap on an advertisement is no tap on the game.
    if (_isShowing) return false;
    if (auto* service = Service(); service && service->is_full_screen_open()) return false;
    const auto& input = engine::Engine::current().input();
    // Only a press that begins now counts, by mouse or touch; one held down from before does not.
    if (input.mouse_button_down(0)) return true;
    for (const auto& t : input.touches()) {
        if (t.phase == engine::TouchPhase::Began) return true;
    }
    return false;
}

engine::Routine AdmobController::WaitClick() {
    co_await engine::wait_until([this] { return PrimaryPressBegan(); });
    // Without this wait the first press, still reported as new for the rest of its frame, could
    // also count as the second.
    co_await engine::end_of_frame();
    co_await engine::wait_until([this] { return PrimaryPressBegan(); });
    ResetAdBlockFlag();
    // The routine is ending, so its id is cleared to keep OnAnyVideoShown() from stopping it
    // later.
    _waitingForClick = 0;
}

// [SECTION] banner

float AdmobController::GetDefaultBannerSize() const {
    auto* service = Service();
    const float dpi = service ? service->screen_dpi() : 160.0f;
    // 160 dpi is one pixel per unit, so a _minDp of 50 gives 100 pixels at 320 dpi, and 50 when no
    // service reports a density.
    return std::round(_minDp * dpi / 160.0f);
}

void AdmobController::SetAdBannerHeight(float value) {
    // Keeps the largest height until a value of zero or less resets it. After 100 and then 80 the
    // kept height is 100, yet listeners receive 80; AdmobBannerBack asks for the kept height
    // itself for this reason.
    _adBannerHeight = value > 0.0f ? std::max(_adBannerHeight, value) : 0.0f;
    OnSetAdBannerHeight.emit(value);
}

void AdmobController::RequestBanner() {
    if (!_isEnabled) {
        LogRed("ADS: Banner NOT REQUIRED (ads disabled).");
        return;
    }
    auto* service = Service();
    if (!service) return;
    _adBannerView = service->create_bottom_banner(_bannerId);
    engine::ads::BannerAd* banner = _adBannerView.get();
    engine::Ref<AdmobController> self(this);
    banner->loaded.subscribe([self, banner] {
        if (!self.valid()) return;
        // A hidden banner must not claim space on screen. The loaded flag is set either way, so
        // SetIsBannerVisible() can publish the height once the banner is shown.
        if (self->_isBannerVisible) self->SetAdBannerHeight(banner->height_in_pixels());
        self->_isBannerLoaded = true;
        Utilities::DebugLogger::Log("ADS: Banner LoadAd SUCCESS.");
    });
    banner->failed_to_load.subscribe([](const engine::ads::AdError& e) { LogRed("ADS: Banner LoadAd FAILED: " + e.message); });
    // Visibility may have been switched off before the banner existed, so it is applied before
    // loading.
    if (!_isBannerVisible) banner->hide();
    banner->load(GetAdRequest());
}

void AdmobController::SetIsBannerVisible(bool value) {
    if (value == _isBannerVisible) return;
    _isBannerVisible = value;
    if (value && _isEnabled) {
        if (_adBannerView) {
            _adBannerView->show();
            // If the banner has not loaded yet, the loaded handler publishes the height instead.
            if (_isBannerLoaded) SetAdBannerHeight(_adBannerView->height_in_pixels());
        } else {
            SetAdBannerHeight(std::max(0.0f, _adBannerHeight));
        }
    } else {
        // Also taken when showing is asked for while ads are disabled, so the height stays 0.
        if (_adBannerView) _adBannerView->hide();
        SetAdBannerHeight(0.0f);
    }
}

void AdmobController::ScheduleBannerAds(int msPeriod) {
    // Only one schedule runs at a time; a new period replaces the old one.
    if (_bannerSchedule != 0) engine::stop_routine(_bannerSchedule);
    _bannerSchedule = engine::start_routine(this, BannerSchedule(msPeriod));
}

engine::Routine AdmobController::BannerSchedule(int msPeriod) {
    // Periods below one millisecond are raised to 1, so the loop always waits; 30000 gives 30
    // seconds.
    const float seconds = std::max(1, msPeriod) / 1000.0f;
    while (true) {
        co_await engine::wait_real_seconds(seconds);
        // The wait comes first, so the first reload is a full period away. Without a banner the
        // turn is skipped but the loop goes on.
        if (_adBannerView && _isEnabled) _adBannerView->load(GetAdRequest());
    }
}

void AdmobController::OnAdsDisabled() { RemoveAds(); }

void AdmobController::RemoveAds() {
    // Cleared first, so RequestBanner() and the interstitial reloads refuse from here on.
    // Interstitials already loaded stay in their slots, where Show() no longer reaches them.
    _isEnabled = false;
    if (_adBannerView) {
        _adBannerView->hide();
        _adBannerView->destroy();
        _adBannerView.reset();
        // Tells the listeners that the banner's space is free; with no banner there is nothing to
        // announce.
        SetAdBannerHeight(0.0f);
    }
}

} // namespace Ads
