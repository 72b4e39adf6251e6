/*
 * Drives the saved player record from disk to memory and back: a manager is started on a save in a
 * temporary directory, changed through its own calls, and the file is decoded again to see what
 * was kept. Most tests lay down the bytes first, since the first frame after Init loads them. A
 * change only marks the record dirty, and the write follows one second of game time later, which
 * is why the tests step 61 frames before they look at the file. Fault hooks and file permissions
 * stand in for a failing disk. They separate a save that can be replaced from one that must be
 * left alone.
 */
#include "persistence/DataManager.h"

#include "engine/services/Application.h"
#include "engine/services/Files.h"
#include "engine/services/Paths.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"
#include "persistence/Base64.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSerializer.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

using Common::BaseLogic::Data::DataManager;
using Common::BaseLogic::Data::DefaultProfile;
using Common::BaseLogic::Data::GameData;
using Common::BaseLogic::Data::IMoneyListener;
using Common::BaseLogic::Data::SaveReader;
using Common::BaseLogic::Data::SaveSerializer;
using Common::BaseLogic::Data::TypeLanguageEnum;
namespace fs = std::filesystem;

namespace {

// Each pair is the new balance and then the old one, in the order the callback gets them, so
// spending 40 of 40 is recorded as {0, 40}.
struct MoneyLog : IMoneyListener {
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) override { calls.emplace_back(newMoney, oldMoney); }
};

// A balance of 500 is the sign used throughout these tests that the record came from this profile,
// and not from a save or from a plain new record.
DefaultProfile RichProfile() {
    DefaultProfile p;
    p.profileData.PlayerData.MoneyData.Money = 500;
    p.profileData.SoundValue = 0.25f;
    return p;
}

class DataManagerTest : public test::EngineFixture {
protected:
    // The directory is a member, so it exists before this body runs, and the engine comes from the
    // base class. The settings go into that directory as well, so keys such as FirstSession start
    // out absent in each test.
    DataManagerTest() {
        eng().set_settings(std::make_unique<engine::Settings>(fs::path(dir.path()) / "settings.json"));
    }
    // The hooks belong to the process and not to the fixture. Clearing them here also covers a
    // test that an ASSERT ended early, which would otherwise leave reads or writes failing in the
    // next one.
    ~DataManagerTest() override {
        engine::Files::set_write_fault_hook(nullptr);
        engine::Files::set_read_fault_hook(nullptr);
    }

    // Makes the manager as the boot does and lets it load on its first frame.
    DataManager& Boot(std::optional<DefaultProfile> profile = RichProfile(), const std::string& language = "EN",
                      bool clear = false) {
        auto& dm = DataManager::Instance();
        // The name given here decides the file: SaveFile builds the same name with .json after it.
        // The two have to change together.
        dm.Init("TestProfile", clear, std::move(profile), language);
        step();
        return dm;
    }
    fs::path SaveFile() const { return fs::path(dir.path()) / "TestProfile.json"; }
    void WriteSaveBytes(const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on disk before the manager loads.
        std::ofstream(SaveFile(), std::ios::binary) << bytes;
    }
    // Goes through the file and the decoder, so it shows what a later start would find and not
    // what the manager holds in memory. It returns a value, and ASSERT works only in void
    // functions, so the checks are EXPECT.
    GameData ReadBack() const {
        auto read = engine::Files::read_file(SaveFile().string());
        EXPECT_TRUE(read.ok);
        auto decoded = SaveSerializer::Decode(read.contents, "test");
        EXPECT_TRUE(decoded.ok) << decoded.reason;
        return decoded.data;
    }

    test_support::ScopedDataDir dir;
};

TEST_F(DataManagerTest, AMissingSaveStartsFromTheDefaultProfileAndWritesIt) {
    auto& dm = Boot();
    EXPECT_TRUE(dm.Loaded());
    EXPECT_EQ(dm.Money(), 500);
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 500);
    EXPECT_EQ(eng().settings().get_int("FirstSession"), 1);
    EXPECT_FLOAT_EQ(eng().sound().sound_volume(), 0.25f) << "the stored volumes reach the sound";
    // The false means no save is asked for. The new volume still reaches the sound at once.
    dm.SetMusicValue(0.0f, false);
    EXPECT_FLOAT_EQ(eng().sound().music_volume(), 0.0f);
}

