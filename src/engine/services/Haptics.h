#pragma once
// Haptics: the device's vibration. Patterns are numbered as the phone services number them:
// 0 selection, 1 success, 2 warning, 3 failure, 4 light impact, 5 medium impact, 6 heavy impact.
// The desktop form writes a log line; the headless form records the calls for tests.

#include <string>
#include <vector>

namespace engine {

enum class HapticPattern { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void init() {}
    virtual void release() {}
    // The device's plain default vibration.
    virtual void default_vibration() = 0;
    // The haptic service's plain vibration.
    virtual void vibrate() = 0;
    virtual void pattern(HapticPattern p) = 0;
};

// Desktop: a log line per call.
class LogHaptics : public Haptics {
public:
    void default_vibration() override;
    void vibrate() override;
    void pattern(HapticPattern p) override;
};

// Headless: silent, with every call recorded ("default", "vibrate", "pattern:N", "init", "release").
class RecordingHaptics : public Haptics {
public:
    void init() override { calls.emplace_back("init"); }
    void release() override { calls.emplace_back("release"); }
    void default_vibration() override { calls.emplace_back("default"); }
    void vibrate() override { calls.emplace_back("vibrate"); }
    void pattern(HapticPattern p) override { calls.push_back("pattern:" + std::to_string(static_cast<int>(p))); }
    std::vector<std::string> calls;
};

} // namespace engine
