#pragma once
// InterstitialType: which of the two interstitials the ad controller is asked for: the regular one
// (game changes, closing the skin shop) or the one kept for the start of a run of the game.

#include <cstdint>

namespace Ads {

enum class InterstitialType : std::int32_t {
    Interstitial = 0,
    InterstitialStart = 1,
};

} // namespace Ads