TEST_F(DataManagerTest, AnExistingSaveIsRead) {
    GameData saved;
    saved.PlayerData.MoneyData.Money = 1234;
    saved.PlayerData.LevelData.IdLastLevel = 7;
    WriteSaveBytes(SaveSerializer::Encode(saved));
    auto& dm = Boot();
    EXPECT_EQ(dm.Money(), 1234);
    EXPECT_EQ(dm.LastLevel(), 7);
}

TEST_F(DataManagerTest, PlayNeverChangesTheDefaultProfileRecord) {
    auto& dm = Boot();
    // The balance goes to 600 before the reset. If the manager worked on the profile itself and
    // not on a copy, the reset would give 600 again.
    dm.AddMoney(100);
    dm.Clear();
    EXPECT_EQ(dm.Money(), 500) << "a reset starts again from the asset's record";
}

TEST_F(DataManagerTest, WithoutADefaultProfileANewRecordTakesTheDeviceLanguage) {
    auto& dm = Boot(std::nullopt, "RU");
    EXPECT_EQ(dm.GetCurrentData().TypeLanguage, TypeLanguageEnum::Russian);
    EXPECT_EQ(dm.Money(), GameData{}.PlayerData.MoneyData.Money);
}

TEST_F(DataManagerTest, TheDefaultProfileTakesTheDeviceLanguage) {
    struct Case { const char* code; TypeLanguageEnum expected; };
    // A device language with no counterpart in the game, such as DE, falls back to English.
    for (Case c : {Case{"RU", TypeLanguageEnum::Russian}, Case{"EN", TypeLanguageEnum::English},
                   Case{"DE", TypeLanguageEnum::English}, Case{"", TypeLanguageEnum::English}}) {
        std::error_code ec;
        // The round before has written a save, and loading that would bring back its language. The
        // error code form is used so that a missing file is no failure.
        fs::remove(SaveFile(), ec);
        auto& dm = DataManager::Instance();
        dm.Init("TestProfile", false, RichProfile(), c.code);
        // Loads directly and waits for no frame, as this manager is used again in each round and
        // its first frame comes only once.
        dm.Load();
        EXPECT_EQ(dm.GetCurrentData().TypeLanguage, c.expected) << c.code;
    }
}

// ---- the deferred write ----

TEST_F(DataManagerTest, ABurstOfChangesIsWrittenOnceOneSecondAfterTheFirst) {
    auto& dm = Boot();
    int before = dm.SaveCount();
    dm.SetMoney(10);
    step(15);
    dm.AddMoney(5);
    step(15);
    // The changes fall on frames 0, 15 and 30, and the write is due at frame 60, counted from the
    // first. If each change started the wait again, the write would come at frame 90 and the check
    // after 61 frames would fail. The balance written is 10 + 5 - 3 = 12.
    dm.SpendMoney(3); // three changes within half a second
    EXPECT_TRUE(dm.IsDataDirty());
    step(28); // 58 frames after the first change: not yet
    EXPECT_EQ(dm.SaveCount(), before);
    step(3);
    EXPECT_EQ(dm.SaveCount(), before + 1);
    EXPECT_FALSE(dm.IsDataDirty());
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 12);
    step(120);
    EXPECT_EQ(dm.SaveCount(), before + 1) << "no further write without a change";
    dm.AddMoney(1);
    step(61);
    EXPECT_EQ(dm.SaveCount(), before + 2) << "a later change schedules the next write";
}

TEST_F(DataManagerTest, AStoppedGameClockHoldsTheWriteBack) {
    auto& dm = Boot();
    int before = dm.SaveCount();
    dm.AddMoney(50);
    // The wait counts scaled game time, so at scale 0 even 300 frames bring the write no nearer.
    // It is held back and not dropped: once the clock runs again it comes within a second.
    eng().time().set_time_scale(0.0f);
    step(300);
    EXPECT_EQ(dm.SaveCount(), before);
    eng().time().set_time_scale(1.0f);
    step(61);
    EXPECT_EQ(dm.SaveCount(), before + 1);
}

