#pragma once
// The checks every read of a save must pass, shared by the save fuzz targets. A read that fails
// names the file in its reason and hands back a new GameData; a read that succeeds hands back a
// record the game can use as it is (every value in range, every "at most once" list free of
// repeats), has logged one warning naming the file and the field for each issue it counted (up
// to the reader's limit, then one line with the number of the rest), survives a write and a
// second read unchanged and without a single issue, and takes a level played on it: the data
// manager chooses the level from the record and counts the win (CheckALevelPlays). A check that
// fails prints what it found and the input, and aborts, which the fuzzer reports as a crash; so
// does an overflow in the game's counting, under the sanitizers.

#include "core/utilities/Random.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "game/level/LevelChoice.h"
#include "persistence/DataManager.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSerializer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace save_fuzz {

using namespace Common::BaseLogic::Data;
using Common::BaseLogic::Game::LevelSystem::IsValidTypeLevelObject;
using Common::BaseLogic::Game::LevelSystem::IsValidTypeVisual;
using Common::BaseLogic::Game::LevelSystem::LevelData;
using Common::BaseLogic::MetaCar::IsValidTypeCar;
using Common::BaseLogic::MetaCar::IsValidTypeCategoryUpgradeCar;
using Common::BaseLogic::MetaCar::IsValidTypeUpgradeCar;
using Common::BaseLogic::Skins::IsValidTypeSkinHose;

[[noreturn]] inline void Fail(const std::string& what, std::string_view input) {
    std::fprintf(stderr, "save loader check failed: %s\ninput (%zu bytes): %.*s\n", what.c_str(), input.size(),
                 static_cast<int>(input.size() > 2000 ? 2000 : input.size()), input.data());
    std::abort();
}

// Collects what is wrong with a record read from a file.
class RecordCheck {
public:
    [[nodiscard]] const std::vector<std::string>& Problems() const { return _problems; }

    void Require(bool ok, const std::string& path, const char* rule) {
        if (!ok) {
            _problems.push_back(path + ": " + rule);
        }
    }

    void Fraction(float value, float high, const std::string& path) {
        Require(std::isfinite(value) && value >= 0.0f && value <= high, path, "outside its range");
    }

    void Counter(std::int64_t value, const std::string& path) {
        Require(value >= 0 && value <= SaveReader::MaxCounter, path, "outside 0..MaxCounter");
    }

    void Money(std::int64_t value, const std::string& path) {
        Require(value >= 0 && value <= SaveReader::MaxMoney, path, "outside 0..2147483646");
    }

    template <class E>
    void Enum(E value, bool (*valid)(std::int64_t), const std::string& path) {
        Require(valid(static_cast<std::int64_t>(value)), path, "names no value of its kind");
    }

