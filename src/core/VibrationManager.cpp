/*
 * Passes vibration requests to the engine's haptics, which it initialises on waking and releases
 * when disabled. Each trigger asks _vibrationDisabled() first, and the named ones go through
 * Pattern() with a fixed number.
 */
#include "core/VibrationManager.h"

#include "engine/runtime/Engine.h"

namespace Common::BaseLogic {

void VibrationManager::awake() { engine::Engine::current().haptics().init(); }

void VibrationManager::on_disable() {
    engine::Engine::current().haptics().release();
    Singleton<VibrationManager>::on_disable();
}

bool VibrationManager::_vibrationDisabled() const {
    // Without a data manager the setting has its new-player value: vibration on.
    return _settingOwner.valid() && _readSetting && !_readSetting();
}

void VibrationManager::Pattern(int pattern) {
    if (!_vibrationDisabled()) {
        engine::Engine::current().haptics().pattern(static_cast<engine::HapticPattern>(pattern));
    }
}

void VibrationManager::TriggerDefault() {
    if (!_vibrationDisabled()) {
        engine::Engine::current().haptics().default_vibration();
    }
}

void VibrationManager::TriggerVibrate() {
    if (!_vibrationDisabled()) {
        engine::Engine::current().haptics().vibrate();
    }
}

// These numbers are cast unchecked to engine::HapticPattern, so they must stay in step with its
// values.
void VibrationManager::TriggerSelection() { Pattern(0); }
void VibrationManager::TriggerSuccess() { Pattern(1); }
void VibrationManager::TriggerWarning() { Pattern(2); }
void VibrationManager::TriggerFailure() { Pattern(3); }
void VibrationManager::TriggerLightImpact() { Pattern(4); }
void VibrationManager::TriggerMediumImpact() { Pattern(5); }
void VibrationManager::TriggerHeavyImpact() { Pattern(6); }

} // namespace Common::BaseLogic
