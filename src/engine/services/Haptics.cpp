/*
 * Turns each haptic call into one info line in the log and drives no device; a pattern is written
 * by its readable name, as in "[haptics] light impact".
 */
#include "engine/services/Haptics.h"

#include "engine/services/Log.h"

namespace engine {

namespace {
const char* pattern_name(HapticPattern p) {
    switch (p) {
    case HapticPattern::Selection: return "selection";
    case HapticPattern::Success: return "success";
    case HapticPattern::Warning: return "warning";
    case HapticPattern::Failure: return "failure";
    case HapticPattern::LightImpact: return "light impact";
    case HapticPattern::MediumImpact: return "medium impact";
    case HapticPattern::HeavyImpact: return "heavy impact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}
} // namespace

void LogHaptics::default_vibration() { Log::info("[haptics] default vibration"); }
void LogHaptics::vibrate() { Log::info("[haptics] vibrate"); }
void LogHaptics::pattern(HapticPattern p) { Log::info(std::string("[haptics] ") + pattern_name(p)); }

} // namespace engine