TEST_F(DataManagerTest, QuittingWritesAPendingChange) {
    auto& dm = Boot();
    dm.AddMoney(77);
    // No frame passes between the change and the shutdown, so the deferred write can't have
    // happened. The 577 on disk comes from quitting alone.
    eng().shutdown();
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 577);
}

TEST_F(DataManagerTest, VolumeSettersWriteAtOnceOnlyWhenAsked) {
    auto& dm = Boot();
    int before = dm.SaveCount();
    dm.SetSoundValue(0.5f, false);
    dm.SetMusicValue(0.5f, false);
    dm.SetVibrationValue(false, false);
    // Ninety frames are more than the one second wait, so these setters don't even schedule a
    // write when they are called with false.
    step(90);
    EXPECT_EQ(dm.SaveCount(), before);
    // The value is the one already set, and it is written all the same: the second argument
    // decides, not whether anything changed.
    dm.SetVibrationValue(false, true);
    EXPECT_EQ(dm.SaveCount(), before + 1);
    EXPECT_FALSE(ReadBack().Vibration);
}

TEST_F(DataManagerTest, DeletedSaveComesBackWithTheNextChange) {
    auto& dm = Boot();
    dm.DeleteSave();
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(eng().settings().has_key("FirstSession"));
    // The record in memory outlives the deleted file, so the next change writes it whole and the
    // file returns with everything the player had.
    dm.LevelUp();
    step(61);
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(ReadBack().PlayerData.LevelData.IdLastLevel, dm.LastLevel());
}

// ---- files that can't be used ----

TEST_F(DataManagerTest, AnUnusableSaveIsKeptAsideAndTheGameStartsFromTheDefault) {
    const std::string notUtf8 = "/w=="; // one byte 0xFF
    struct Case { const char* what; std::string bytes; };
    // Each entry fails at a different stage of reading: Base64, UTF-8, JSON, or the kind of JSON
    // value. The junk entry gives its length of 4 because it begins with a zero byte, where a
    // plain literal would end.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"not Base64", "this is not a save!"},
        {"Base64 of bytes that are not UTF-8", notUtf8},
        {"Base64 of text that is not JSON", "bm90IGpzb24="},
        {"Base64 of a JSON array", "WzEsMiwzXQ=="},
        {"Base64 of a JSON number", "NDI="},
        {"binary junk", std::string("\x00\xff\x10\x80", 4)},
        {"Base64 cut short", SaveSerializer::Encode(GameData{}).substr(0, 37)},
        {"a write cut in the middle", SaveSerializer::Encode(GameData{}).substr(0, SaveSerializer::Encode(GameData{}).size() / 2)},
    };
    // Numbers the copies: the first is .corrupt, the next .corrupt1, and the ninth .corrupt8. An
    // older copy is not overwritten, so each round must find a new name holding its own bytes.
    int kept = 0;
    for (const auto& c : cases) {
        WriteSaveBytes(c.bytes);
        auto& dm = DataManager::Instance();
        dm.Init("TestProfile", false, RichProfile(), "EN");
        // Made anew in each round, so the message has to come from this load and can't be left
        // over from the one before.
        engine::LogCapture log;
        dm.Load();
        EXPECT_EQ(dm.Money(), 500) << c.what;
        EXPECT_TRUE(log.contains("can't be used")) << c.what;
        auto copy = SaveFile().string() + ".corrupt" + (kept == 0 ? std::string() : std::to_string(kept));
        ASSERT_TRUE(fs::exists(copy)) << c.what << ": expected " << copy;
        EXPECT_EQ(engine::Files::read_file(copy).contents, c.bytes) << c.what;
        ++kept;
        EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 500) << c.what << ": a good save replaces the bad one";
    }
}

