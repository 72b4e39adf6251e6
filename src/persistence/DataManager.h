#pragma once
// DataManager: owns the player's save data (GameData) for the whole run. It loads it just
// before its first frame, resets it to the default profile, writes it back, applies the stored
// volumes to the sound, and offers one operation for every change the games make. Money and
// language changes are told to listeners, synchronously, in registration order, before the
// change's write is scheduled.
//
// Writing: most changes schedule one write 1 s of game time after the first unsaved change (a
// burst of changes is written once; time scale 0 holds the write back); the sound and vibration
// setters write at once when asked. Writes are crash-safe (temporary file + rename). Quitting
// writes a pending change.
//
// Reading keeps what the player had:
// - a save that cannot be decoded is kept beside the new one as <profile>.json.corrupt[N] (a file
//   far too large to be a save is moved there) and the game starts from the default profile;
// - a save read with repairs is kept as it was as <profile>.json.repaired[N] before the repaired
//   record is written back;
// - a save that exists but cannot be read (no permission, an I/O error), or whose copy cannot be
//   kept, is never written over: the game plays on from the default profile in memory, says so
//   in the log and on a toast, and writes nothing to the save in this run (CanSave() is false).
// A write that fails is logged, and the first one of a run also tells the player on a toast.
//
// Counters are read into 0..SaveReader::MaxCounter and every operation that counts on stops
// there, so no sum of them overflows.
//
// A persistent singleton made and initialised by the boot component.

#include "core/Singleton.h"
#include "core/types/LevelData.h"
#include "core/types/LevelTypes.h"
#include "core/types/CarTypes.h"
#include "persistence/DefaultProfile.h"
#include "persistence/GameData.h"
#include "core/types/SkinTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Common::BaseLogic::Data {

class IMoneyListener {
public:
    virtual ~IMoneyListener() = default;
    virtual void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) = 0;
};

class ILanguageListener {
public:
    virtual ~ILanguageListener() = default;
    virtual void OnLanguageChange(TypeLanguageEnum newLanguage) = 0;
};

class DataManager : public Singleton<DataManager> {
public:
    static constexpr std::string_view kFullName = "Common.BaseLogic.DataManager";
    static constexpr std::int64_t kMoneyLimit = 2147483647;
    static constexpr float kSaveDelay = 1.0f;
    // The toast telling the player that progress cannot be saved, and its seconds on screen.
    static constexpr std::string_view kCannotSaveKey = "message_progress_not_saved";
    static constexpr float kCannotSaveSeconds = 5.0f;

    using LevelData = Game::LevelSystem::LevelData;
    using TypeLevelObjectEnum = Game::LevelSystem::TypeLevelObjectEnum;
    using TypeSkinHoseEnum = Skins::TypeSkinHoseEnum;
    using TypeCarEnum = MetaCar::TypeCarEnum;
    using TypeCategoryUpgradeCarEnum = MetaCar::TypeCategoryUpgradeCarEnum;
    using TypeUpgradeCarEnum = MetaCar::TypeUpgradeCarEnum;

    // [SECTION] set-up and file
    void Init(const std::string& profileName, bool clearProfileOnStart, std::optional<DefaultProfile> defaultProfile,
              const std::string& instanceLanguage);
    // Reads the save (or resets it), then runs the first-session check; run just before the
    // first frame. At that first load a development build asked to clear the profile resets it
    // to the default profile instead of reading it.
    void Load();
    // Writes the whole record tree now; false (logged) when the write failed or saving is blocked.
    bool Save();
    void Clear();
    void DeleteSave();
    [[nodiscard]] GameData& GetCurrentData() { return _data; }
    [[nodiscard]] Data::PlayerData& PlayerData() { return _data.PlayerData; }
    [[nodiscard]] std::filesystem::path SavePath() const;
    [[nodiscard]] bool IsDataDirty() const { return _dataDirty; }
    [[nodiscard]] bool Loaded() const { return _loaded; }
    // False once the save was found unreadable in this run: nothing is written over it.
    [[nodiscard]] bool CanSave() const { return !_savingBlocked; }
    // Number of completed writes since start (tests and benchmarks).
    [[nodiscard]] int SaveCount() const { return _saveCount; }

    // [SECTION] settings
    [[nodiscard]] float SoundValue() const { return _data.SoundValue; }
    [[nodiscard]] float MusicValue() const { return _data.MusicValue; }
    [[nodiscard]] bool Vibration() const { return _data.Vibration; }
    void SetSoundValue(float soundValue, bool autoSave);
    void SetMusicValue(float musicValue, bool autoSave);
    void SetVibrationValue(bool vibrationValue, bool autoSave);
    void SetLanguage(TypeLanguageEnum language, bool autoSave);
    void AddLanguageListener(ILanguageListener* listener);
    void RemoveLanguageListener(ILanguageListener* listener);

    // [SECTION] money
    [[nodiscard]] std::int64_t Money() const { return _data.PlayerData.MoneyData.Money; }
    void SetMoney(std::int64_t money);
    void AddMoney(std::int64_t money);
    [[nodiscard]] bool CheckForSpend(std::int64_t money) const { return Money() >= money; }
    bool SpendMoney(std::int64_t money);
    void AddMoneyListener(IMoneyListener* listener);
    void RemoveMoneyListener(IMoneyListener* listener);
    void ChangeMoneyListener(IMoneyListener* listener, bool isAdd);

