#pragma once
// AdmobBannerBack: a bar drawn behind the banner advertisement, on a UI element near the bottom of
// a screen, so the banner never stands over the game's own UI. It starts at the banner's expected
// height and grows to 1.15 times the height the loaded banner reports, in the units of its canvas;
// it never shrinks while the controller keeps the largest height. Its height is 0 when the
// advertisements are switched off. Only its height is changed, never its width.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine::ui {
class Image;
}

namespace Ads {

class AdmobBannerBack : public engine::Component {
public:
    float _defaultBannerDpi = 50.0f;     // expected banner height, density-independent units
    float _backHeightMultiplier = 1.15f; // how much taller than the banner the bar is
    engine::Ref<engine::ui::Image> _bannerBack;

    // The bar's current height (its rect's size y), canvas units.
    [[nodiscard]] float BannerHeight() const;
    // f: a banner height in pixels (see the layout rules in the class comment).
    void SetImageSize(float f);

protected:
    void start() override;
    void on_destroy() override;

private:
    int _subscription = 0;
};

} // namespace Ads
