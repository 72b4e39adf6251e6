#pragma once
// AdmobController: the one persistent component that talks to the ads network for the two
// interstitials (the regular one and the one for the start of a run) and the banner. It starts
// the network, registers the test devices, loads the interstitials and the banner, hands the
// rewarded-video unit to AdmobRewardedAds, and shows an interstitial when asked, but never sooner
// than _timeBetweenAds seconds of game time after the previous advertisement and never before
// the player has tapped the screen twice since then. While a full-screen advertisement is open
// the game's time and sound stand still. It tells the banner layout of the banner's height.
//
// A scene makes it once (it survives every later scene change; a second one destroys itself),
// with the rewarded videos on the same object, in one call:
//
//     Ads::AdmobController::Create(Ads::AdsConfig::Load(Ads::AdsConfig::DefaultPath()));
//
// or by hand: an object with an AdmobRewardedAds and an AdmobController, then Configure().
// Configure() before the first frame; the network is started at the end of that frame, the units
// are requested one frame later and the rewarded videos one frame after that. The game asks for
// interstitials with AdmobController::Instance()->Show(InterstitialType::Interstitial); the fake
// loading screen reaches it as the registered IStartInterstitial (registered while it lives). It
// works without an ads service too (AdsService::current() null): nothing ever loads then.

#include "ads/AdmobIdsProperty.h"
#include "ads/AdsConfig.h"
#include "core/types/AdsStaticData.h"
#include "ads/InterstitialType.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Component.h"
#include "engine/services/ads/AdsService.h"
#include "engine/util/Event.h"
#include "gui/loading/IStartInterstitial.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ads {