    template <class E>
    void UniqueList(const std::vector<E>& list, bool (*valid)(std::int64_t), const std::string& path) {
        std::set<std::int64_t> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::int64_t value = static_cast<std::int64_t>(list[i]);
            const std::string at = path + "[" + std::to_string(i) + "]";
            Require(valid(value), at, "names no value of its kind");
            Require(seen.insert(value).second, at, "listed twice");
        }
    }

    void Level(const LevelData& level, const std::string& path) {
        Enum(level._typeVisual, IsValidTypeVisual, path + "._typeVisual");
        Enum(level._typeLevelObject, IsValidTypeLevelObject, path + "._typeLevelObject");
        Fraction(level._percentComplete, 100.0f, path + "._percentComplete");
        Money(level._rewardLevelFail, path + "._rewardLevelFail");
        Money(level._rewardLevel, path + "._rewardLevel");
    }

    void Game(const GameData& data) {
        Require(data.Version == GameData::CurrentVersion, "Version", "not the current format tag");
        Fraction(data.SoundValue, 1.0f, "SoundValue");
        Fraction(data.MusicValue, 1.0f, "MusicValue");
        Enum(data.TypeLanguage, IsValidTypeLanguage, "TypeLanguage");

        const PlayerData& player = data.PlayerData;
        Money(player.MoneyData.Money, "Money");
        Counter(player.LevelData.IdLastLevel, "LevelData.IdLastLevel");
        Counter(player.LevelData.IdOverLevel, "LevelData.IdOverLevel");
        Level(player.LevelData.CurrentLevelData, "CurrentLevelData");
        Level(player.LevelData.NextLevelData, "NextLevelData");
        UniqueList(player.ObjectData.UnlockObjectList, IsValidTypeLevelObject, "UnlockObjectList");

        const SaveSkinHoseData& skins = player.SkinHoseData;
        Enum(skins.CurrentTypeSkinHose, IsValidTypeSkinHose, "CurrentTypeSkinHose");
        UniqueList(skins.UnlockTypeSkinHoseList, IsValidTypeSkinHose, "UnlockTypeSkinHoseList");
        Enum(skins.UnlockingTypeSkinHose, IsValidTypeSkinHose, "UnlockingTypeSkinHose");
        Fraction(skins.UnlockingPercent, 100.0f, "UnlockingPercent");

        const SaveMetaGarageData& garage = player.MetaGameData.SaveMetaGarageData;
        for (std::size_t i = 0; i < garage.SaveStageDataset.size(); ++i) {
            const SaveStageData& stage = garage.SaveStageDataset[i];
            const std::string at = "SaveStageDataset[" + std::to_string(i) + "]";
            Counter(stage.IndexStage, at + ".IndexStage");
            Counter(stage.IndexModel, at + ".IndexModel");
            UniqueList(stage.UnlockModels, [](std::int64_t v) { return v >= 0; }, at + ".UnlockModels");
        }
        Counter(garage.CountCompleteToNextStageGarage, "CountCompleteToNextStageGarage");

        const SaveMetaCarData& car = player.MetaGameData.SaveMetaCarData;
        std::set<std::int64_t> cars;
        for (std::size_t i = 0; i < car.CarDataset.size(); ++i) {
            const SaveCarData& entry = car.CarDataset[i];
            const std::string at = "CarDataset[" + std::to_string(i) + "]";
            Enum(entry.TypeCar, IsValidTypeCar, at + ".TypeCar");
            Require(cars.insert(static_cast<std::int64_t>(entry.TypeCar)).second, at, "a second entry for its car");
            std::set<std::int64_t> categories;
            const auto& fitted = entry.UpgradeCarData.CurrentTypeUpgradeDataset;
            for (std::size_t k = 0; k < fitted.size(); ++k) {
                const std::string part = at + ".CurrentTypeUpgradeDataset[" + std::to_string(k) + "]";
                Enum(fitted[k].TypeCategoryUpgrade, IsValidTypeCategoryUpgradeCar, part + ".TypeCategoryUpgrade");
                Enum(fitted[k].TypeUpgrade, IsValidTypeUpgradeCar, part + ".TypeUpgrade");
                Require(categories.insert(static_cast<std::int64_t>(fitted[k].TypeCategoryUpgrade)).second, part,
                        "a second part for its category");
            }
            UniqueList(entry.UpgradeCarData.UnlockTypeUpgrades, IsValidTypeUpgradeCar, at + ".UnlockTypeUpgrades");
        }
        Enum(car.CurrentTypeCar, IsValidTypeCar, "CurrentTypeCar");
        UniqueList(car.UnlockCategoryCar, IsValidTypeCategoryUpgradeCar, "UnlockCategoryCar");
        Counter(car.CountCompleteToNextCategoryCar, "CountCompleteToNextCategoryCar");

        const SaveMetaRaceData& race = player.MetaGameData.SaveMetaRaceData;
        Counter(race.IdLastLevel, "SaveMetaRaceData.IdLastLevel");
        Counter(race.CountCompleteToNextRace, "SaveMetaRaceData.CountCompleteToNextRace");
    }

private:
    std::vector<std::string> _problems;
};

// A level played on a record read, as the wash game plays one: the data manager holds the
// record, the level is chosen from its counters and saved levels (over a short level list, so
// both the configured and the drawn levels are met), and the win is counted as the end of a
// level counts it. No counting may overflow (the sanitizers stop the fuzzer if one does), and
// the record stays fit for the game with a level number above 0. No file is touched: the data
// manager is never started and its deferred write never runs.
inline void CheckALevelPlays(const GameData& read, std::string_view input) {
    using namespace Common::BaseLogic;
    using Game::LevelSystem::LevelChoice;
    using Game::LevelSystem::TypeLevelObjectEnum;
    static engine::Engine* const engine = new engine::Engine(std::make_unique<engine::HeadlessSoundService>()); // kept for the whole run
    (void)engine;
    static const std::vector<LevelData> levels = {
        LevelData(Game::LevelSystem::TypeVisualEnum::Visual1, TypeLevelObjectEnum::Taxi, 90.0f, 0, 100),
        LevelData(Game::LevelSystem::TypeVisualEnum::Visual2, TypeLevelObjectEnum::Bus, 95.0f, 0, 150),
    };
    static const std::vector<TypeLevelObjectEnum> catalogue = {TypeLevelObjectEnum::Taxi, TypeLevelObjectEnum::Bus,
                                                              TypeLevelObjectEnum::UFO};
    DataManager& data = DataManager::Instance();
    data.GetCurrentData() = read;
    ::Utilities::Random random(7);
    const auto choice = LevelChoice::Choose(data.LastLevel(), levels, catalogue, data, random);

    // The end of a won level (the main game's EndGame), then what the side games count.
    data.AddedPercentUnlockSkin(25.0f);
    data.LevelUpToStageMetaGarage();
    data.LevelUpToUnlockCarCategory();
    data.LevelUpToStartRace();
    if (data.LastLevel() < static_cast<int>(levels.size())) {
        data.LevelUp();
    } else {
        data.OverLevelUp();
    }
    data.AddMoney(choice.current.RewardLevel());
    data.LevelUpMetaRace();
    data.StageMetaGarageUp(0);
    const int number = data.PlayedLevels() + 1;

    RecordCheck check;
    check.Game(data.GetCurrentData());
    check.Require(number >= 1, "the level number", "not above 0");
    if (!check.Problems().empty()) {
        std::string all;
        for (const std::string& problem : check.Problems()) {
            all += "\n  " + problem;
        }
        Fail("a level played on the record leaves it unfit for the game:" + all +
                 "\nrecord: " + SaveSerializer::ToJson(data.GetCurrentData()),
             input);
    }
}

