/*
 * Turns a GameData into the text of a save and back. Writing goes through one JsonWriter that the
 * helpers share by reference: the caller writes a key, then a helper appends exactly one complete
 * value. Reading is a chain of gates, from size and Base64 through UTF-8 and JSON to the object
 * check, and the first gate that fails ends the decode with its own error code. Only a text that
 * passes them all reaches SaveReader, so a damaged form is told apart from a repaired member.
 */
#include "persistence/SaveSerializer.h"

#include "engine/services/Log.h"
#include "persistence/Base64.h"
#include "persistence/ExactJsonParser.h"
#include "persistence/JsonWriter.h"
#include "persistence/SaveReader.h"
#include "persistence/Utf8.h"

#include <exception>

#include <nlohmann/json.hpp>

namespace Common::BaseLogic::Data {
namespace {

using Game::LevelSystem::LevelData;

// Widens to 64 bits so that enumerations of different underlying types go through the same integer
// call of the writer.
template <class E>
std::int64_t Value(E e) {
    return static_cast<std::int64_t>(e);
}

// Also serves the plain int list UnlockModels, since the cast in Value accepts an int as well. An
// empty list is still written, as [], and that matters on reading: a present array replaces the
// new record's list, while an absent one would bring the default entries back.
template <class E>
void WriteEnumList(JsonWriter& out, const std::vector<E>& list) {
    out.BeginArray();
    for (E e : list) {
        out.Int(Value(e));
    }
    out.EndArray();
}

// One routine writes both the current and the next level, so the caller passes the path that tells
// the two apart when the float is written.
void WriteLevelData(JsonWriter& out, const LevelData& data, const std::string& path) {
    out.BeginObject();
    out.Key("_typeVisual");
    out.Int(Value(data._typeVisual));
    out.Key("_typeLevelObject");
    out.Int(Value(data._typeLevelObject));
    out.Key("_percentComplete");
    out.Float(data._percentComplete, 0.0f, path + "._percentComplete");
    out.Key("_rewardLevelFail");
    out.Int(data._rewardLevelFail);
    out.Key("_rewardLevel");
    out.Int(data._rewardLevel);
    out.EndObject();
}

// Fitted parts are written as category and part pairs, owned parts as bare numbers, both in vector
// order without sorting. A new car therefore gives UnlockTypeUpgrades as [1,201,151,51,101].
void WriteUpgrades(JsonWriter& out, const SaveUpgradeCarData& data) {
    out.BeginObject();
    out.Key("CurrentTypeUpgradeDataset");
    out.BeginArray();
    for (const MetaCar::CarUpgradeData& fitted : data.CurrentTypeUpgradeDataset) {
        out.BeginObject();
        out.Key("TypeCategoryUpgrade");
        out.Int(Value(fitted.TypeCategoryUpgrade));
        out.Key("TypeUpgrade");
        out.Int(Value(fitted.TypeUpgrade));
        out.EndObject();
    }
    out.EndArray();
    out.Key("UnlockTypeUpgrades");
    WriteEnumList(out, data.UnlockTypeUpgrades);
    out.EndObject();
}

// Writes the garage, car and race sections as siblings inside one outer object. Each section has
// to be closed before the next key is written, or the following section would end up nested in it.
void WriteMetaGameData(JsonWriter& out, const SaveMetaGameData& data) {
    out.BeginObject();

    const SaveMetaGarageData& garage = data.SaveMetaGarageData;
    out.Key("SaveMetaGarageData");
    out.BeginObject();
    out.Key("SaveStageDataset");
    out.BeginArray();
    // A stage built as SaveStageData(2, 3) comes out with IndexStage 2, IndexModel 3 and
    // UnlockModels [3], because that constructor also puts the chosen model into the unlocked
    // list.
    for (const SaveStageData& stage : garage.SaveStageDataset) {
        out.BeginObject();
        out.Key("IndexStage");
        out.Int(stage.IndexStage);
        out.Key("IndexModel");
        out.Int(stage.IndexModel);
        out.Key("UnlockModels");
        WriteEnumList(out, stage.UnlockModels);
        out.EndObject();
    }
    out.EndArray();
    out.Key("CountCompleteToNextStageGarage");
    out.Int(garage.CountCompleteToNextStageGarage);
    out.Key("CompleteCarTutorStage");
    out.Bool(garage.CompleteCarTutorStage);
    out.EndObject();

    const SaveMetaCarData& car = data.SaveMetaCarData;
    out.Key("SaveMetaCarData");
    out.BeginObject();
    out.Key("CarDataset");
    out.BeginArray();
    for (const SaveCarData& entry : car.CarDataset) {
        out.BeginObject();
        out.Key("TypeCar");
        out.Int(Value(entry.TypeCar));
        out.Key("UpgradeCarData");
        WriteUpgrades(out, entry.UpgradeCarData);
        out.EndObject();
    }
    out.EndArray();
    out.Key("CurrentTypeCar");
    out.Int(Value(car.CurrentTypeCar));
    out.Key("UnlockCategoryCar");
    WriteEnumList(out, car.UnlockCategoryCar);
    out.Key("CountCompleteToNextCategoryCar");
    out.Int(car.CountCompleteToNextCategoryCar);
    out.Key("CompleteCarTutorUnlockCategory");
    out.Bool(car.CompleteCarTutorUnlockCategory);
    out.EndObject();

    const SaveMetaRaceData& race = data.SaveMetaRaceData;
    out.Key("SaveMetaRaceData");
    out.BeginObject();
    // PlayerData.LevelData has a member of this name too. They are separate values, told apart
    // only by the object around them.
    out.Key("IdLastLevel");
    out.Int(race.IdLastLevel);
    out.Key("CountCompleteToNextRace");
    out.Int(race.CountCompleteToNextRace);
    out.EndObject();

    out.EndObject();
}

void WritePlayerData(JsonWriter& out, const PlayerData& data) {
    out.BeginObject();
    out.Key("AdsDisabled");
    out.Bool(data.AdsDisabled);

    // A record with a single member keeps its own object; moving Money up into PlayerData would
    // change its path in the file.
    out.Key("MoneyData");
    out.BeginObject();
    out.Key("Money");
    out.Int(data.MoneyData.Money);
    out.EndObject();

    out.Key("LevelData");
    out.BeginObject();
    out.Key("IdLastLevel");
    out.Int(data.LevelData.IdLastLevel);
    out.Key("IdOverLevel");
    out.Int(data.LevelData.IdOverLevel);
    out.Key("CurrentLevelData");
    WriteLevelData(out, data.LevelData.CurrentLevelData, "PlayerData.LevelData.CurrentLevelData");
    out.Key("NextLevelData");
    WriteLevelData(out, data.LevelData.NextLevelData, "PlayerData.LevelData.NextLevelData");
    out.EndObject();

    out.Key("ObjectData");
    out.BeginObject();
    out.Key("UnlockObjectList");
    WriteEnumList(out, data.ObjectData.UnlockObjectList);
    out.EndObject();

    const SaveSkinHoseData& skins = data.SkinHoseData;
    out.Key("SkinHoseData");
    out.BeginObject();
    out.Key("CurrentTypeSkinHose");
    out.Int(Value(skins.CurrentTypeSkinHose));
    out.Key("UnlockTypeSkinHoseList");
    WriteEnumList(out, skins.UnlockTypeSkinHoseList);
    out.Key("UnlockingTypeSkinHose");
    out.Int(Value(skins.UnlockingTypeSkinHose));
    out.Key("UnlockingPercent");
    out.Float(skins.UnlockingPercent, 0.0f, "PlayerData.SkinHoseData.UnlockingPercent");
    out.EndObject();

    out.Key("MetaGameData");
    WriteMetaGameData(out, data.MetaGameData);
    out.EndObject();
}

// Sets only the error and the reason. The defaults of SaveDecodeResult supply the rest: ok false,
// no issues and a new GameData, so no half-read record can come back with a failure.
SaveDecodeResult Failure(SaveDecodeError error, std::string_view source, const std::string& detail) {
    SaveDecodeResult result;
    result.error = error;
    result.reason = std::string(source) + ": " + detail;
    return result;
}

} // namespace

// The switch has no default label, so compilers that warn about unhandled enumerators can point
// out a new one. The "?" is reached only by a value that matches no case.
const char* ToString(SaveDecodeError error) {
    switch (error) {
    case SaveDecodeError::None: return "None";
    case SaveDecodeError::Empty: return "Empty";
    case SaveDecodeError::TooLarge: return "TooLarge";
    case SaveDecodeError::NotBase64: return "NotBase64";
    case SaveDecodeError::NotUtf8: return "NotUtf8";
    case SaveDecodeError::NotJson: return "NotJson";
    case SaveDecodeError::NotObject: return "NotObject";
    }
    return "?";
}

// The order of the calls here is the member order of the file.
std::string SaveSerializer::ToJson(const GameData& data) {
    JsonWriter out;
    out.BeginObject();
    out.Key("Version");
    out.String(data.Version);
    out.Key("SoundValue");
    out.Float(data.SoundValue, 1.0f, "SoundValue");
    out.Key("MusicValue");
    out.Float(data.MusicValue, 1.0f, "MusicValue");
    out.Key("Vibration");
    out.Bool(data.Vibration);
    out.Key("PlayerData");
    WritePlayerData(out, data.PlayerData);
    out.Key("TypeLanguage");
    out.Int(Value(data.TypeLanguage));
    out.EndObject();
    return out.TakeText();
}

// Base64 turns 3 bytes into 4 characters, so 3145728 bytes of JSON become 4194304 characters,
// exactly the MaxTextBytes that Decode still accepts.
std::string SaveSerializer::Encode(const GameData& data) { return Base64::Encode(ToJson(data)); }

SaveDecodeResult SaveSerializer::Decode(std::string_view fileText, std::string_view source) {
    try {
        if (fileText.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) {
            return Failure(SaveDecodeError::Empty, source, "the save file is empty");
        }
        // Tested before decoding, so an oversized file never costs a second buffer.
        if (fileText.size() > MaxTextBytes) {
            return Failure(SaveDecodeError::TooLarge, source,
                           "the save file has " + std::to_string(fileText.size()) + " bytes, more than any save");
        }
        std::string error;
        std::optional<std::string> bytes = Base64::Decode(fileText, &error);
        if (!bytes) {
            return Failure(SaveDecodeError::NotBase64, source, "not a Base64 save: " + error);
        }
        // FromJson would also answer Empty here; this check gives a reason that names the Base64
        // layer instead.
        if (bytes->empty()) {
            return Failure(SaveDecodeError::Empty, source, "the Base64 text holds no bytes");
        }
        return FromJson(*bytes, source);
    } catch (const std::exception& exception) {
        // Only memory exhaustion can get here; the file is treated as unreadable.
        return Failure(SaveDecodeError::TooLarge, source, std::string("cannot decode: ") + exception.what());
    }
}

SaveDecodeResult SaveSerializer::FromJson(std::string_view jsonText, std::string_view source) {
    try {
        // Blank means JSON's own four whitespace characters here, so form feeds and vertical tabs,
        // which Decode skips as blank, count as content.
        if (jsonText.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            return Failure(SaveDecodeError::Empty, source, "the text is empty");
        }
        if (jsonText.size() > MaxTextBytes) {
            return Failure(SaveDecodeError::TooLarge, source,
                           "the text has " + std::to_string(jsonText.size()) + " bytes, more than any save");
        }
        // Checked ahead of parsing so that a bad byte is reported with its offset and its own
        // error code, not as a JSON syntax error.
        std::size_t badOffset = 0;
        if (!Utf8::IsValid(jsonText, &badOffset)) {
            return Failure(SaveDecodeError::NotUtf8, source,
                           "not UTF-8 text (bad byte at offset " + std::to_string(badOffset) + ")");
        }
        nlohmann::json root;
        std::string error;
        // Repeated members have to be collected during the parse, because the finished tree keeps
        // one value per name.
        std::vector<std::string> duplicates;
        if (!ExactJsonParser::Parse(jsonText, root, error, &duplicates)) {
            return Failure(SaveDecodeError::NotJson, source, error);
        }
        if (!root.is_object()) {
            return Failure(SaveDecodeError::NotObject, source,
                           std::string("the JSON is ") + root.type_name() + ", not an object");
        }
        // Members that are missing keep their new-record values, so an object with none of them
        // is a new record, not a broken file.
        SaveReader reader(source);
        SaveDecodeResult result;
        result.data = reader.ReadGameData(root, duplicates);
        // The count is filled by ReadGameData, so it has to be read after that call. Issues do not
        // fail the decode: a record with 3 repairs still returns ok as true.
        result.issues = reader.Issues();
        result.ok = true;
        return result;
    } catch (const std::exception& exception) {
        return Failure(SaveDecodeError::TooLarge, source, std::string("cannot decode: ") + exception.what());
    }
}

} // namespace Common::BaseLogic::Data
