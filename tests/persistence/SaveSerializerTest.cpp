/*
 * Checks how the game's save record is written as text and read back. A GameData goes through
 * ToJson, or through Encode, which wraps the same JSON in Base64; FromJson or Decode then gives a
 * result with ok, reason, an issue count and the data. The writing tests pin the exact text and
 * the round trips compare whole records. The reader tests mostly take the JSON of a valid record,
 * change a few members and pass it through ReadJson. No state is shared between tests, so they can
 * run in any order.
 */
#include "persistence/Base64.h"
#include "persistence/SaveSerializer.h"

#include "engine/services/Log.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Common::BaseLogic::Data;
using Common::BaseLogic::Game::LevelSystem::LevelData;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;
using Common::BaseLogic::Game::LevelSystem::TypeVisualEnum;
using Common::BaseLogic::MetaCar::CarUpgradeData;
using Common::BaseLogic::MetaCar::TypeCarEnum;
using Common::BaseLogic::MetaCar::TypeCategoryUpgradeCarEnum;
using Common::BaseLogic::MetaCar::TypeUpgradeCarEnum;
using Common::BaseLogic::Skins::TypeSkinHoseEnum;

namespace {

// A record tree with every list filled, out of natural order, and floats that have no short
// binary form.
GameData FullTree() {
    GameData data;
    data.SoundValue = 0.1f;
    data.MusicValue = 1e-7f;
    data.Vibration = false;
    data.TypeLanguage = TypeLanguageEnum::Russian;
    PlayerData& player = data.PlayerData;
    player.AdsDisabled = true;
    // One below the largest 32-bit signed int. A detour through float would round it up to
    // 2147483648, so the round trip would show it.
    player.MoneyData.Money = 2147483646;
    player.LevelData.IdLastLevel = 41;
    player.LevelData.IdOverLevel = 7;
    player.LevelData.CurrentLevelData =
        LevelData(TypeVisualEnum::Visual3, TypeLevelObjectEnum::UFO, 33.333332f, 15, 250);
    player.LevelData.NextLevelData = LevelData(TypeVisualEnum::Visual1, TypeLevelObjectEnum::KickScooter, 0.1f, 0, 9000);
    // Neither sorted nor grouped, here and in the lists below, so a reader or writer that sorted
    // entries would fail the equality test.
    player.ObjectData.UnlockObjectList = {TypeLevelObjectEnum::Tram, TypeLevelObjectEnum::Bus, TypeLevelObjectEnum::UFO,
                                          TypeLevelObjectEnum::Random};
    player.SkinHoseData.CurrentTypeSkinHose = TypeSkinHoseEnum::Skin7;
    player.SkinHoseData.UnlockTypeSkinHoseList = {TypeSkinHoseEnum::Skin1, TypeSkinHoseEnum::Skin12,
                                                  TypeSkinHoseEnum::Skin7, TypeSkinHoseEnum::Skin3};
    player.SkinHoseData.UnlockingTypeSkinHose = TypeSkinHoseEnum::Skin9;
    player.SkinHoseData.UnlockingPercent = 33.333332f;
    SaveMetaGarageData& garage = player.MetaGameData.SaveMetaGarageData;
    // The constructor also puts the model into UnlockModels, so stages 1 and 2 keep a one-entry
    // list. Stage 0 gets a longer one in the next statement, which has to come after this
    // assignment.
    garage.SaveStageDataset = {SaveStageData(0, 2), SaveStageData(1, 0), SaveStageData(2, 1)};
    garage.SaveStageDataset[0].UnlockModels = {2, 0, 1};
    garage.CountCompleteToNextStageGarage = 3;
    garage.CompleteCarTutorStage = true;
    SaveMetaCarData& car = player.MetaGameData.SaveMetaCarData;
    car.CarDataset = {SaveCarData(TypeCarEnum::Car3), SaveCarData(TypeCarEnum::Car1)};
    // Replaces the parts the constructor fitted to the first car. The second car keeps its
    // constructor's parts, so the tree holds both an edited and an untouched entry.
    car.CarDataset[0].UpgradeCarData.CurrentTypeUpgradeDataset = {
        CarUpgradeData(TypeCategoryUpgradeCarEnum::Wheel, TypeUpgradeCarEnum::Wheel4),
        CarUpgradeData(TypeCategoryUpgradeCarEnum::Color, TypeUpgradeCarEnum::Color5)};
    car.CarDataset[0].UpgradeCarData.UnlockTypeUpgrades = {TypeUpgradeCarEnum::Wheel4, TypeUpgradeCarEnum::ColorBase,
                                                           TypeUpgradeCarEnum::Color5};
    car.CurrentTypeCar = TypeCarEnum::Car3;
    car.UnlockCategoryCar = {TypeCategoryUpgradeCarEnum::Color, TypeCategoryUpgradeCarEnum::Spoiler,
                             TypeCategoryUpgradeCarEnum::FrontBumper};
    car.CountCompleteToNextCategoryCar = 2;
    car.CompleteCarTutorUnlockCategory = true;
    player.MetaGameData.SaveMetaRaceData.IdLastLevel = 5;
    player.MetaGameData.SaveMetaRaceData.CountCompleteToNextRace = 1;
    return data;
}

// Skips Base64 so that tests can edit the tree. dump() writes keys in alphabetical order, not in
// the writer's order, so these tests also show that the reader does not depend on member order.
// The name "test.json" is what the log messages are expected to start with.
SaveDecodeResult ReadJson(const nlohmann::json& json) { return SaveSerializer::FromJson(json.dump(), "test.json"); }

// Taken from the writer's own output for a default record, so all its members are present and
// valid. A test then differs from a good file just in what it changes itself.
nlohmann::json NewRecordJson() { return nlohmann::json::parse(SaveSerializer::ToJson(GameData{})); }

} // namespace

