#pragma once
// ManagersCreator: the boot component of the "loading" scene. The first time the scene is set
// up in a run it creates the long-lived managers (data manager, screen manager, game manager and,
// when asked, the analytics sender), hands them their settings, and sets the frame-rate, sleep,
// multi-touch and logging switches. Every later visit of "loading" (each game change) finds the
// managers alive and does nothing.

#include "core/GameTypes.h"
#include "engine/object/Component.h"

#include <string>

namespace Common::BaseLogic {

class ManagersCreator : public engine::Component {
public:
    bool isDebug = true;
    StateGameEnum curStateGame = StateGameEnum::Menu;
    std::string musicAudioClip;
    float musicValue = 0.0f;
    std::string profileName = "MainProfile";
    bool clearProfile = false;
    // Name of the default-profile data asset (assets/profiles/<name>.json); empty for none.
    std::string defaultProfile;
    bool isFakeShop = true;
    bool isNeedAnalytics = true;
    bool MultiTouchEnabled = true;

    // True when this component created the managers (false on later visits of the scene).
    [[nodiscard]] bool Booted() const { return _booted; }

protected:
    void awake() override;

private:
    void Boot();
    bool _booted = false;
};

} // namespace Common::BaseLogic
