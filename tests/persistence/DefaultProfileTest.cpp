/*
 * Loads starting profiles from disk and checks the load result together with what was logged. A
 * usable file gives ok and a profile, with a bad field counted in issues; an unusable one gives an
 * error text, one logged error and no profile. Each test opens its LogCapture before calling Load,
 * since the log checks rest on lines written during that call.
 */
#include "persistence/DefaultProfile.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "support/TempDir.h"

#include <string>

#include <gtest/gtest.h>

using namespace Common::BaseLogic::Data;

TEST(DefaultProfile, TheShippedAssetLoadsWithoutAnyIssue) {
    engine::LogCapture log;
    const std::string path = std::string(CARWASH_SOURCE_DIR) + "/assets/" + DefaultProfile::AssetPath;
    DefaultProfile::LoadResult result = DefaultProfile::Load(path);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.issues, 0);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(result.profile.has_value());
    // A starting profile must be a playable start: the hose wears a skin it owns.
    const SaveSkinHoseData& skins = result.profile->profileData.PlayerData.SkinHoseData;
    // std::find gives the end iterator when the worn skin is missing from the list, so an empty
    // list fails here too.
    EXPECT_NE(std::find(skins.UnlockTypeSkinHoseList.begin(), skins.UnlockTypeSkinHoseList.end(), skins.CurrentTypeSkinHose),
              skins.UnlockTypeSkinHoseList.end());
}

TEST(DefaultProfile, FailuresNameTheFile) {
    test_support::TempDir dir;
    struct Case {
        const char* name;
        const char* contents; // nullptr: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"SoundValue\": 1,"},
        {"Base64 instead of JSON", "eyJWZXJzaW9uIjoiMS4wIn0="},
        {"not a profile", "[]"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".json");
        if (c.contents != nullptr) {
            ASSERT_TRUE(engine::Files::write_file_atomic(path, c.contents).ok);
        }
        // Opened inside the loop, after the file is written, so the count of one error below
        // belongs to this case's Load alone.
        engine::LogCapture log;
        DefaultProfile::LoadResult result = DefaultProfile::Load(path);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.profile.has_value()) << c.name;
        EXPECT_NE(result.error.find(path), std::string::npos) << c.name << ": " << result.error;
        EXPECT_EQ(log.errors(), 1) << c.name;
    }
}

TEST(DefaultProfile, AWrongFieldIsLoggedWithFileAndFieldAndTheRestIsUsed) {
    test_support::TempDir dir;
    const std::string path = dir.file("DefaultProfile.json");
    // Vibration holds a string where a bool is wanted, while Money is sound, so the file mixes one
    // bad field with a good one.
    ASSERT_TRUE(engine::Files::write_file_atomic(path, R"({"Vibration":"yes","PlayerData":{"MoneyData":{"Money":500}}})").ok);
    engine::LogCapture log;
    DefaultProfile::LoadResult result = DefaultProfile::Load(path);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.issues, 1);
    EXPECT_TRUE(log.contains(path + ": field Vibration"));
    EXPECT_EQ(result.profile->profileData.PlayerData.MoneyData.Money, 500);
    EXPECT_TRUE(result.profile->profileData.Vibration);
}