TEST_F(DataManagerTest, ASaveWithNoneOfTheRecordsMembersIsANewRecordNotACorruptFile) {
    WriteSaveBytes("e30="); // Base64 of {}
    // The default profile is passed here too, yet its 500 is not used. It fills in for a save that
    // is missing or can't be used, not for members absent from a readable one.
    auto& dm = Boot();
    EXPECT_EQ(dm.Money(), GameData{}.PlayerData.MoneyData.Money) << "the members keep their new-record values";
    EXPECT_FALSE(fs::exists(SaveFile().string() + ".corrupt")) << "nothing is kept aside";
}

TEST_F(DataManagerTest, AFailedWriteIsReportedAndTheGameGoesOn) {
    auto& dm = Boot();
    // Breaks the write right after the temporary file is written, so Save has to report it while
    // the file in place stays as it was.
    engine::Files::set_write_fault_hook([](engine::WriteStep s) { return s == engine::WriteStep::WroteTemp; });
    engine::LogCapture log;
    EXPECT_FALSE(dm.Save());
    EXPECT_TRUE(log.contains("Couldn't write the save"));
    dm.Clear();
    EXPECT_EQ(dm.Money(), 500) << "the default record stays in memory";
    dm.AddMoney(1);
    step(61);
    // The flag is dropped although nothing reached the disk, which is what lets the next change
    // schedule a write again.
    EXPECT_FALSE(dm.IsDataDirty()) << "a failed deferred write doesn't block the next one";
    engine::Files::set_write_fault_hook(nullptr);
    // 500 + 1 + 1 = 502 on disk: the coin whose own write failed was still in memory and goes out
    // with this one.
    dm.AddMoney(1);
    step(61);
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 502);
}

// ---- money ----

TEST_F(DataManagerTest, MoneyRules) {
    auto& dm = Boot();
    MoneyLog log;
    dm.AddMoneyListener(&log);
    dm.AddMoneyListener(&log); // no duplicates

    // One call, though the listener was added twice above. The callback reports that the balance
    // was set, so listeners must cope with an old and a new value that are equal.
    dm.SetMoney(dm.Money());
    ASSERT_EQ(log.calls.size(), 1u) << "setting the same balance still notifies";
    EXPECT_EQ(log.calls[0], (std::pair<std::int64_t, std::int64_t>{500, 500}));

    // This is one below the largest 32-bit integer. One more would reach that limit, so the
    // addition is refused whole and no listener hears of it.
    dm.SetMoney(2147483646);
    log.calls.clear();
    dm.AddMoney(1);
    EXPECT_EQ(dm.Money(), 2147483646) << "the balance stays below the 32-bit limit";
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(dm.IsDataDirty());

    dm.SetMoney(40);
    log.calls.clear();
    EXPECT_TRUE(dm.SpendMoney(40));
    EXPECT_EQ(dm.Money(), 0);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], (std::pair<std::int64_t, std::int64_t>{0, 40}));

    // Lets the pending write from the changes above go out first, so that the flag checked after
    // the refused spend speaks for that call alone.
    step(61);
    ASSERT_FALSE(dm.IsDataDirty());
    EXPECT_FALSE(dm.SpendMoney(1));
    EXPECT_FALSE(dm.IsDataDirty()) << "a refused spend schedules no write";

    dm.AddMoney(-5);
    EXPECT_FALSE(dm.SpendMoney(-5));
    EXPECT_EQ(dm.Money(), 0) << "negative amounts are refused";

    dm.RemoveMoneyListener(&log);
    log.calls.clear();
    dm.AddMoney(3);
    EXPECT_TRUE(log.calls.empty());
}

// ---- the record operations ----

