// Values the game would misuse are brought into range when a save is read, and each repair is
// logged with the file and the field.

#include "persistence/SaveSerializer.h"

#include "engine/services/Log.h"
#include "persistence/SaveReader.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Common::BaseLogic::Data;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;
using Common::BaseLogic::Game::LevelSystem::TypeVisualEnum;
using Common::BaseLogic::MetaCar::TypeCarEnum;
using Common::BaseLogic::MetaCar::TypeCategoryUpgradeCarEnum;
using Common::BaseLogic::MetaCar::TypeUpgradeCarEnum;
using Common::BaseLogic::Skins::TypeSkinHoseEnum;

namespace {

// One bad value and what reading it must lead to. The table loop puts value at pointer in a new
// record's JSON, reads that text, then checks the data with repaired and the log for field.
struct RepairCase {
    const char* name;
    const char* pointer;  // where the bad value goes in a new record's JSON
    // Parsed as JSON, so it may be a whole array or object that replaces the member, not just a
    // number.
    const char* value;    // the bad value, as JSON
    // For a list this can name an entry inside what pointer replaces: UnlockTypeSkinHoseList is
    // replaced, and UnlockTypeSkinHoseList[2] is looked for in the log.
    const char* field;    // the field the log must name
    std::function<bool(const GameData&)> repaired;
};


} // namespace