// [SECTION] writing

TEST(SaveSerializer, NewGameDataWritesTheMembersInTheFileOrder) {
    // Compared as plain text, because parsing it with nlohmann::json would sort the keys and hide
    // a change of order. The adjacent literals join without line breaks. Whole floats appear
    // without a decimal point, enums as numbers, and the one entry in a default list is skin 0.
    const std::string expected =
        R"({"Version":"1.0","SoundValue":1,"MusicValue":1,"Vibration":true,"PlayerData":{"AdsDisabled":false,)"
        R"("MoneyData":{"Money":0},"LevelData":{"IdLastLevel":0,"IdOverLevel":0,"CurrentLevelData":{"_typeVisual":0,)"
        R"("_typeLevelObject":0,"_percentComplete":0,"_rewardLevelFail":0,"_rewardLevel":0},"NextLevelData":)"
        R"({"_typeVisual":0,"_typeLevelObject":0,"_percentComplete":0,"_rewardLevelFail":0,"_rewardLevel":0}},)"
        R"("ObjectData":{"UnlockObjectList":[]},"SkinHoseData":{"CurrentTypeSkinHose":0,"UnlockTypeSkinHoseList":[0],)"
        R"("UnlockingTypeSkinHose":0,"UnlockingPercent":0},"MetaGameData":{"SaveMetaGarageData":{"SaveStageDataset":[],)"
        R"("CountCompleteToNextStageGarage":0,"CompleteCarTutorStage":false},"SaveMetaCarData":{"CarDataset":[],)"
        R"("CurrentTypeCar":0,"UnlockCategoryCar":[],"CountCompleteToNextCategoryCar":0,)"
        R"("CompleteCarTutorUnlockCategory":false},"SaveMetaRaceData":{"IdLastLevel":0,"CountCompleteToNextRace":0}}},)"
        R"("TypeLanguage":0})";
    // Goes through Encode rather than ToJson, which also shows that the file text is plain Base64
    // of this JSON with nothing before or after it.
    std::optional<std::string> decoded = Base64::Decode(SaveSerializer::Encode(GameData{}));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, expected);
}

