#pragma once
// BannerZoneUpdater: the persistent holder of the banner zone's height in the units of the screen
// manager's canvas, for the panels that keep clear of the banner (AdmobBannerOffset). It starts
// at the banner's expected height (the ad controller's _minDp in pixels, converted) and changes
// only when something sets it; it does not follow the controller's later height reports.
//
// Reached through Instance() (made on first use); it survives scene loads.

#include "core/Singleton.h"
#include "engine/util/Event.h"

#include <cstdint>
#include <string_view>

namespace Ads {

class BannerZoneUpdater : public Common::BaseLogic::Singleton<BannerZoneUpdater> {
public:
    static constexpr std::string_view kFullName = "Ads.BannerZoneUpdater";

    enum class ErrorType : std::int32_t { CanvasIsNull = 0 };

    // Told of every height change, canvas units.
    engine::Event<float> OnSetAdBannerHeight;

    [[nodiscard]] float AdBannerHeight() const { return _mAdBannerHeight; }
    // `value` in screen pixels; kept (and told) in the screen manager's canvas units when a
    // screen manager exists, as given otherwise.
    void SetAdBannerHeight(float value);
    [[nodiscard]] float SizeSafeArea() const { return _sizeSafeArea; }
    // Keeps the safe area's size and tells the listeners the current banner height again.
    void AddSafeAreaZone(float size);
    // CanvasIsNull logs "CANVAS NOT FOUND!"; another value throws std::out_of_range.
    void ShowErrorMessage(ErrorType errorType);

protected:
    void awake() override;
    void start() override;

private:
    float _mAdBannerHeight = 0.0f;
    float _sizeSafeArea = 0.0f;
};

} // namespace Ads