TEST(SaveRepairs, OutOfRangeValuesAreRepairedAndLogged) {
    // A number that fits its type is moved to the nearest limit: money 2147483647 becomes
    // 2147483646, volume 2 becomes 1, completion 1e30 becomes 100. A number too large for the type
    // falls back instead of being held at the top: 18446744073709551615 does not fit a signed
    // 64-bit integer and gives money 0, while 9223372036854775807, which just fits, gives
    // 2147483646; 1e300 does not fit a float and gives completion 0.
    const RepairCase cases[] = {
        {"negative money", "/PlayerData/MoneyData/Money", "-5", "PlayerData.MoneyData.Money",
         [](const GameData& d) { return d.PlayerData.MoneyData.Money == 0; }},
        {"money at the cap", "/PlayerData/MoneyData/Money", "2147483647", "PlayerData.MoneyData.Money",
         [](const GameData& d) { return d.PlayerData.MoneyData.Money == 2147483646; }},
        {"money at the 64-bit top", "/PlayerData/MoneyData/Money", "9223372036854775807", "PlayerData.MoneyData.Money",
         [](const GameData& d) { return d.PlayerData.MoneyData.Money == 2147483646; }},
        {"money past 64 bits", "/PlayerData/MoneyData/Money", "18446744073709551615", "PlayerData.MoneyData.Money",
         [](const GameData& d) { return d.PlayerData.MoneyData.Money == 0; }},
        {"negative level counter", "/PlayerData/LevelData/IdLastLevel", "-1", "PlayerData.LevelData.IdLastLevel",
         [](const GameData& d) { return d.PlayerData.LevelData.IdLastLevel == 0; }},
        {"negative over-level counter", "/PlayerData/LevelData/IdOverLevel", "-2147483648",
         "PlayerData.LevelData.IdOverLevel", [](const GameData& d) { return d.PlayerData.LevelData.IdOverLevel == 0; }},
        {"negative reward", "/PlayerData/LevelData/NextLevelData/_rewardLevel", "-10",
         "PlayerData.LevelData.NextLevelData._rewardLevel",
         [](const GameData& d) { return d.PlayerData.LevelData.NextLevelData._rewardLevel == 0; }},
        {"unknown vehicle", "/PlayerData/LevelData/CurrentLevelData/_typeLevelObject", "19",
         "PlayerData.LevelData.CurrentLevelData._typeLevelObject",
         [](const GameData& d) {
             // The vehicle after the last known one: 18 is UFO and 19 names nothing, so the field
             // falls back to Random. Other unknown enum numbers fall back in the same manner,
             // language 7 to English, skin 12 to Skin1 and car 3 to Car1.
             return d.PlayerData.LevelData.CurrentLevelData._typeLevelObject == TypeLevelObjectEnum::Random;
         }},
        {"unknown visual", "/PlayerData/LevelData/CurrentLevelData/_typeVisual", "-1",
         "PlayerData.LevelData.CurrentLevelData._typeVisual",
         [](const GameData& d) { return d.PlayerData.LevelData.CurrentLevelData._typeVisual == TypeVisualEnum::Random; }},
        {"completion above 100", "/PlayerData/LevelData/CurrentLevelData/_percentComplete", "1e30",
         "PlayerData.LevelData.CurrentLevelData._percentComplete",
         [](const GameData& d) { return d.PlayerData.LevelData.CurrentLevelData._percentComplete == 100.0f; }},
        {"completion past the float range", "/PlayerData/LevelData/CurrentLevelData/_percentComplete", "1e300",
         "PlayerData.LevelData.CurrentLevelData._percentComplete",
         [](const GameData& d) { return d.PlayerData.LevelData.CurrentLevelData._percentComplete == 0.0f; }},
        {"skin progress above 100", "/PlayerData/SkinHoseData/UnlockingPercent", "150",
         "PlayerData.SkinHoseData.UnlockingPercent",
         [](const GameData& d) { return d.PlayerData.SkinHoseData.UnlockingPercent == 100.0f; }},
        {"skin progress below 0", "/PlayerData/SkinHoseData/UnlockingPercent", "-0.5",
         "PlayerData.SkinHoseData.UnlockingPercent",
         [](const GameData& d) { return d.PlayerData.SkinHoseData.UnlockingPercent == 0.0f; }},
        {"volume above 1", "/SoundValue", "2", "SoundValue", [](const GameData& d) { return d.SoundValue == 1.0f; }},
        {"volume below 0", "/MusicValue", "-1", "MusicValue", [](const GameData& d) { return d.MusicValue == 0.0f; }},
        {"unknown language", "/TypeLanguage", "7", "TypeLanguage",
         [](const GameData& d) { return d.TypeLanguage == TypeLanguageEnum::English; }},
        {"unknown current skin", "/PlayerData/SkinHoseData/CurrentTypeSkinHose", "12",
         "PlayerData.SkinHoseData.CurrentTypeSkinHose",
         [](const GameData& d) { return d.PlayerData.SkinHoseData.CurrentTypeSkinHose == TypeSkinHoseEnum::Skin1; }},
        {"unlocked skins repeated and unknown", "/PlayerData/SkinHoseData/UnlockTypeSkinHoseList", "[0,3,3,0,99,-1]",
         "PlayerData.SkinHoseData.UnlockTypeSkinHoseList[2]",
         [](const GameData& d) {
             // Of [0,3,3,0,99,-1] the first 0 and the first 3 stay, in file order. Entry 2, the
             // second 3, is the first one dropped, and is the one the log check looks for.
             return d.PlayerData.SkinHoseData.UnlockTypeSkinHoseList ==
                    std::vector<TypeSkinHoseEnum>{TypeSkinHoseEnum::Skin1, TypeSkinHoseEnum::Skin4};
         }},
        {"vehicles met repeated", "/PlayerData/ObjectData/UnlockObjectList", "[5,18,5]",
         "PlayerData.ObjectData.UnlockObjectList[2]",
         [](const GameData& d) {
             return d.PlayerData.ObjectData.UnlockObjectList ==
                    std::vector<TypeLevelObjectEnum>{TypeLevelObjectEnum::Plane, TypeLevelObjectEnum::UFO};
         }},
        {"negative stage index and models", "/PlayerData/MetaGameData/SaveMetaGarageData/SaveStageDataset",
         R"([{"IndexStage":-3,"IndexModel":-1,"UnlockModels":[2,-1,2]}])",
         "PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset[0].IndexStage",
         [](const GameData& d) {
             // A bad index does not cost the stage its entry: IndexStage -3 and IndexModel -1
             // become 0 in place, while in UnlockModels the -1 and the second 2 are dropped,
             // leaving one 2.
             const auto& s = d.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset;
             return s.size() == 1 && s[0].IndexStage == 0 && s[0].IndexModel == 0 && s[0].UnlockModels == std::vector<int>{2};
         }},
        {"negative garage counter", "/PlayerData/MetaGameData/SaveMetaGarageData/CountCompleteToNextStageGarage", "-4",
         "PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage",
         [](const GameData& d) { return d.PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage == 0; }},
        {"unknown current car", "/PlayerData/MetaGameData/SaveMetaCarData/CurrentTypeCar", "3",
         "PlayerData.MetaGameData.SaveMetaCarData.CurrentTypeCar",
         [](const GameData& d) { return d.PlayerData.MetaGameData.SaveMetaCarData.CurrentTypeCar == TypeCarEnum::Car1; }},
        {"categories repeated and unknown", "/PlayerData/MetaGameData/SaveMetaCarData/UnlockCategoryCar", "[0,5,0,4]",
         "PlayerData.MetaGameData.SaveMetaCarData.UnlockCategoryCar[1]",
         [](const GameData& d) {
             return d.PlayerData.MetaGameData.SaveMetaCarData.UnlockCategoryCar ==
                    std::vector<TypeCategoryUpgradeCarEnum>{TypeCategoryUpgradeCarEnum::Color,
                                                            TypeCategoryUpgradeCarEnum::Spoiler};
         }},
        {"two entries for one car and an unknown car", "/PlayerData/MetaGameData/SaveMetaCarData/CarDataset",
         R"([{"TypeCar":1,"UpgradeCarData":{"UnlockTypeUpgrades":[1]}},{"TypeCar":1},{"TypeCar":9}])",
         "PlayerData.MetaGameData.SaveMetaCarData.CarDataset[1]",
         [](const GameData& d) {
             // The first entry for a car wins. Entry 1 names the same car without upgrades, so
             // letting it replace entry 0 would lose ColorBase; entry 2 is dropped because 9 names
             // no car.
             const auto& cars = d.PlayerData.MetaGameData.SaveMetaCarData.CarDataset;
             return cars.size() == 1 && cars[0].TypeCar == TypeCarEnum::Car2 &&
                    cars[0].UpgradeCarData.UnlockTypeUpgrades ==
                        std::vector<TypeUpgradeCarEnum>{TypeUpgradeCarEnum::ColorBase};
         }},
        {"parts unknown and repeated", "/PlayerData/MetaGameData/SaveMetaCarData/CarDataset",
         R"([{"TypeCar":0,"UpgradeCarData":{"CurrentTypeUpgradeDataset":[{"TypeCategoryUpgrade":0,"TypeUpgrade":7},)"
         R"({"TypeCategoryUpgrade":3,"TypeUpgrade":152},{"TypeCategoryUpgrade":3,"TypeUpgrade":151},)"
         R"({"TypeCategoryUpgrade":8,"TypeUpgrade":1}],"UnlockTypeUpgrades":[152,1,152,56]}}])",
         "PlayerData.MetaGameData.SaveMetaCarData.CarDataset[0].UpgradeCarData.CurrentTypeUpgradeDataset[0].TypeUpgrade",
         [](const GameData& d) {
             // Each category keeps one fitted part. Entry 0 goes because part 7 is refused, entry
             // 1 puts Wheel2 (152) in category 3, entry 2 goes because that category is taken, and
             // entry 3 goes because category 8 is unknown, although part 1 is accepted in the
             // unlock list. From UnlockTypeUpgrades [152,1,152,56] the repeat and 56 go, leaving
             // Wheel2 and ColorBase in file order.
             const auto& cars = d.PlayerData.MetaGameData.SaveMetaCarData.CarDataset;
             // A plain return, since gtest's fatal assertions need a function returning void.
             if (cars.size() != 1) return false;
             const auto& fitted = cars[0].UpgradeCarData.CurrentTypeUpgradeDataset;
             return fitted.size() == 1 && fitted[0].TypeUpgrade == TypeUpgradeCarEnum::Wheel2 &&
                    cars[0].UpgradeCarData.UnlockTypeUpgrades ==
                        std::vector<TypeUpgradeCarEnum>{TypeUpgradeCarEnum::Wheel2, TypeUpgradeCarEnum::ColorBase};
         }},
        {"negative race counters", "/PlayerData/MetaGameData/SaveMetaRaceData", R"({"IdLastLevel":-1,"CountCompleteToNextRace":-9})",
         "PlayerData.MetaGameData.SaveMetaRaceData.CountCompleteToNextRace",
         [](const GameData& d) {
             const auto& r = d.PlayerData.MetaGameData.SaveMetaRaceData;
             // Both counters sit in one replaced object, so a repair of one must not stop the
             // reading of the other.
             return r.IdLastLevel == 0 && r.CountCompleteToNextRace == 0;
         }},
    };
    for (const RepairCase& c : cases) {
        // A fresh capture for each case: several share a field, such as the four money cases, and
        // an older line would satisfy the log check below.
        engine::LogCapture log;
        // Starting from a complete new record leaves the injected value as the one thing wrong.
        nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
        // Parsing keeps the JSON type the text implies, signed, unsigned, floating or array, which
        // decides the repair it meets. The pointer write creates a missing member instead of
        // failing, so a misspelt path would show up as a missing repair.
        json[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        SaveDecodeResult result = SaveSerializer::FromJson(json.dump(), "MainProfile.json");
        ASSERT_TRUE(result.ok) << c.name << ": " << result.reason;
        EXPECT_TRUE(c.repaired(result.data)) << c.name;
        // At least one, because list cases can need several repairs: [0,3,3,0,99,-1] alone drops
        // four entries.
        EXPECT_GE(result.issues, 1) << c.name;
        EXPECT_TRUE(log.contains(std::string("MainProfile.json: field ") + c.field)) << c.name;

        // A repaired record writes and reads back unchanged: the repairs are settled.
        SaveDecodeResult again = SaveSerializer::Decode(SaveSerializer::Encode(result.data), "again");
        ASSERT_TRUE(again.ok) << c.name;
        EXPECT_EQ(again.issues, 0) << c.name;
        EXPECT_TRUE(again.data == result.data) << c.name;
    }
}

TEST(SaveRepairs, ValuesInRangeAreNotTouched) {
    engine::LogCapture log;
    nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
    // These are edge values: one step further, money 2147483647, skin 12 and vehicle 19 are
    // repaired in the table above. The 100 and the 0 are JSON integers given to float fields, and
    // that counts as no issue.
    json["PlayerData"]["MoneyData"]["Money"] = 2147483646;
    json["PlayerData"]["SkinHoseData"]["UnlockingPercent"] = 100;
    json["PlayerData"]["SkinHoseData"]["CurrentTypeSkinHose"] = 11;
    json["PlayerData"]["LevelData"]["CurrentLevelData"]["_typeLevelObject"] = 18;
    json["SoundValue"] = 0;
    SaveDecodeResult result = SaveSerializer::FromJson(json.dump(), "MainProfile.json");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.issues, 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(result.data.PlayerData.MoneyData.Money, 2147483646);
    EXPECT_EQ(result.data.PlayerData.SkinHoseData.CurrentTypeSkinHose, TypeSkinHoseEnum::Skin12);
    EXPECT_EQ(result.data.PlayerData.LevelData.CurrentLevelData._typeLevelObject, TypeLevelObjectEnum::UFO);
}

TEST(SaveRepairs, CountersBeyondWhatTheGameCountsToAreHeldAtTheLimit) {
    // Each pair is one counter, written first as the JSON pointer used to set it and then as the
    // dotted name used in the log.
    const std::pair<const char*, const char*> counters[] = {
        {"/PlayerData/LevelData/IdLastLevel", "PlayerData.LevelData.IdLastLevel"},
        {"/PlayerData/LevelData/IdOverLevel", "PlayerData.LevelData.IdOverLevel"},
        {"/PlayerData/MetaGameData/SaveMetaGarageData/CountCompleteToNextStageGarage",
         "PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage"},
        {"/PlayerData/MetaGameData/SaveMetaCarData/CountCompleteToNextCategoryCar",
         "PlayerData.MetaGameData.SaveMetaCarData.CountCompleteToNextCategoryCar"},
        {"/PlayerData/MetaGameData/SaveMetaRaceData/IdLastLevel", "PlayerData.MetaGameData.SaveMetaRaceData.IdLastLevel"},
        {"/PlayerData/MetaGameData/SaveMetaRaceData/CountCompleteToNextRace",
         "PlayerData.MetaGameData.SaveMetaRaceData.CountCompleteToNextRace"},
    };
    for (const auto& [pointer, field] : counters) {
        // The second value is the smallest one over the limit. It is widened before the 1 is added
        // so that the sum cannot overflow a narrower type.
        for (long long value : {2147483647LL, static_cast<long long>(SaveReader::MaxCounter) + 1}) {
            engine::LogCapture log;
            nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
            json[nlohmann::json::json_pointer(pointer)] = value;
            SaveDecodeResult result = SaveSerializer::FromJson(json.dump(), "MainProfile.json");
            ASSERT_TRUE(result.ok) << field;
            EXPECT_EQ(result.issues, 1) << field;
            EXPECT_TRUE(log.contains(std::string("MainProfile.json: field ") + field + ": " + std::to_string(value) +
                                     " is beyond what the game counts to"))
                << field;
            // Writing the record out again lets one pointer check whichever counter the row names,
            // and shows that the limit is also what gets saved.
            const nlohmann::json back = nlohmann::json::parse(SaveSerializer::ToJson(result.data));
            EXPECT_EQ(back[nlohmann::json::json_pointer(pointer)], SaveReader::MaxCounter) << field;
        }
    }
    // The limit itself is a count like any other.
    nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
    // With MaxCounter + 1 above, this fixes the border: the limit passes and the next number is
    // repaired.
    json["PlayerData"]["LevelData"]["IdLastLevel"] = SaveReader::MaxCounter;
    EXPECT_EQ(SaveSerializer::FromJson(json.dump(), "MainProfile.json").issues, 0);
}

TEST(SaveRepairs, AMemberGivenTwiceIsLoggedAndTheLastValueRead) {
    engine::LogCapture log;
    // Written as raw text because a nlohmann::json object holds one value per key. The repeats are
    // Money (5 then 7), TypeCar in the second car (1 then 2) and Vibration, whose two values stand
    // on either side of PlayerData.
    const std::string text =
        R"({"Vibration":true,"PlayerData":{"MoneyData":{"Money":5,"Money":7},)"
        R"("MetaGameData":{"SaveMetaCarData":{"CarDataset":[{"TypeCar":0},{"TypeCar":1,"TypeCar":2}]}}},"Vibration":false})";
    SaveDecodeResult result = SaveSerializer::FromJson(text, "MainProfile.json");
    ASSERT_TRUE(result.ok) << result.reason;
    // TypeCar in the first and second car is no repeat, as they are separate objects, so the count
    // is three.
    EXPECT_EQ(result.issues, 3);
    EXPECT_EQ(result.data.PlayerData.MoneyData.Money, 7);
    EXPECT_FALSE(result.data.Vibration);
    ASSERT_EQ(result.data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset.size(), 2u);
    EXPECT_EQ(result.data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset[1].TypeCar, TypeCarEnum::Car3);
    for (const char* field : {"PlayerData.MoneyData.Money", "Vibration",
                              "PlayerData.MetaGameData.SaveMetaCarData.CarDataset[1].TypeCar"}) {
        EXPECT_TRUE(log.contains(std::string("MainProfile.json: field ") + field + ": given more than once")) << field;
    }
    // An object with none of the save's members is a new record; its own members are not read.
    const SaveDecodeResult foreign = SaveSerializer::FromJson(R"({"name":1,"name":2})", "MainProfile.json");
    EXPECT_TRUE(foreign.ok) << foreign.reason;
    EXPECT_TRUE(foreign.data == GameData{});
}

TEST(SaveRepairs, AFloodOfRepairsIsToldWithTheCountOfTheRest) {
    nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
    // The number 99 names no skin, so each entry is a repair, the later ones included although
    // they also repeat.
    json["PlayerData"]["SkinHoseData"]["UnlockTypeSkinHoseList"] = std::vector<int>(500, 99); // 500 entries naming nothing
    engine::LogCapture log;
    SaveDecodeResult result = SaveSerializer::FromJson(json.dump(), "MainProfile.json");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.issues, 500) << "every repair is counted";
    // The extra line is the summary. Stopping here on a wrong count also keeps back() from being
    // called on an empty log.
    ASSERT_EQ(log.lines().size(), static_cast<std::size_t>(SaveReader::MaxLoggedIssues) + 1) << "but not every one is listed";
    // The summary comes last and counts just the repairs left unlisted, 500 less MaxLoggedIssues,
    // not the full 500.
    EXPECT_NE(log.lines().back().find(std::to_string(500 - SaveReader::MaxLoggedIssues) + " more fields"), std::string::npos)
        << log.lines().back();
}