TEST(SaveSerializer, NestedRecordsWriteTheirMembersInOrder) {
    GameData data;
    data.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset = {SaveStageData(0, 3)};
    data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset = {SaveCarData(TypeCarEnum::Car2)};
    const std::string json = SaveSerializer::ToJson(data);
    // SaveStageData(0, 3) is given just an index and a model, yet UnlockModels holds 3 as well:
    // the constructor unlocks the model it is given.
    EXPECT_NE(json.find(R"("SaveStageDataset":[{"IndexStage":0,"IndexModel":3,"UnlockModels":[3]}])"), std::string::npos);
    // Car2 is stored as 1, since the stored numbers count from zero. The fitted parts run by
    // category from 0 to 4, while the unlocked ones keep the order 1, 201, 151, 51, 101. That
    // order is part of the expected text and must not be sorted.
    EXPECT_NE(json.find(R"("CarDataset":[{"TypeCar":1,"UpgradeCarData":{"CurrentTypeUpgradeDataset":[)"
                        R"({"TypeCategoryUpgrade":0,"TypeUpgrade":1},{"TypeCategoryUpgrade":1,"TypeUpgrade":51},)"
                        R"({"TypeCategoryUpgrade":2,"TypeUpgrade":101},{"TypeCategoryUpgrade":3,"TypeUpgrade":151},)"
                        R"({"TypeCategoryUpgrade":4,"TypeUpgrade":201}],"UnlockTypeUpgrades":[1,201,151,51,101]}}])"),
              std::string::npos)
        << json;
}

TEST(SaveSerializer, FileTextIsOneLineOfPaddedStandardBase64) {
    const std::string text = SaveSerializer::Encode(FullTree());
    // An empty text would pass both checks below, so it is ruled out first.
    ASSERT_FALSE(text.empty());
    // Base64 turns 3 bytes into 4 characters and fills the last group with '=', so a padded text
    // has a length divisible by 4. The character set below leaves out line breaks, so a wrapped
    // text fails there.
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
}

TEST(SaveSerializer, NonFiniteFloatsAreNeverWritten) {
    // Has to exist before ToJson runs, because the messages checked at the end are logged during
    // writing.
    engine::LogCapture log;
    GameData data;
    data.SoundValue = std::numeric_limits<float>::quiet_NaN();
    data.MusicValue = std::numeric_limits<float>::infinity();
    data.PlayerData.SkinHoseData.UnlockingPercent = -std::numeric_limits<float>::infinity();
    const std::string json = SaveSerializer::ToJson(data);
    nlohmann::json parsed = nlohmann::json::parse(json); // throws if the text were not JSON
    // JSON has no form for NaN or infinity, so each bad value is replaced by that member's value
    // in a new record: 1 for the two volumes, 0 for the percentage.
    EXPECT_EQ(parsed["SoundValue"], 1);
    EXPECT_EQ(parsed["MusicValue"], 1);
    EXPECT_EQ(parsed["PlayerData"]["SkinHoseData"]["UnlockingPercent"], 0);
    // The log names a member by its dotted path from the root, so a nested field can be found from
    // the message alone.
    EXPECT_TRUE(log.contains("SoundValue"));
    EXPECT_TRUE(log.contains("MusicValue"));
    EXPECT_TRUE(log.contains("PlayerData.SkinHoseData.UnlockingPercent"));
}

// [SECTION] round trips

TEST(SaveSerializer, FullTreeReadsBackEqual) {
    const GameData original = FullTree();
    SaveDecodeResult result = SaveSerializer::Decode(SaveSerializer::Encode(original), "MainProfile.json");
    ASSERT_TRUE(result.ok) << result.reason;
    // Zero issues means the reader changed nothing on the way. Equality alone would not show a
    // repair that happened to give the same value.
    EXPECT_EQ(result.issues, 0);
    EXPECT_TRUE(result.data == original);
    // EXPECT_EQ compares floats exactly, with no tolerance. A writer with too few digits, such as
    // one that printed 33.3333, would fail here.
    EXPECT_EQ(result.data.PlayerData.SkinHoseData.UnlockingPercent, 33.333332f);
    EXPECT_EQ(result.data.MusicValue, 1e-7f);
    EXPECT_EQ(result.data.SoundValue, 0.1f);
}