class AdmobController : public engine::Component,
                        public IDisableAdsListener,
                        public Common::BaseLogic::UI::IStartInterstitial {
public:
    static constexpr std::string_view kFullName = "Ads.AdmobController";
    // Real seconds a shown interstitial may take to open before a new regular one is loaded.
    static constexpr float kShowTimeoutSeconds = 5.0f;

    // [SECTION] configuration (editor data; Configure() fills it from the ads configuration)
    float _timeBetweenAds = 20.0f; // seconds of game time between an advertisement and the next interstitial
    float _minDp = 50.0f;          // banner height in density-independent units for GetDefaultBannerSize
    AdmobIdsProperty _adnroidIds;  // the unit identifiers in use
    AdmobIdsProperty _iosProperty; // another platform's identifiers; not read
    std::vector<std::string> _testDevices;
    std::string _mediationNetwork;
    void Configure(const AdsConfig& config);

    // Told of every banner height change, with the value passed to the height setter (pixels).
    engine::Event<float> OnSetAdBannerHeight;

    // The persistent advertisement object of the run: the controller and the rewarded videos,
    // configured; the controller that lives already when there is one.
    static AdmobController& Create(const AdsConfig& config);

    // The one controller, or null when none lives. Callers check it before use.
    [[nodiscard]] static AdmobController* Instance();

    // [SECTION] what the game uses
    // Shows the interstitial of that type if the rules allow (see the class comment). A type
    // other than the two defined ones throws std::out_of_range.
    void Show(InterstitialType interType) override;
    // The start interstitial has been used up in this run (set by the fake loading screen).
    [[nodiscard]] bool IsStartShow() const override { return _isStartShow; }
    void SetIsStartShow(bool value) override { _isStartShow = value; }
    // Alive and the one controller of the run.
    [[nodiscard]] bool exists() const override;
    // A full-screen advertisement is open; setting it also holds or releases game time and sound.
    [[nodiscard]] bool IsShowing() const { return _isShowing; }
    void SetIsShowing(bool value);
    // Banner height in pixels: the largest reported since it was last cleared.
    [[nodiscard]] float AdBannerHeight() const { return _adBannerHeight; }
    [[nodiscard]] bool IsBannerVisible() const { return _isBannerVisible; }
    void SetIsBannerVisible(bool value);

    void OnAdsDisabled() override;
    // Starts the cool-down and the two-tap block (after any advertisement, rewarded ones too).
    void OnAnyVideoShown();
    [[nodiscard]] engine::ads::AdRequest GetAdRequest() const { return {}; }

    // [SECTION] smaller operations
    [[nodiscard]] bool IsAdBlocked() const { return !CheckAdsTime() || _waitingForTwoClicks; }
    // True once the cool-down has passed.
    [[nodiscard]] bool CheckAdsTime() const;
    void SetDelay();
    void SetAdBlockFlag() { _waitingForTwoClicks = true; }
    void ResetAdBlockFlag() { _waitingForTwoClicks = false; }
    // Holds game time still (pause) or lets it go. The time scale in force is kept and put back
    // only when the advertisement was what stopped it; a pause someone else holds stays.
    void SetTimeScale(bool pause);
    // Game sound on (enable) or held silent, through the ads' own gain and pause owner, so the
    // player's volumes and other owners' pauses are never touched.
    void StopAllSounds(bool enable);
    // Pixels of _minDp on this screen.
    [[nodiscard]] float GetDefaultBannerSize() const;
    // Loads a new banner advertisement every msPeriod milliseconds of real time.
    void ScheduleBannerAds(int msPeriod);
    void RemoveAds();

    // [SECTION] state, for tests and the test panel
    [[nodiscard]] bool IsEnabled() const { return _isEnabled; }
    [[nodiscard]] bool IsInited() const { return _inited; }
    [[nodiscard]] bool IsBannerLoaded() const { return _isBannerLoaded; }
    [[nodiscard]] bool WaitingForTwoClicks() const { return _waitingForTwoClicks; }
    [[nodiscard]] double LastShowingTime() const { return _lastShowingTime; }
    [[nodiscard]] InterstitialType CurrentInterstitialType() const { return _currentInterstitialType; }
    [[nodiscard]] const std::string& BannerId() const { return _bannerId; }
    [[nodiscard]] const std::string& RewardId() const { return _rewardId; }
    [[nodiscard]] engine::ads::FullScreenAd* InterstitialAd(InterstitialType type) const;
    [[nodiscard]] engine::ads::BannerAd* Banner() const { return _adBannerView.get(); }

protected:
    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    engine::Routine PreInit();
    engine::Routine Init(bool need);
    engine::Routine WaitClick();
    engine::Routine BannerSchedule(int msPeriod);
    engine::Routine OpenWatchdog(engine::ads::FullScreenAd* shown);
    void RequestInterstitial(InterstitialType type);
    void RequestBanner();
    void SetAdBannerHeight(float value);
    void HandleAdOpening();
    // An interstitial of `type` closed (fromAd), or Show found the advertisements off.
    void HandleAdClosed(InterstitialType type, bool fromAd);
    [[nodiscard]] bool PrimaryPressBegan() const;

    static inline engine::Ref<AdmobController> _instance;

    bool _isStartShow = false;
    bool _isShowing = false;
    bool _isEnabled = true;
    bool _isBannerLoaded = false;
    bool _inited = false;
    bool _isBannerVisible = true;
    bool _waitingForTwoClicks = false;
    bool _duplicate = false;
    bool _interstitialOpened = false; // the last shown interstitial has opened
    float _adBannerHeight = 0.0f;
    double _lastShowingTime = -std::numeric_limits<double>::infinity();
    std::string _bannerId, _interId, _startId, _rewardId;
    std::shared_ptr<engine::ads::FullScreenAd> _interstitial, _interstitialStart;
    InterstitialType _currentInterstitialType = InterstitialType::Interstitial;
    std::shared_ptr<engine::ads::BannerAd> _adBannerView;
    engine::RoutineId _waitingForClick = 0;
    engine::RoutineId _bannerSchedule = 0;
    // The time scale the advertisement replaced; valid while _timeHeldByAds.
    float _savedTimeScale = 1.0f;
    bool _timeHeldByAds = false;
    bool _soundHeldByAds = false;
};

} // namespace Ads
