#pragma once
// SkinScreens: the main game's wiring of the two skin screens to the skin controller, in one
// place: what the shop's InitActions and the unlock screen's Init receive. The callbacks hold the
// controller and the data manager through references that read empty once they are gone.
//
//     co_await Skins::InitShopScreen(*shop, *skins, [] { /* hide the shop, show the menu */ });
//     ...
//     if (skins->IsUnlockScreenDue()) {
//         co_await Skins::InitUnlockScreen(*unlock, *skins, [] { /* show the win screen */ });
//         gui.ShowScreen<Skins::ScreenUnlockSkin>(false);
//     }
//
// Valid after the controller's Init has completed.

#include "engine/async/Task.h"

#include <functional>

namespace Common::BaseLogic::Skins {

class ScreenShopHoseSkin;
class ScreenUnlockSkin;
class SkinHoseController;

// Fills the shop with the controller's catalogue, preview texture and price, then wires it:
// unlock check, show / hide preview, set skin and shop unlock to the controller, the purchase to
// DataManager::SpendMoney, and `onCloseAction` to the close button and the back key.
engine::Task<void> InitShopScreen(ScreenShopHoseSkin& shop, SkinHoseController& skins, std::function<void()> onCloseAction);

// Prepares the unlock screen for the target after a win (after AddPercentUnlockSkin): its icons,
// the progress before and after, a claim for a rewarded video. Claiming unlocks the target
// (UnlockGameSkin), skipping moves the target on (ResetUnlockingSkin); `onDone` runs after
// whichever of the three results the player gives.
engine::Task<void> InitUnlockScreen(ScreenUnlockSkin& unlock, SkinHoseController& skins, std::function<void()> onDone);

} // namespace Common::BaseLogic::Skins