TEST(SaveSerializer, NewRecordReadsBackEqual) {
    // The counterpart to the full tree: nearly all lists are empty here and have to come back
    // empty.
    SaveDecodeResult result = SaveSerializer::Decode(SaveSerializer::Encode(GameData{}), "MainProfile.json");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_TRUE(result.data == GameData{});
}

TEST(SaveSerializer, EveryFloatPatternReadsBackBitForBit) {
    // A stride through all 32-bit patterns; values outside 0..100 are taken as their size within
    // range by scaling the exponent down, so the percentage field keeps them unrepaired.
    for (std::uint64_t bits = 0; bits < 0x100000000ull; bits += 0x10001ull * 7) {
        // The step is 65537 * 7 = 458759, which gives 9363 patterns, zero and some subnormal
        // values among them. The step is odd, so the low bits change too. The counter has 64 bits
        // because a 32-bit one would wrap before reaching the limit and loop forever.
        float value;
        std::uint32_t pattern = static_cast<std::uint32_t>(bits);
        // Copying the bytes is the defined way to view an integer's bits as a float; a pointer
        // cast would break the aliasing rules.
        std::memcpy(&value, &pattern, sizeof value);
        // NaN and infinity are replaced when written, so they cannot come back unchanged.
        if (!std::isfinite(value)) {
            continue;
        }
        // Half of the patterns are negative and would lie outside the percentage range.
        value = std::fabs(value);
        while (value > 100.0f) {
            // 1024 is a power of two, so the division changes just the exponent and keeps the
            // mantissa bits under test. For example, 5000 becomes 4.8828125 in one pass.
            value /= 1024.0f;
        }
        GameData data;
        data.PlayerData.LevelData.CurrentLevelData._percentComplete = value;
        SaveDecodeResult result = SaveSerializer::FromJson(SaveSerializer::ToJson(data), "floats");
        ASSERT_TRUE(result.ok);
        // Compares bytes, because == would treat 0 and -0 as equal.
        ASSERT_EQ(std::memcmp(&result.data.PlayerData.LevelData.CurrentLevelData._percentComplete, &value, sizeof value), 0)
            << "pattern " << pattern << " value " << value;
    }
}

TEST(SaveSerializer, NewCarEntryOwnsTheBasePartsInStoredOrder) {
    // The constructor fits and unlocks one base part per category. The expected list is in stored
    // order, which differs from the category order checked below.
    SaveCarData car(TypeCarEnum::Car2);
    EXPECT_EQ(car.UpgradeCarData.UnlockTypeUpgrades,
              (std::vector<TypeUpgradeCarEnum>{TypeUpgradeCarEnum::ColorBase, TypeUpgradeCarEnum::Spoiler1,
                                               TypeUpgradeCarEnum::Wheel1, TypeUpgradeCarEnum::FrontBumper1,
                                               TypeUpgradeCarEnum::RearBumper1}));
    // Stops the test on a wrong size, since the loop indexes five entries.
    ASSERT_EQ(car.UpgradeCarData.CurrentTypeUpgradeDataset.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const CarUpgradeData& fitted = car.UpgradeCarData.CurrentTypeUpgradeDataset[i];
        EXPECT_EQ(static_cast<int>(fitted.TypeCategoryUpgrade), static_cast<int>(i));
        // Each category has its own block of 50 part numbers and starts with the first of them:
        // category 3 gives 3 * 50 + 1 = 151, the same number the nested-record test expects.
        EXPECT_EQ(static_cast<int>(fitted.TypeUpgrade), static_cast<int>(i) * 50 + 1);
    }
}