    // [SECTION] wash levels
    [[nodiscard]] int LastLevel() const { return _data.PlayerData.LevelData.IdLastLevel; }
    [[nodiscard]] int OverLevel() const { return _data.PlayerData.LevelData.IdOverLevel; }
    // Wash levels won in all: LastLevel() + OverLevel(), which never overflows.
    [[nodiscard]] int PlayedLevels() const;
    void SetIdLevel(int id);
    void LevelUp();
    void OverLevelUp();
    void SetNextLevel(const LevelData& level);
    void SetCurrentLevel(const LevelData& level);
    void UnlockObject(TypeLevelObjectEnum type);

    // [SECTION] advertising
    [[nodiscard]] bool IsAdsDisabled() const { return _data.PlayerData.AdsDisabled; }
    void DisableAds();

    // [SECTION] hose skins
    [[nodiscard]] TypeSkinHoseEnum CurrentTypeSkinHose() const { return _data.PlayerData.SkinHoseData.CurrentTypeSkinHose; }
    void SetCurrentTypeSkin(TypeSkinHoseEnum skin);
    void UnlockSkin(TypeSkinHoseEnum skin);
    [[nodiscard]] bool IsUnlockSkin(TypeSkinHoseEnum skin) const;
    void SetTargetSkinUnlock(TypeSkinHoseEnum skin);
    void AddedPercentUnlockSkin(float addPercent);

    // [SECTION] garage
    [[nodiscard]] int CurrentStageMetaGarage() const;
    [[nodiscard]] const std::vector<SaveStageData>& GetSaveStageDataset() const;
    void StageMetaGarageUp(int stageModel);
    void SetModelStageMetaGarage(int indexStage, int indexModel);
    // Won levels since the garage counter was last reset.
    [[nodiscard]] int CountCompleteToNextStageGarage() const {
        return _data.PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage;
    }
    void LevelUpToStageMetaGarage();
    void SetLevelToStageMetaGarage(int count);
    void CompleteTutorCarGarage();

    // [SECTION] car
    [[nodiscard]] int CurrentCategoryMetaCar() const;
    [[nodiscard]] const std::vector<TypeCategoryUpgradeCarEnum>& GetUnlockCarCategory() const;
    void UnlockCarCategory(TypeCategoryUpgradeCarEnum category);
    // Won levels since the car counter was last reset.
    [[nodiscard]] int CountCompleteToNextCategoryCar() const {
        return _data.PlayerData.MetaGameData.SaveMetaCarData.CountCompleteToNextCategoryCar;
    }
    void LevelUpToUnlockCarCategory();
    void SetLevelUpToUnlockCarCategory(int count);
    void SetUpgradeCar(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum typeCategory, TypeUpgradeCarEnum typeUpgrade);
    void UnlockUpgradeCar(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum typeCategory, TypeUpgradeCarEnum typeUpgrade);
    [[nodiscard]] bool IsUnlockUpgrade(TypeCarEnum typeCar, TypeUpgradeCarEnum typeUpgrade);
    void SetCar(TypeCarEnum typeCar);
    void UnlockCar(TypeCarEnum typeCar);
    void CompleteTutorCarUnlockCategory();

    // [SECTION] race
    [[nodiscard]] int LastMetaRaceLevel() const { return _data.PlayerData.MetaGameData.SaveMetaRaceData.IdLastLevel; }
    void SetIdMetaRaceLevel(int id);
    void LevelUpMetaRace();
    // Won levels since the last race.
    [[nodiscard]] int CountCompleteToNextRace() const {
        return _data.PlayerData.MetaGameData.SaveMetaRaceData.CountCompleteToNextRace;
    }
    void LevelUpToStartRace();
    void SetLevelUpToStartRace(int count);

    // Schedules the deferred write (see the class comment).
    void SetDataDirty();

protected:
    void awake() override;
    void start() override;
    void on_application_quit() override;

private:
    enum class SaveRead {
        Read,        // out holds the record
        Missing,     // there is no save
        Replaceable, // the file was kept aside: a new one may be written
        Untouchable, // the file must stay as it is: saving is blocked
    };
    SaveRead ReadSave(GameData& out);
    // Stops every write of the save for the run; why and remedy go into the one log line.
    void BlockSaving(const std::string& why, const std::string& remedy);
    void TellCannotSave();
    void ApplyVolumes();
    void CheckFirstSession();
    void DefferSave();
    void TellMoney(std::int64_t newMoney, std::int64_t oldMoney);
    SaveCarData& FindOrCreateCar(TypeCarEnum typeCar);

    std::string _profileName = "MainProfile";
    bool _clearProfileOnStart = false;
    GameData _data;
    bool _dataDirty = false;
    std::optional<DefaultProfile> _defaultProfile;
    std::vector<IMoneyListener*> _moneyListeners;
    std::vector<ILanguageListener*> _languageListeners;
    bool _loaded = false;
    bool _savingBlocked = false;
    bool _toldCannotSave = false;
    int _saveCount = 0;
    std::uint64_t _pendingWrite = 0;
    TypeLanguageEnum _deviceLanguage = TypeLanguageEnum::English;
};

} // namespace Common::BaseLogic::Data