// One read and the log lines it wrote.
struct Read {
    SaveDecodeResult result;
    std::vector<std::string> warnings; // every line logged while reading
};

// Runs read() and keeps what it logged.
template <class Reader>
Read Logged(Reader read) {
    engine::LogCapture capture;
    Read out{read(), {}};
    out.warnings = capture.lines();
    return out;
}

// The checks of one read, whose reason and warnings must name source; input is printed when a
// check fails.
inline void CheckRead(const Read& read, std::string_view source, std::string_view input) {
    const SaveDecodeResult& result = read.result;
    if (!result.ok) {
        if (result.error == SaveDecodeError::None || result.reason.find(source) == std::string::npos) {
            Fail("a failed read gave no error kind or a reason that does not name the file: " + result.reason, input);
        }
        if (!(result.data == GameData{}) || result.issues != 0) {
            Fail("a failed read did not hand back a new GameData", input);
        }
        return;
    }
    if (result.error != SaveDecodeError::None || !result.reason.empty()) {
        Fail("a successful read carries an error", input);
    }

    RecordCheck check;
    check.Game(result.data);
    if (!check.Problems().empty()) {
        std::string all;
        for (const std::string& problem : check.Problems()) {
            all += "\n  " + problem;
        }
        Fail("the record read is not fit for the game:" + all + "\nrecord: " + SaveSerializer::ToJson(result.data),
             input);
    }

    // One warning an issue up to the reader's limit, then one line telling the number of the rest.
    const int listed = std::min(result.issues, SaveReader::MaxLoggedIssues);
    const int unlisted = result.issues - listed;
    if (read.warnings.size() != static_cast<std::size_t>(listed + (unlisted > 0 ? 1 : 0))) {
        Fail("counted " + std::to_string(result.issues) + " issues but logged " + std::to_string(read.warnings.size()) +
                 " warnings",
             input);
    }
    const std::string prefix = std::string(source) + ": field ";
    for (int i = 0; i < listed; ++i) {
        const std::string& line = read.warnings[static_cast<std::size_t>(i)];
        if (line.compare(0, prefix.size(), prefix) != 0) {
            Fail("a warning does not name the file and the field: " + line, input);
        }
    }
    if (unlisted > 0 && read.warnings.back() != std::string(source) + ": " + std::to_string(unlisted) +
                                                      " more fields were repaired or left out; they are not listed one by one") {
        Fail("the closing line does not tell the number of unlisted issues: " + read.warnings.back(), input);
    }

    const std::string rewritten = SaveSerializer::Encode(result.data);
    const Read again = Logged([&] { return SaveSerializer::Decode(rewritten, "rewritten"); });
    if (!again.result.ok || again.result.issues != 0 || !again.warnings.empty() || !(again.result.data == result.data)) {
        std::string why = again.result.reason;
        for (const std::string& line : again.warnings) {
            why += "\n  " + line;
        }
        Fail("the record read did not survive a write and a second read: " + why +
                 "\nfirst: " + SaveSerializer::ToJson(result.data) + "\nsecond: " + SaveSerializer::ToJson(again.result.data),
             input);
    }

    CheckALevelPlays(result.data, input);
}

// The same bytes read as JSON text and as the save file holding that text give the same result.
inline void CheckSameRead(const SaveDecodeResult& asJson, const SaveDecodeResult& asFile, std::string_view input) {
    const bool same = asJson.ok == asFile.ok && asJson.error == asFile.error && asJson.issues == asFile.issues &&
                      asJson.data == asFile.data && (input.empty() || asJson.reason == asFile.reason);
    if (!same) {
        Fail(std::string("the JSON text and its save file read differently: ") + ToString(asJson.error) + " (" +
                 asJson.reason + ") against " + ToString(asFile.error) + " (" + asFile.reason + ")",
             input);
    }
}

} // namespace save_fuzz