TEST(SaveSerializer, NewPlayerStartsWithNothingButTheFirstSkin) {
    const PlayerData player;
    EXPECT_EQ(player.MoneyData.Money, 0);
    EXPECT_EQ(player.LevelData.IdLastLevel, 0);
    EXPECT_EQ(player.LevelData.IdOverLevel, 0);
    EXPECT_EQ(player.SkinHoseData.CurrentTypeSkinHose, TypeSkinHoseEnum::Skin1);
    // The one list here that does not start empty. It holds the skin that is worn at the start, so
    // the current skin is also an unlocked one.
    EXPECT_EQ(player.SkinHoseData.UnlockTypeSkinHoseList, std::vector<TypeSkinHoseEnum>{TypeSkinHoseEnum::Skin1});
    EXPECT_TRUE(player.MetaGameData.SaveMetaGarageData.SaveStageDataset.empty());
    EXPECT_TRUE(player.MetaGameData.SaveMetaCarData.CarDataset.empty());
    EXPECT_EQ(player.MetaGameData.SaveMetaRaceData.IdLastLevel, 0);
}

// [SECTION] forgiving reading

TEST(SaveReader, MissingMembersKeepTheNewRecordValues) {
    nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(FullTree()));
    json["PlayerData"].erase("MetaGameData"); // an older file without the meta games
    json.erase("SoundValue");
    SaveDecodeResult result = ReadJson(json);
    ASSERT_TRUE(result.ok) << result.reason;
    // A missing member is normal for the reader and adds no issue, unlike a member of the wrong
    // type.
    EXPECT_EQ(result.issues, 0);
    // Everything not erased has to keep its FullTree value. The missing volume becomes 1, the
    // new-record value, and not zero.
    GameData expected = FullTree();
    expected.PlayerData.MetaGameData = SaveMetaGameData{};
    expected.SoundValue = 1.0f;
    EXPECT_TRUE(result.data == expected);
}

TEST(SaveReader, MissingMembersInsideArrayElementsKeepTheNewRecordValues) {
    nlohmann::json json = NewRecordJson();
    auto& meta = json["PlayerData"]["MetaGameData"];
    // The entries carry one member each, so the rest has to come from a default-made element.
    // Stored number 2 is Car3.
    meta["SaveMetaCarData"]["CarDataset"] = nlohmann::json::parse(R"([{"TypeCar":2}])");
    meta["SaveMetaGarageData"]["SaveStageDataset"] = nlohmann::json::parse(R"([{"IndexStage":1}])");
    SaveDecodeResult result = ReadJson(json);
    ASSERT_TRUE(result.ok) << result.reason;
    const auto& cars = result.data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset;
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0].TypeCar, TypeCarEnum::Car3);
    // The parts equal a default-made SaveUpgradeCarData: the reader takes its defaults from there,
    // even though the entry names a car type.
    EXPECT_TRUE(cars[0].UpgradeCarData == SaveUpgradeCarData{});
    const auto& stages = result.data.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset;
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].IndexStage, 1);
    EXPECT_EQ(stages[0].IndexModel, 0);
    // The two-argument SaveStageData constructor would have put the model in this list. An entry
    // read from a file gets nothing the file does not say.
    EXPECT_TRUE(stages[0].UnlockModels.empty());
}

TEST(SaveReader, UnknownMembersAreSkipped) {
    nlohmann::json json = NewRecordJson();
    json["FutureFeature"] = {{"x", 1}};
    // In the dumped text Gems stands before Money, so this also checks that reading goes on
    // properly after a skipped member.
    json["PlayerData"]["MoneyData"]["Gems"] = 5;
    json["PlayerData"]["MoneyData"]["Money"] = 77;
    SaveDecodeResult result = ReadJson(json);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.issues, 0);
    EXPECT_EQ(result.data.PlayerData.MoneyData.Money, 77);
}

TEST(SaveReader, PresentArrayReplacesTheDefaultWholly) {
    nlohmann::json json = NewRecordJson();
    // A braced single value makes a JSON array, here [3]. Number 3 is Skin4, and the default entry
    // 0 must be gone rather than kept in front of it.
    json["PlayerData"]["SkinHoseData"]["UnlockTypeSkinHoseList"] = {3};
    SaveDecodeResult result = ReadJson(json);
    EXPECT_EQ(result.data.PlayerData.SkinHoseData.UnlockTypeSkinHoseList,
              std::vector<TypeSkinHoseEnum>{TypeSkinHoseEnum::Skin4});
    // An empty array counts as present, so it clears the list. A missing member would have left
    // the default skin in it.
    json["PlayerData"]["SkinHoseData"]["UnlockTypeSkinHoseList"] = nlohmann::json::array();
    result = ReadJson(json);
    EXPECT_TRUE(result.data.PlayerData.SkinHoseData.UnlockTypeSkinHoseList.empty());
}