TEST_F(DataManagerTest, SkinOperations) {
    using Common::BaseLogic::Skins::TypeSkinHoseEnum;
    // Changes the skin list in three ways: a skin already owned, which must leave the current one
    // alone; a new one, which becomes owned and current together; and the percentage towards the
    // next one.
    auto& dm = Boot();
    auto current = dm.CurrentTypeSkinHose();
    auto first = dm.GetCurrentData().PlayerData.SkinHoseData.UnlockTypeSkinHoseList.front();
    dm.UnlockSkin(first);
    EXPECT_EQ(dm.CurrentTypeSkinHose(), current) << "an owned skin doesn't become current";
    auto fresh = static_cast<TypeSkinHoseEnum>(static_cast<int>(first) + 3);
    // Three past the first owned skin is only assumed to be locked. The assertion stops the test
    // if the new record ever starts with it.
    ASSERT_FALSE(dm.IsUnlockSkin(fresh));
    dm.UnlockSkin(fresh);
    EXPECT_TRUE(dm.IsUnlockSkin(fresh));
    EXPECT_EQ(dm.CurrentTypeSkinHose(), fresh);

    // A reference into the live record, not a copy, so the checks below see each change as it is
    // made.
    auto& skins = dm.GetCurrentData().PlayerData.SkinHoseData;
    dm.AddedPercentUnlockSkin(40);
    dm.SetTargetSkinUnlock(fresh);
    EXPECT_EQ(skins.UnlockingPercent, 0.0f);
    // The percentage starts from 0 because choosing a new target threw away the 40 gathered for
    // the old one. It is held between 0 and 100: 150 stops at 100, and 100 - 250 stops at 0.
    dm.AddedPercentUnlockSkin(150);
    EXPECT_EQ(skins.UnlockingPercent, 100.0f);
    dm.AddedPercentUnlockSkin(-250);
    EXPECT_EQ(skins.UnlockingPercent, 0.0f);
    dm.AddedPercentUnlockSkin(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(skins.UnlockingPercent, 0.0f) << "a non-number never reaches the save";
}

TEST_F(DataManagerTest, GarageOperations) {
    auto& dm = Boot();
    // The argument is the model the new stage begins with, not the stage's number: the second call
    // adds stage 1 with model 2 unlocked.
    dm.StageMetaGarageUp(0);
    dm.StageMetaGarageUp(2);
    ASSERT_EQ(dm.CurrentStageMetaGarage(), 2);
    EXPECT_EQ(dm.GetSaveStageDataset()[1].IndexStage, 1);
    EXPECT_EQ(dm.GetSaveStageDataset()[1].UnlockModels, std::vector<int>{2});

    int counter = dm.GetCurrentData().PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage;
    dm.SetLevelToStageMetaGarage(5);
    EXPECT_EQ(dm.GetCurrentData().PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage, counter)
        << "with two stages the counter is left alone";
    dm.StageMetaGarageUp(1);
    dm.SetLevelToStageMetaGarage(5);
    EXPECT_EQ(dm.GetCurrentData().PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage, 5);

    dm.SetModelStageMetaGarage(1, 3);
    // Choosing the same model again adds no second entry: the list stays {2, 3}, where 2 came with
    // the stage and 3 from the first of these calls.
    dm.SetModelStageMetaGarage(1, 3);
    EXPECT_EQ(dm.GetSaveStageDataset()[1].UnlockModels, (std::vector<int>{2, 3}));
    EXPECT_EQ(dm.GetSaveStageDataset()[1].IndexModel, 3);
    // With three stages the valid indexes are 0 to 2, so 3 is the first beyond the end and -1 the
    // first before the start.
    dm.SetModelStageMetaGarage(3, 1);
    dm.SetModelStageMetaGarage(-1, 1);
    EXPECT_EQ(dm.CurrentStageMetaGarage(), 3) << "stage indexes out of range are ignored";
}

TEST_F(DataManagerTest, AnUnseenCarComesWithItsBaseParts) {
    using namespace Common::BaseLogic::MetaCar;
    auto& dm = Boot();
    // Flushes whatever the start itself left pending, so that the flag checked after the question
    // tells about the question only.
    step(61);
    ASSERT_FALSE(dm.IsDataDirty());
    auto car = static_cast<TypeCarEnum>(2);
    EXPECT_TRUE(dm.IsUnlockUpgrade(car, static_cast<TypeUpgradeCarEnum>(1)));
    EXPECT_FALSE(dm.IsDataDirty()) << "asking makes no write";
    const auto& cars = dm.GetCurrentData().PlayerData.MetaGameData.SaveMetaCarData.CarDataset;
    // Asking about the car has put it into the record in memory, parts included, although nothing
    // was marked for writing. The entry is on disk only after some later change is saved.
    auto it = std::find_if(cars.begin(), cars.end(), [&](const auto& c) { return c.TypeCar == car; });
    ASSERT_NE(it, cars.end());
    std::vector<int> parts;
    for (auto p : it->UpgradeCarData.UnlockTypeUpgrades) parts.push_back(static_cast<int>(p));
    // Compared as a list, so the order of the parts counts as well as which ones are there.
    EXPECT_EQ(parts, (std::vector<int>{1, 201, 151, 51, 101}));
}

TEST_F(DataManagerTest, ClearingAtStartHoldsOnlyInDevelopmentBuilds) {
    GameData saved;
    saved.PlayerData.MoneyData.Money = 999;
    WriteSaveBytes(SaveSerializer::Encode(saved));
    eng().settings().set_int("tutorial_seen", 1);
    {
        // Holds for this block only. Inside it the request to clear is ignored, so both the saved
        // 999 and the stored setting survive.
        engine::ScopedReleaseBuild release;
        auto& dm = Boot(RichProfile(), "EN", true);
        EXPECT_EQ(dm.Money(), 999);
        EXPECT_TRUE(eng().settings().has_key("tutorial_seen"));
        // The manager has already loaded, so it is destroyed and a frame is passed. The second
        // Boot then starts with one that loads on its first frame, as a new run would.
        engine::destroy(&dm.game_object());
        step();
    }
    // The start's own load: the reset, then the first-session check that clears the settings.
    auto& dm = Boot(RichProfile(), "EN", true);
    EXPECT_EQ(dm.Money(), 500);
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 500);
    EXPECT_FALSE(eng().settings().has_key("tutorial_seen")) << "a development reset clears the stored settings";
    EXPECT_EQ(eng().settings().get_int("FirstSession"), 1);
    EXPECT_TRUE(dm.Loaded());
}

