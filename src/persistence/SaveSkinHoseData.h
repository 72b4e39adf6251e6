#pragma once
// SaveSkinHoseData: the hose skins: the one on the hose, those unlocked (each at most once, in
// unlock order; Skin1 from the start), and the game skin being earned with its progress.

#include "core/types/SkinTypes.h"

#include <vector>

namespace Common::BaseLogic::Data {

struct SaveSkinHoseData {
    Skins::TypeSkinHoseEnum CurrentTypeSkinHose = Skins::TypeSkinHoseEnum::Skin1;
    std::vector<Skins::TypeSkinHoseEnum> UnlockTypeSkinHoseList{Skins::TypeSkinHoseEnum::Skin1};
    Skins::TypeSkinHoseEnum UnlockingTypeSkinHose = Skins::TypeSkinHoseEnum::Skin1;
    float UnlockingPercent = 0.0f; // percent, 0 to 100

    friend bool operator==(const SaveSkinHoseData&, const SaveSkinHoseData&) = default;
};

} // namespace Common::BaseLogic::Data
