#pragma once
// PlayerData: all of one player's progress: money, wash levels, vehicles met, hose skins and the
// meta games, plus whether advertisements are switched off for the player.

#include "persistence/SaveLevelData.h"
#include "persistence/SaveMetaGameData.h"
#include "persistence/SaveMoneyData.h"
#include "persistence/SaveObjectData.h"
#include "persistence/SaveSkinHoseData.h"

namespace Common::BaseLogic::Data {

struct PlayerData {
    bool AdsDisabled = false;
    SaveMoneyData MoneyData;
    SaveLevelData LevelData;
    SaveObjectData ObjectData;
    SaveSkinHoseData SkinHoseData;
    Data::SaveMetaGameData MetaGameData;

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

} // namespace Common::BaseLogic::Data
