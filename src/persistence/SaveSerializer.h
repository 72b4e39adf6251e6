#pragma once
// SaveSerializer: the save file's form, both ways.
//
// The file is one line of standard, padded Base64 (see Base64) of the UTF-8 bytes, without a
// byte-order mark, of the GameData record written as compact JSON with the members in this
// order, names as written:
//   GameData: Version, SoundValue, MusicValue, Vibration, PlayerData, TypeLanguage
//   PlayerData: AdsDisabled, MoneyData{Money}, LevelData, ObjectData{UnlockObjectList},
//               SkinHoseData, MetaGameData
//   SaveLevelData: IdLastLevel, IdOverLevel, CurrentLevelData, NextLevelData
//   LevelData: _typeVisual, _typeLevelObject, _percentComplete, _rewardLevelFail, _rewardLevel
//   SaveSkinHoseData: CurrentTypeSkinHose, UnlockTypeSkinHoseList, UnlockingTypeSkinHose,
//                     UnlockingPercent
//   SaveMetaGameData: SaveMetaGarageData, SaveMetaCarData, SaveMetaRaceData
//   SaveMetaGarageData: SaveStageDataset[{IndexStage, IndexModel, UnlockModels}],
//                       CountCompleteToNextStageGarage, CompleteCarTutorStage
//   SaveMetaCarData: CarDataset[{TypeCar, UpgradeCarData{CurrentTypeUpgradeDataset
//                    [{TypeCategoryUpgrade, TypeUpgrade}], UnlockTypeUpgrades}}], CurrentTypeCar,
//                    UnlockCategoryCar, CountCompleteToNextCategoryCar,
//                    CompleteCarTutorUnlockCategory
//   SaveMetaRaceData: IdLastLevel, CountCompleteToNextRace
// Enumerations are their integer values, lists are arrays in list order, nested records are
// always objects, floats are the shortest text that reads back as the same float.
//
// Decoding never throws and never takes a damaged file for a save: every failure comes back
// with a reason, and the data of a failed decode is a new GameData. How members are forgiven
// and repaired is told in SaveReader.

#include "persistence/GameData.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Data {

enum class SaveDecodeError {
    None,
    Empty,       // no text at all
    TooLarge,    // far bigger than any save
    NotBase64,   // not the Base64 form (also a file cut in the middle of its Base64)
    NotUtf8,     // the bytes are not UTF-8 text
    NotJson,     // the text is not JSON (also a file cut in the middle of its JSON)
    NotObject,   // the JSON is not an object
};

[[nodiscard]] const char* ToString(SaveDecodeError error);

struct [[nodiscard]] SaveDecodeResult {
    bool ok = false;
    SaveDecodeError error = SaveDecodeError::None;
    std::string reason; // for the log; empty when ok
    GameData data;      // the record read, or a new GameData when not ok
    int issues = 0;     // members of the wrong type, given twice, or repaired (logged, see SaveReader)
};

class SaveSerializer {
public:
    // Larger texts are refused before decoding; a save is a few kilobytes.
    static constexpr std::size_t MaxTextBytes = 4u * 1024u * 1024u;

    // The compact JSON text of the record.
    [[nodiscard]] static std::string ToJson(const GameData& data);
    // The file text: Base64 of ToJson.
    [[nodiscard]] static std::string Encode(const GameData& data);

    // Reads a file text (Base64). source names the file in the log and the reason.
    [[nodiscard]] static SaveDecodeResult Decode(std::string_view fileText, std::string_view source);
    // Reads a JSON text of a GameData directly (the default profile asset is stored this way).
    [[nodiscard]] static SaveDecodeResult FromJson(std::string_view jsonText, std::string_view source);
};

} // namespace Common::BaseLogic::Data
