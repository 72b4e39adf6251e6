#pragma once
// LocalAdsService: the ads network of the desktop and the tests. It fills loads by its settings
// (LocalAdsSettings), shows full-screen advertisements as an overlay over the whole window and
// the banner as a strip along the window's bottom edge, and records every call for tests.
//
// Make it after the Engine and destroy it before the Engine: it adds a frame hook that delivers
// its events and runs the overlay's countdown. It reads the window's size from the running
// UiSystem, if any, whenever it needs it, so the two can be made in either order.
//
//     engine::ads::LocalAdsService ads(engine, LocalAdsSettings::load_file(assets / "ads" / "local_ads.json"));
//
// The overlay: a canvas of its own (sort order kOverlaySortOrder, above every game canvas and the
// toast) that survives scene loads, with a dimmer that catches every touch, a card labelled as a
// sample advertisement with its kind and unit, a countdown, a close button and, for rewarded
// videos, a skip button. An interstitial's close button works once its countdown has run out; a
// rewarded video shows its skip button (closing it without a reward) until its countdown runs
// out, then earns its reward and shows the close button in its place. The countdown runs on real
// time (the game's time stands still meanwhile). The back key belongs to the advertisement from
// show() to its closing: it acts as the close button once that works (an interstitial after its
// countdown, a rewarded video after its reward) and is ignored before; it never reaches the game.
// Headless runs build the same objects, so tests press its buttons through the UI's pointer
// dispatch or with press_close() / press_skip(); nothing is drawn without a renderer.
//
// Events: a load fills or fails load_delay_seconds of real time later (at least one frame); the
// overlay's opening comes on the frame after show(), its closing on the frame after the button
// press. All are delivered in the AfterUpdate phase of the frame loop, before the routines.

#include "engine/services/ads/AdsService.h"
#include "engine/services/ads/LocalAdsSettings.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace engine::ui {
class Button;
}

namespace engine::ads {

class LocalAdsService final : public AdsService {
public:
    static constexpr int kOverlaySortOrder = 32000;
    static constexpr int kBannerSortOrder = 31000;

    explicit LocalAdsService(Engine& engine, LocalAdsSettings settings = {});
    ~LocalAdsService() override;

    // Changes apply to the loads and shows that start afterwards.
    [[nodiscard]] LocalAdsSettings& settings();

    // [SECTION] AdsService
    void initialize(std::function<void()> on_complete) override;
    void initialize_mediation(std::string_view network) override;
    void set_test_device_ids(std::vector<std::string> ids) override;
    [[nodiscard]] std::shared_ptr<FullScreenAd> create_interstitial(std::string unit_id) override;
    [[nodiscard]] std::shared_ptr<FullScreenAd> create_rewarded(std::string unit_id) override;
    [[nodiscard]] std::shared_ptr<BannerAd> create_bottom_banner(std::string unit_id) override;
    [[nodiscard]] bool is_full_screen_open() const override;
    [[nodiscard]] float screen_dpi() const override;

    // [SECTION] the record of calls, for tests
    struct Call {
        std::string op;      // initialize, mediation, test_devices, create, load, show, banner_show, ...
        std::string format;  // interstitial, rewarded, banner, or empty
        std::string unit_id; // or the detail of the call (network, device count)
        std::int64_t frame = 0;
    };
    [[nodiscard]] const std::vector<Call>& calls() const;
    // Calls of one operation, of one format and unit when they are not empty.
    [[nodiscard]] int count_calls(std::string_view op, std::string_view format = {}, std::string_view unit_id = {}) const;
    void clear_calls();
    [[nodiscard]] const std::vector<std::string>& test_device_ids() const;
    [[nodiscard]] bool initialized() const;

    // [SECTION] the overlay and the strip, for tests and tools
    // The kind of the open full-screen advertisement (valid while is_full_screen_open()).
    [[nodiscard]] AdFormat open_format() const;
    // Real seconds left on the open advertisement's countdown (0 when none is open).
    [[nodiscard]] float seconds_left() const;
    // The overlay's root object and buttons (null while nothing was shown yet).
    [[nodiscard]] GameObject* overlay() const;
    [[nodiscard]] ui::Button* close_button() const;
    [[nodiscard]] ui::Button* skip_button() const;
    // As a click on the buttons; each does what the button would do right now (nothing when the
    // button is not usable yet).
    void press_close();
    void press_skip();
    // The banner strip's root object (null until a banner was made) and its visible height in
    // pixels (0 when hidden).
    [[nodiscard]] GameObject* banner_strip() const;
    [[nodiscard]] float banner_strip_height() const;
    // The window's size in pixels as the ads see it (the UiSystem's, else 1080 x 1920).
    [[nodiscard]] glm::vec2 screen_size() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace engine::ads
