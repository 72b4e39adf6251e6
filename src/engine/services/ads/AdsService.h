#pragma once
// AdsService: the mobile ads network as the game sees it. A phone build implements it over the
// network's SDK; the desktop and the tests use LocalAdsService, which stands in for one.
//
// The calls the game relies on: start the service, register test devices, make full-screen
// advertisements (interstitials, rewarded videos) and a banner anchored at the bottom of the
// screen, load them with a request, show them, hide / show / destroy the banner and read its
// height in pixels. Each advertisement object reports its loaded, failed-to-load, opening,
// failed-to-show, closing and (rewarded only) reward-earned events.
//
// Threading and order: call everything on the main thread. Events are delivered on the main
// thread on a later frame than the call that caused them, never from inside a call of this
// interface, so a handler may call back into the service freely. An object keeps its handlers
// while it lives; events of an object that nobody holds any more are dropped, except that a
// full-screen advertisement on screen is held by the service until its closing is delivered.
//
// While a full-screen advertisement covers the game the back key is the advertisement's (on a
// phone the system gives it to the advertisement's window): it closes the advertisement once
// closing is allowed and never reaches the game. A service that draws its advertisements in the
// game's own window takes the press with Input::take_back_press() in the AfterInput phase.
//
// Only one service is current at a time (the one made last that still lives); current() is
// null when none was made (a run without advertisements).

#include "engine/util/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

enum class AdFormat { Interstitial, Rewarded, Banner };

// Why a load or a show failed, as the network says it.
struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type = "coins";
    double amount = 1.0;
};

// What goes with a load. The game sends empty requests; keywords are there for a phone build.
struct AdRequest {
    std::vector<std::string> keywords;
};

// [SECTION] full-screen advertisements
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    [[nodiscard]] virtual AdFormat format() const = 0;
    [[nodiscard]] virtual const std::string& unit_id() const = 0;

    // Starts loading; `loaded` or `failed_to_load` follows on a later frame. Loading an object
    // that is loaded or loading already does nothing.
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool is_loaded() const = 0;
    // Shows the loaded advertisement: false at once when it is not loaded (nothing follows);
    // otherwise `opening` (or `failed_to_show`) follows on a later frame, and `closed` once the
    // player has closed it. An advertisement is shown once; load a new object for the next one.
    virtual bool show() = 0;

    Event<> loaded;
    Event<const AdError&> failed_to_load;
    Event<> opening;
    Event<const AdError&> failed_to_show;
    Event<> closed;
    // Rewarded videos only: the player has watched enough to earn the reward (before `closed`).
    Event<const AdReward&> reward_earned;
};

// [SECTION] banner
class BannerAd {
public:
    virtual ~BannerAd() = default;
    [[nodiscard]] virtual const std::string& unit_id() const = 0;
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool is_loaded() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Removes the banner from the screen for good; the object does nothing afterwards.
    virtual void destroy() = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    // Height on screen in pixels; 0 until loaded.
    [[nodiscard]] virtual float height_in_pixels() const = 0;

    Event<> loaded;
    Event<const AdError&> failed_to_load;
};

// [SECTION] the service
class AdsService {
public:
    AdsService();
    virtual ~AdsService();
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // The current service, or null when none lives.
    [[nodiscard]] static AdsService* current();

    // Starts the service; on_complete runs on a later frame.
    virtual void initialize(std::function<void()> on_complete) = 0;
    // Starts the adapter of a further network of the mediation.
    virtual void initialize_mediation(std::string_view network) = 0;
    // Devices that receive test advertisements only.
    virtual void set_test_device_ids(std::vector<std::string> ids) = 0;

    [[nodiscard]] virtual std::shared_ptr<FullScreenAd> create_interstitial(std::string unit_id) = 0;
    [[nodiscard]] virtual std::shared_ptr<FullScreenAd> create_rewarded(std::string unit_id) = 0;
    // An adaptive banner as wide as the screen, anchored at its bottom edge, hidden until loaded
    // (it shows itself when loaded unless hide() was called).
    [[nodiscard]] virtual std::shared_ptr<BannerAd> create_bottom_banner(std::string unit_id) = 0;

    // True while a full-screen advertisement covers the game (from its opening to its closing).
    [[nodiscard]] virtual bool is_full_screen_open() const = 0;
    // The screen's density, dots per inch (160 is one pixel a density-independent unit).
    [[nodiscard]] virtual float screen_dpi() const = 0;

private:
    AdsService* previous_ = nullptr;
};

} // namespace engine::ads
