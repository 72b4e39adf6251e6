#pragma once
// VibrationManager: the one gateway from the games to the device's haptics. Every call first
// reads the player's vibration setting (at every call, so a change takes effect at once) and
// does nothing while vibration is off.

#include "core/Singleton.h"

namespace Common::BaseLogic {

class VibrationManager : public Singleton<VibrationManager> {
public:
    static constexpr std::string_view kFullName = "Common.BaseLogic.VibrationManager";

    void TriggerDefault();
    void TriggerVibrate();
    void TriggerSelection();
    void TriggerSuccess();
    void TriggerWarning();
    void TriggerFailure();
    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();

protected:
    void awake() override;
    void on_disable() override;

private:
    [[nodiscard]] bool _vibrationDisabled() const;
    void Pattern(int pattern);
};

} // namespace Common::BaseLogic
