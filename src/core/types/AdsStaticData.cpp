/*
 * Keeps the flag and a list of distinct, non-null listeners it does not own, so a listener must be
 * removed before it is destroyed.
 */
#include "core/types/AdsStaticData.h"

#include <algorithm>

namespace Ads {

void AdsStaticData::AddIDisableAdsListener(IDisableAdsListener* listener) {
    if (listener && std::find(_disableAdsListeners.begin(), _disableAdsListeners.end(), listener) == _disableAdsListeners.end()) {
        _disableAdsListeners.push_back(listener);
    }
}

void AdsStaticData::RemoveIDisableAdsListener(IDisableAdsListener* listener) { std::erase(_disableAdsListeners, listener); }

void AdsStaticData::DisableAds() {
    _adsDisabled = true;
    // Walks a copy because callbacks may change the list. The lookup skips a listener removed by
    // an earlier callback, and one added meanwhile is not told.
    auto listeners = _disableAdsListeners;
    for (auto* l : listeners) {
        if (std::find(_disableAdsListeners.begin(), _disableAdsListeners.end(), l) != _disableAdsListeners.end()) {
            l->OnAdsDisabled();
        }
    }
}

void AdsStaticData::Reset() {
    _adsDisabled = false;
    _disableAdsListeners.clear();
}

} // namespace Ads
