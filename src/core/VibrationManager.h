#pragma once
// VibrationManager: the one gateway from the games to the device's haptics. Every call first
// reads the player's vibration setting (at every call, so a change takes effect at once) and
// does nothing while vibration is off.
//
// The setting is kept by the data manager, a layer above this one: it hands its reader in with
// SetSettingSource() when it wakes. The reader counts only while its owner lives; without one
// vibration is on, a new player's value.

#include "core/Singleton.h"
#include "engine/object/Ref.h"

#include <functional>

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

    // Where the player's setting is read from: `read` answers whether vibration is on, for as long
    // as `owner` lives. A later call replaces an earlier one.
    static void SetSettingSource(engine::Component* owner, std::function<bool()> read) {
        _settingOwner = engine::Ref<engine::Component>(owner);
        _readSetting = std::move(read);
    }

protected:
    void awake() override;
    void on_disable() override;

private:
    [[nodiscard]] bool _vibrationDisabled() const;
    void Pattern(int pattern);

    static inline engine::Ref<engine::Component> _settingOwner;
    static inline std::function<bool()> _readSetting;
};

} // namespace Common::BaseLogic
