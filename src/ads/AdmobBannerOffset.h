#pragma once
// AdmobBannerOffset: pulls the bottom edge of a UI panel (stretched over its parent) up by 1.15
// banner heights, so the panel's content stays clear of the banner. It follows the banner zone
// holder (BannerZoneUpdater); only the rect's height changes, never its width.

#include "engine/object/Component.h"

namespace Ads {

class AdmobBannerOffset : public engine::Component {
public:
    float _backHeightMultiplier = 1.15f;

    // size: the banner zone height in canvas units.
    void SetImageSize(float size);

protected:
    void start() override;
    void on_enable() override;
    void on_destroy() override;

private:
    int _subscription = 0;
};

} // namespace Ads
