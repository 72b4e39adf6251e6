#pragma once
// IStartInterstitial: what the fake loading needs from the advertisement controller — whether it
// is there, whether the start-of-run interstitial has been used up, and a way to ask for an
// interstitial. The advertisement controller implements it and registers itself for as long as
// it lives; with nothing registered (or the registered one reporting !exists()) the game runs
// as if no advertisement controller were part of the run.
//
// Main thread only. Register() replaces any earlier registration; Unregister() only removes the
// object it is given, so a late unregister of an old controller leaves a new one in place.

#include <cstdint>

namespace Common::BaseLogic::UI {

enum class InterstitialType : std::int32_t { Interstitial = 0, InterstitialStart = 1 };

class IStartInterstitial {
public:
    virtual ~IStartInterstitial() = default;

    // The controller is alive and may be asked for advertisements.
    [[nodiscard]] virtual bool exists() const = 0;
    // The start-of-run interstitial has been used up in this run (never stored).
    [[nodiscard]] virtual bool IsStartShow() const = 0;
    virtual void SetIsStartShow(bool value) = 0;
    virtual void Show(InterstitialType type) = 0;

    static void Register(IStartInterstitial* controller) { _current = controller; }
    static void Unregister(IStartInterstitial* controller) {
        if (_current == controller) _current = nullptr;
    }
    // The registered controller when it exists, else null.
    [[nodiscard]] static IStartInterstitial* Current() {
        return _current && _current->exists() ? _current : nullptr;
    }

private:
    static inline IStartInterstitial* _current = nullptr;
};

} // namespace Common::BaseLogic::UI
