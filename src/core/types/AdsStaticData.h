#pragma once
// AdsStaticData: the process-wide "advertisements switched off" flag and its listeners.
// DataManager::DisableAds stores the player's choice and then calls DisableAds() here.

#include <vector>

namespace Ads {

class IDisableAdsListener {
public:
    virtual ~IDisableAdsListener() = default;
    virtual void OnAdsDisabled() = 0;
};

class AdsStaticData {
public:
    [[nodiscard]] static bool AdsDisabled() { return _adsDisabled; }
    static void AddIDisableAdsListener(IDisableAdsListener* listener);
    static void RemoveIDisableAdsListener(IDisableAdsListener* listener);
    // Sets the flag and tells every listener, in order. A listener may remove itself.
    static void DisableAds();
    // Back to the start-of-run state (tests).
    static void Reset();

private:
    static inline bool _adsDisabled = false;
    static inline std::vector<IDisableAdsListener*> _disableAdsListeners;
};

} // namespace Ads