// ---- saves the game must not write over ----

// The errno the read fault hook gives for the save (plain function pointers cannot capture it).
int g_saveReadError = 0;
// Matches only paths that end in the save's 16-character name, so the .tmp and .corrupt files
// beside it still read normally. The length is tested first, as the subtraction would wrap round
// on a shorter path. A result of 0 means no fault.
int FailSaveReads(const std::string& path) {
    return path.size() >= 16 && path.compare(path.size() - 16, 16, "TestProfile.json") == 0 ? g_saveReadError : 0;
}

TEST_F(DataManagerTest, ASaveThatCannotBeReadIsNeverWrittenOver) {
    GameData saved;
    saved.PlayerData.MoneyData.Money = 4321;
    saved.PlayerData.LevelData.IdLastLevel = 9;
    const std::string bytes = SaveSerializer::Encode(saved);
    // One error for a refused permission and one for a failing device. Neither says that the
    // contents are bad, so the save may be perfectly good and has to stay where it is.
    for (int error : {EACCES, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        WriteSaveBytes(bytes);
        g_saveReadError = error;
        engine::Files::set_read_fault_hook(FailSaveReads);
        engine::LogCapture log;
        auto& dm = DataManager::Instance();
        dm.Init("TestProfile", false, RichProfile(), "EN");
        dm.Load();
        EXPECT_FALSE(dm.CanSave());
        EXPECT_EQ(dm.Money(), 500) << "play goes on from the default profile, in memory";
        EXPECT_TRUE(log.contains("Progress can't be saved in this run")) << "a clear log line";
        EXPECT_TRUE(log.contains(std::strerror(error))) << "with the reason";
        EXPECT_EQ(engine::ui::Toast::instance().message(),
                  ZephTools::ZephLocalizationManager::Instance().GetLocalText(DataManager::kCannotSaveKey))
            << "the player is told on a toast";

        // Tries each way to the file in turn: changes with time for the deferred write, a direct
        // Save, and DeleteSave, which must not remove the file either.
        dm.AddMoney(10);
        dm.LevelUp();
        step(120);
        EXPECT_FALSE(dm.Save());
        dm.DeleteSave();
        // The hook would make this test's own read fail too, so it has to be off before the file
        // is compared.
        engine::Files::set_read_fault_hook(nullptr);
        EXPECT_EQ(engine::Files::read_file(SaveFile().string()).contents, bytes) << "the player's file is as it was";
        EXPECT_FALSE(fs::exists(SaveFile().string() + ".tmp"));
    }
    // The hook is off by now, so the disk would accept a write. It is the manager's own memory of
    // the failed load that holds it back.
    eng().shutdown(); // quitting writes nothing either
    EXPECT_EQ(engine::Files::read_file(SaveFile().string()).contents, bytes);
}

TEST_F(DataManagerTest, AnUnreadableSaveOfANonRootPlayerIsLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; the read seam covers this as root";
    GameData saved;
    saved.PlayerData.MoneyData.Money = 4321;
    const std::string bytes = SaveSerializer::Encode(saved);
    WriteSaveBytes(bytes);
    ASSERT_EQ(::chmod(SaveFile().c_str(), 0), 0);
    auto& dm = Boot();
    dm.AddMoney(1);
    step(61);
    // The permissions are given back before the comparison, since the test reads the file as the
    // same user. By then the second for the deferred write has passed.
    ASSERT_EQ(::chmod(SaveFile().c_str(), 0600), 0);
    EXPECT_FALSE(dm.CanSave());
    EXPECT_EQ(engine::Files::read_file(SaveFile().string()).contents, bytes);
}

TEST_F(DataManagerTest, AFileFarTooLargeToBeASaveIsMovedAsideWhole) {
    // Past every read limit (a sparse file, so it costs no disk).
    {
        std::ofstream(SaveFile(), std::ios::binary) << "x";
    }
    // The stream above was closed by its block, so the size can be changed here. The file grows to
    // 65 MiB with one real byte at its start.
    fs::resize_file(SaveFile(), 65u * 1024u * 1024u);
    engine::LogCapture log;
    auto& dm = Boot();
    EXPECT_TRUE(dm.CanSave());
    EXPECT_EQ(dm.Money(), 500);
    const std::string kept = SaveFile().string() + ".corrupt";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::file_size(kept), 65u * 1024u * 1024u) << "kept whole";
    EXPECT_TRUE(log.contains("kept aside as " + kept));
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 500) << "a good save takes its place";
}

