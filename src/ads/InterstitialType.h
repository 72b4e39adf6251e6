#pragma once
// InterstitialType: which of the two interstitials the ad controller is asked for: the regular one
// (game changes, closing the skin shop) or the one kept for the start of a run of the game
// (Interstitial 0, InterstitialStart 1). It is the type the fake loading screen asks with, so
// both sides speak of one type.

#include "gui/loading/IStartInterstitial.h"

namespace Ads {

using InterstitialType = Common::BaseLogic::UI::InterstitialType;

} // namespace Ads
