#pragma once
// TestAdmobController: the development test panel of the advertisements: three buttons that show
// the regular interstitial, the start interstitial and a rewarded video whose results are logged
// ("RESULT: ANY", then "RESULT: SUCCESS", "RESULT: FAILED" or "RESULT: SKIP"). The handlers can
// be wired to any buttons; BuildPanel() makes a small panel of its own in a corner of the screen.

#include "engine/object/Component.h"

namespace engine::ui {
class Canvas;
}

namespace Ads {

class TestAdmobController : public engine::Component {
public:
    static constexpr int kPanelSortOrder = 29000;

    void OnShowInterstitial();
    void OnShowStartInterstitial();
    void OnShowRewarded();

    // A canvas (survives scene loads) with the three buttons wired to a new test panel; returns
    // the panel. Development builds only: a release build makes nothing and returns null.
    static TestAdmobController* BuildPanel();
};

} // namespace Ads