TEST_F(DataManagerTest, ABadSaveWhoseCopyCannotBeKeptIsLeftAlone) {
    // Every name for a kept copy is taken, so no copy can be made.
    for (int n = 0; n < 1000; ++n) {
        // Creates an empty file under each name the manager may choose, from .corrupt and
        // .corrupt1 up to .corrupt999.
        std::ofstream(SaveFile().string() + ".corrupt" + (n == 0 ? std::string() : std::to_string(n)));
    }
    WriteSaveBytes("not a save at all");
    engine::LogCapture log;
    auto& dm = Boot();
    // Writing over a bad save is allowed only once a copy of it exists. With no copy the run goes
    // on in memory, as it does for a save that can't be read.
    EXPECT_FALSE(dm.CanSave());
    EXPECT_FALSE(log.contains("kept aside")) << "the log never claims a copy that was not made";
    EXPECT_TRUE(log.contains("couldn't be kept"));
    dm.AddMoney(1);
    step(61);
    EXPECT_EQ(engine::Files::read_file(SaveFile().string()).contents, "not a save at all");
}

TEST_F(DataManagerTest, ASaveReadWithRepairsIsKeptAsItWasTheFirstTime) {
    nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
    // A single value out of range in an otherwise good record. It calls for a repair, not for a
    // fresh start, so the copy is named .repaired and not .corrupt.
    json["PlayerData"]["MoneyData"]["Money"] = -5;
    const std::string bytes = Common::BaseLogic::Data::Base64::Encode(json.dump());
    WriteSaveBytes(bytes);
    engine::LogCapture log;
    auto& dm = Boot();
    EXPECT_TRUE(dm.CanSave());
    const std::string kept = SaveFile().string() + ".repaired";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(engine::Files::read_file(kept).contents, bytes) << "the file as it was";
    EXPECT_TRUE(log.contains("kept as " + kept));
    dm.AddMoney(3);
    step(61);
    // The -5 was read as 0, and the 3 added on top gives the balance on disk.
    EXPECT_EQ(ReadBack().PlayerData.MoneyData.Money, 3) << "the repaired record is written back";
    dm.Init("TestProfile", false, RichProfile(), "EN");
    // Reads the file just written, which needs no repair. A second copy would be called
    // .repaired1, so its absence shows that an ordinary start leaves none behind.
    dm.Load();
    EXPECT_FALSE(fs::exists(kept + "1")) << "a save read without repairs keeps no copy";
}