TEST(SaveReader, VersionIsNeverTakenFromTheFile) {
    nlohmann::json json = NewRecordJson();
    // The record keeps its own version, so a save that is read and written again carries the
    // current one.
    json["Version"] = "0.3-beta";
    EXPECT_EQ(ReadJson(json).data.Version, "1.0");
}

TEST(SaveReader, WrongTypesCountAsMissingAndAreLogged) {
    struct Case {
        // A JSON pointer with slashes, used to place the bad value. The log names the same member
        // with dots.
        const char* pointer;
        nlohmann::json value;
        const char* field; // expected in the log
    };
    // Near misses as well as plain mistakes: 0 is not a boolean, true is not a number, null is not
    // a language, and 12.0 is refused although its value is whole. 3000000000 is an integer but
    // exceeds 2147483647. An object and an array do not stand in for each other.
    const Case cases[] = {
        {"/SoundValue", "loud", "SoundValue"},
        {"/Vibration", 0, "Vibration"},
        {"/TypeLanguage", nullptr, "TypeLanguage"},
        {"/PlayerData", 5, "PlayerData"},
        {"/PlayerData/MoneyData/Money", 12.0, "PlayerData.MoneyData.Money"},   // never through a double
        {"/PlayerData/MoneyData/Money", "100", "PlayerData.MoneyData.Money"},
        {"/PlayerData/LevelData/IdLastLevel", 3000000000ll, "PlayerData.LevelData.IdLastLevel"}, // past 32 bits
        {"/PlayerData/LevelData/CurrentLevelData", nlohmann::json::array(), "PlayerData.LevelData.CurrentLevelData"},
        {"/PlayerData/ObjectData/UnlockObjectList", nlohmann::json::object(), "PlayerData.ObjectData.UnlockObjectList"},
        {"/PlayerData/MetaGameData/SaveMetaRaceData/IdLastLevel", true, "PlayerData.MetaGameData.SaveMetaRaceData.IdLastLevel"},
    };
    const GameData fresh;
    for (const Case& c : cases) {
        // Made anew for each case, so a message from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        nlohmann::json json = NewRecordJson();
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        SaveDecodeResult result = ReadJson(json);
        // One bad member does not fail the whole read: ok stays true and the damage shows in
        // issues and in the log.
        ASSERT_TRUE(result.ok) << c.pointer << ": " << result.reason;
        // The input was a new record except for the bad value, so falling back to the default
        // makes the whole result equal to a fresh one. This also catches damage to neighbouring
        // members.
        EXPECT_TRUE(result.data == fresh) << c.pointer;
        EXPECT_GE(result.issues, 1) << c.pointer;
        EXPECT_TRUE(log.contains(std::string("test.json: field ") + c.field)) << c.pointer;
    }
}

TEST(SaveReader, WrongEntriesOfListsAreDropped) {
    nlohmann::json json = NewRecordJson();
    // Just 4 and 7 are integers. The list closes up around the dropped entries and keeps their
    // order, giving Mustang and Bicycle.
    json["PlayerData"]["ObjectData"]["UnlockObjectList"] = nlohmann::json::parse(R"([4,"x",2.5,null,7])");
    // The same rule for a list of objects: the bare 3 is dropped and the entry after it is still
    // read.
    json["PlayerData"]["MetaGameData"]["SaveMetaCarData"]["CarDataset"] = nlohmann::json::parse(R"([3,{"TypeCar":1}])");
    SaveDecodeResult result = ReadJson(json);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.data.PlayerData.ObjectData.UnlockObjectList,
              (std::vector<TypeLevelObjectEnum>{TypeLevelObjectEnum::Mustang, TypeLevelObjectEnum::Bicycle}));
    ASSERT_EQ(result.data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset.size(), 1u);
    EXPECT_EQ(result.data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset[0].TypeCar, TypeCarEnum::Car2);
}