// ---- counters at the limit ----

TEST_F(DataManagerTest, CountersAtTheIntegerLimitAreReadIntoRangeAndCountOnSafely) {
    nlohmann::json json = nlohmann::json::parse(SaveSerializer::ToJson(GameData{}));
    const char* counters[] = {
        "/PlayerData/LevelData/IdLastLevel",
        "/PlayerData/LevelData/IdOverLevel",
        "/PlayerData/MetaGameData/SaveMetaGarageData/CountCompleteToNextStageGarage",
        "/PlayerData/MetaGameData/SaveMetaCarData/CountCompleteToNextCategoryCar",
        "/PlayerData/MetaGameData/SaveMetaRaceData/IdLastLevel",
        "/PlayerData/MetaGameData/SaveMetaRaceData/CountCompleteToNextRace",
    };
    // The largest int is above SaveReader::MaxCounter, so each of these has to be brought down
    // while the file is read.
    for (const char* pointer : counters) json[nlohmann::json::json_pointer(pointer)] = INT_MAX;
    // Three stages, because with two the garage counter is left alone by its setter and would
    // prove nothing here.
    json["PlayerData"]["MetaGameData"]["SaveMetaGarageData"]["SaveStageDataset"] =
        nlohmann::json::parse(R"([{"IndexStage":0,"IndexModel":0},{"IndexStage":1,"IndexModel":0},{"IndexStage":2,"IndexModel":0}])");
    WriteSaveBytes(Common::BaseLogic::Data::Base64::Encode(json.dump()));
    engine::LogCapture log;
    auto& dm = Boot();
    EXPECT_TRUE(log.contains("PlayerData.LevelData.IdLastLevel: 2147483647 is beyond what the game counts to"))
        << "the repair is logged";
    const int most = SaveReader::MaxCounter;
    EXPECT_EQ(dm.LastLevel(), most);
    EXPECT_EQ(dm.OverLevel(), most);

    // A won level counts on, as the end of a level does, and the side games count their own.
    for (int i = 0; i < 2; ++i) {
        // Each of these would add one. At the limit they must stay put, and two rounds show that
        // the first one didn't slip past it.
        dm.LevelUp();
        dm.OverLevelUp();
        dm.LevelUpToStageMetaGarage();
        dm.LevelUpToUnlockCarCategory();
        dm.LevelUpToStartRace();
        dm.LevelUpMetaRace();
    }
    EXPECT_EQ(dm.LastLevel(), most);
    EXPECT_EQ(dm.OverLevel(), most);
    EXPECT_EQ(dm.CountCompleteToNextStageGarage(), most);
    EXPECT_EQ(dm.CountCompleteToNextCategoryCar(), most);
    EXPECT_EQ(dm.CountCompleteToNextRace(), most);
    EXPECT_EQ(dm.LastMetaRaceLevel(), most);
    EXPECT_GT(dm.PlayedLevels() + 1, 0) << "the level number shown never turns negative";
    // The setters take their value from outside, so they need the same limit as the reader. The
    // LevelUp after them checks that a counter set this way can still be counted on.
    dm.SetIdLevel(INT_MAX);
    dm.SetLevelToStageMetaGarage(INT_MAX);
    dm.SetLevelUpToUnlockCarCategory(INT_MAX);
    dm.SetLevelUpToStartRace(INT_MAX);
    dm.SetIdMetaRaceLevel(INT_MAX);
    dm.LevelUp();
    EXPECT_EQ(dm.LastLevel(), most) << "a counter set past the limit is held at it";
    EXPECT_EQ(dm.CountCompleteToNextRace(), most);
    step(61);
    GameData written = ReadBack();
    EXPECT_EQ(written.PlayerData.LevelData.IdLastLevel, most) << "no negative counter is written";
}

} // namespace
