/*
 * Holds the player's record in memory, loads it at start and writes it back to a file named after
 * the profile. Init comes first; start() then loads, taking the record from ReadSave or, failing
 * that, from Clear. Progress setters change _data and call SetDataDirty, which gathers the changes
 * of a short while into one Save, while the sound, music and vibration setters write at once. A
 * save file that can be neither used nor kept aside sets _savingBlocked, after which Save does
 * nothing and play goes on in memory.
 */
#include "persistence/DataManager.h"

#include "core/types/AdsStaticData.h"
#include "core/GameSound.h"
#include "core/VibrationManager.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/services/Application.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSerializer.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Data {

namespace {
template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Only the exact code "RU" selects Russian; all else, "ru" too, falls back to English.
TypeLanguageEnum language_of(const std::string& code) {
    return code == "RU" ? TypeLanguageEnum::Russian : TypeLanguageEnum::English;
}

// Counters count on by one and stop at the largest count a save holds, so no sum overflows.
void CountUp(int& counter) {
    if (counter < SaveReader::MaxCounter) {
        ++counter;
    }
}

// Brings a value set from outside into the range a save holds, up to the ceiling CountUp stops at:
// -3 becomes 0.
int Counted(int value) { return std::clamp(value, 0, SaveReader::MaxCounter); }
} // namespace

// [SECTION] set-up and file

void DataManager::awake() {
    engine::dont_destroy_on_load(&game_object());
    // Hands over a way to ask rather than a value, since the save is not loaded until start() and
    // the setting can change later.
    VibrationManager::SetSettingSource(this, [this] { return Vibration(); });
}

// Load() uses the profile name and the clear flag, so Init has to be called before this runs.
void DataManager::start() { Load(); }

void DataManager::on_application_quit() {
    // A change still waiting for its deferred write is written now, so quitting loses nothing.
    if (_dataDirty) {
        // Cancelled so that the deferred write doesn't follow the one made here; without a current
        // scheduler there is nothing to cancel.
        if (_pendingWrite != 0 && engine::Scheduler::has_current()) {
            engine::Scheduler::current().cancel_delayed(_pendingWrite);
        }
        _pendingWrite = 0;
        Save();
        _dataDirty = false;
    }
    Singleton<DataManager>::on_application_quit();
}

// Prepares a profile without touching its file. The block on saving and the once-only notice are
// lifted, as they belong to the file of the earlier profile.
void DataManager::Init(const std::string& profileName, bool clearProfileOnStart, std::optional<DefaultProfile> defaultProfile,
                       const std::string& instanceLanguage) {
    _profileName = profileName;
    _clearProfileOnStart = clearProfileOnStart;
    _savingBlocked = false;
    _toldCannotSave = false;
    _defaultProfile = std::move(defaultProfile);
    // Without a default profile there is nothing to set here; a new GameData made later takes
    // the device language instead (see Clear).
    if (_defaultProfile) {
        _defaultProfile->profileData.TypeLanguage = language_of(instanceLanguage);
    }
    // A successful load replaces _data whole, this language included; _deviceLanguage outlives
    // that and serves Clear() when there is no default profile.
    _data.TypeLanguage = language_of(instanceLanguage);
    _deviceLanguage = language_of(instanceLanguage);
    // Outside development builds the request is dropped, so a flag left on can't wipe a player's
    // save and settings.
    if (!engine::Application::is_development_build()) {
        _clearProfileOnStart = false;
    }
}

std::filesystem::path DataManager::SavePath() const { return engine::Paths::data_dir() / (_profileName + ".json"); }

void DataManager::Load() {
    GameData read;
    // _loaded keeps the reset to the first load; a later Load() in the same run reads the file
    // again.
    if (_clearProfileOnStart && !_loaded) {
        // Asked to start from the default profile: reset, then on through the rest of the load,
        // whose first-session check clears the stored settings as well.
        Clear();
    } else if (ReadSave(read) == SaveRead::Read) {
        _data = std::move(read);
        // Goes through the setters to hand the loaded volumes to GameSound, with autoSave off
        // because the values have just come from the file.
        SetSoundValue(_data.SoundValue, false);
        SetMusicValue(_data.MusicValue, false);
    } else {
        // Missing or set aside: the default profile is written. Untouchable: the same in
        // memory only, as saving is blocked.
        Clear();
    }
    _loaded = true;
    CheckFirstSession();
}

// Sorts the file into one of four outcomes and fills `out` only for Read. Replaceable means the
// old file was kept under another name, so Clear() may write a new one in its place. Before each
// return of Untouchable saving is blocked, and that block is what stops Clear() from overwriting
// the file.
DataManager::SaveRead DataManager::ReadSave(GameData& out) {
    const std::string path = SavePath().string();
    const auto file = engine::Files::read_file(path, SaveSerializer::MaxTextBytes);
    // No file is the normal case of a first run and must not block saving, so it is told apart
    // before the general read error.
    if (file.not_found) {
        return SaveRead::Missing;
    }
    if (file.too_large) {
        // Far bigger than any save: set aside whole (it is not copied, whatever its size). Here and
        // below, a file kept whose folder could not be synced still counts as kept.
        auto moved = engine::Files::move_aside(path, ".corrupt");
        if (moved.kept_path.empty()) {
            BlockSaving("the save " + path + " is far too large to be a save (" + file.error +
                        ") and couldn't be moved aside (" + moved.error + ")",
                        "move it away");
            return SaveRead::Untouchable;
        }
        engine::Log::error("The save " + path + " is far too large to be a save; it is kept aside as " + moved.kept_path +
                           " and the game starts from the default profile");
        return SaveRead::Replaceable;
    }
    if (!file.ok) {
        BlockSaving("the save " + path + " exists but can't be read (" + file.error + ")",
                    "make it readable for the game's user (or move it away)");
        return SaveRead::Untouchable;
    }
    auto decoded = SaveSerializer::Decode(file.contents, path);
    if (!decoded.ok) {
        // The file is replaced only once a copy of it is safe.
        auto kept = engine::Files::keep_corrupt_copy(path);
        if (kept.kept_path.empty()) {
            BlockSaving("the save " + path + " can't be used (" + decoded.reason + ") and a copy of it couldn't be kept (" +
                            kept.error + ")",
                        "make room in the data folder (or move the file away)");
            return SaveRead::Untouchable;
        }
        engine::Log::error("The save " + path + " can't be used (" + decoded.reason + "); it is kept aside as " +
                           kept.kept_path + " and the game starts from the default profile");
        return SaveRead::Replaceable;
    }
    if (decoded.issues > 0) {
        // The repaired record is written back soon: the file as it was is kept first.
        auto kept = engine::Files::keep_copy(path, ".repaired");
        if (kept.kept_path.empty()) {
            // The repaired record is still fit to play with, so it is returned as Read below; the
            // block only keeps it from replacing the sole original.
            BlockSaving("the save " + path + " needed " + std::to_string(decoded.issues) +
                            " repairs and a copy of it as it was couldn't be kept (" + kept.error + ")",
                        "make room in the data folder");
        } else {
            engine::Log::warning("The save " + path + " needed " + std::to_string(decoded.issues) +
                                 " repairs (see the lines above); the file as it was is kept as " + kept.kept_path);
        }
    }
    out = std::move(decoded.data);
    return SaveRead::Read;
}

// Turns saving off until the next Init. Only the first reason is logged, as a later one would
// change nothing for the player.
void DataManager::BlockSaving(const std::string& why, const std::string& remedy) {
    if (!_savingBlocked) {
        _savingBlocked = true;
        engine::Log::error("Progress can't be saved in this run: " + why +
                           ". The file is left as it is and the game goes on without saving; " + remedy +
                           ", then start the game again.");
    }
    TellCannotSave();
}

// Shared by a blocked save and a failed write, so the player sees a single notice between two
// calls of Init, however many writes fail; the log still gets a line for each failed write.
void DataManager::TellCannotSave() {
    if (_toldCannotSave) {
        return;
    }
    _toldCannotSave = true;
    engine::ui::Toast::show(ZephTools::ZephLocalizationManager::Instance().GetLocalText(kCannotSaveKey), kCannotSaveSeconds);
}

// Replaces the whole record, progress and settings alike, and writes it at once instead of waiting
// for the deferred save. Money and language listeners are not called.
void DataManager::Clear() {
    if (_defaultProfile) {
        _data = _defaultProfile->profileData;
    } else {
        _data = GameData{};
        _data.TypeLanguage = _deviceLanguage;
    }
    if (Save()) {
        // A fresh copy read back from the file, so play never changes the asset's record.
        const auto file = engine::Files::read_file(SavePath().string(), SaveSerializer::MaxTextBytes);
        auto decoded = file.ok ? SaveSerializer::Decode(file.contents, SavePath().string()) : SaveDecodeResult{};
        if (decoded.ok) {
            _data = std::move(decoded.data);
        }
    }
    // When the write failed (or may not happen) the default record stays in memory: a copy, the
    // asset is untouched.
    ApplyVolumes();
}

bool DataManager::Save() {
    if (_savingBlocked) {
        return false; // told once, when it was blocked
    }
    auto path = SavePath();
    std::error_code ec;
    // The error code is not looked at: if the folder couldn't be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    auto result = engine::Files::write_file_atomic(path.string(), SaveSerializer::Encode(_data));
    if (!result.ok) {
        engine::Log::error("Couldn't write the save: " + result.error + ". Check that the data folder is writable.");
        TellCannotSave();
        return false;
    }
    // Counts successful writes only; blocked and failed ones have returned by now.
    ++_saveCount;
    return true;
}

// Removes the first-session mark even when the file itself may not be touched. The record in
// memory stays as it is, so a later Save() creates the file again.
void DataManager::DeleteSave() {
    auto& settings = engine::Engine::current().settings();
    if (settings.has_key("FirstSession")) {
        settings.delete_key("FirstSession");
    }
    if (_savingBlocked) {
        engine::Log::warning("DeleteSave: the save " + SavePath().string() + " is not the game's to delete in this run");
        return;
    }
    std::error_code ec;
    if (std::filesystem::exists(SavePath(), ec)) {
        // The forms taking an error code report trouble through ec instead of throwing.
        std::filesystem::remove(SavePath(), ec);
        if (ec) {
            engine::Log::error("Couldn't delete the save " + SavePath().string() + ": " + ec.message());
        }
    }
}

void DataManager::ApplyVolumes() {
    SetSoundValue(_data.SoundValue, false);
    SetMusicValue(_data.MusicValue, false);
}

void DataManager::CheckFirstSession() {
    auto& settings = engine::Engine::current().settings();
    if (_clearProfileOnStart) {
        // Has to come before the check below, or the mark set there would be wiped with the rest.
        settings.delete_all();
    }
    if (!settings.has_key("FirstSession")) {
        settings.set_int("FirstSession", 1);
    }
    settings.save();
    engine::Log::info("Set default quality");
}

// The first change starts the timer and later ones ride along, since the write takes _data as it
// is when the timer fires. The timer is not restarted, so a steady stream of changes can't put the
// write off for ever.
void DataManager::SetDataDirty() {
    if (_dataDirty) {
        return;
    }
    _dataDirty = true;
    _pendingWrite = engine::delayed_call(this, kSaveDelay, [this] { DefferSave(); });
}

void DataManager::DefferSave() {
    // The timer has fired, so on_application_quit must find nothing to cancel.
    _pendingWrite = 0;
    Save();
    // Cleared even when the write failed: the next change schedules a new attempt.
    _dataDirty = false;
}

// [SECTION] settings

void DataManager::SetSoundValue(float soundValue, bool autoSave) {
    // The record and the audible volume change together whether or not the value is written;
    // ApplyVolumes and Load count on this when they pass autoSave as false.
    _data.SoundValue = soundValue;
    GameSound::SetSoundVolume(soundValue);
    if (autoSave) {
        Save();
    }
}

void DataManager::SetMusicValue(float musicValue, bool autoSave) {
    _data.MusicValue = musicValue;
    GameSound::SetMusicVolume(musicValue);
    if (autoSave) {
        Save();
    }
}

void DataManager::SetVibrationValue(bool vibrationValue, bool autoSave) {
    _data.Vibration = vibrationValue;
    if (autoSave) {
        Save();
    }
}

void DataManager::SetLanguage(TypeLanguageEnum language, bool autoSave) {
    _data.TypeLanguage = language;
    // The engine's own settings get the language too, as 0 for Russian and 1 for English, even
    // when autoSave is off.
    engine::Engine::current().settings().set_int("language", language == TypeLanguageEnum::Russian ? 0 : 1);
    ZephTools::ZephLocalizationManager::Instance().ChangeLanguage(language == TypeLanguageEnum::Russian ? "RU" : "EN");
    // By now the localization manager has been switched, so listeners can fetch texts in the new
    // language. The loop runs over a copy because a listener may add or remove listeners while
    // called. The lookup in the live list skips one removed during the round, whose pointer may no
    // longer be valid; one added during the round first hears the next change.
    auto listeners = _languageListeners;
    for (auto* l : listeners) {
        if (contains(_languageListeners, l)) {
            l->OnLanguageChange(_data.TypeLanguage);
        }
    }
    if (autoSave) {
        SetDataDirty();
    }
}

// Null and repeated listeners are ignored, so nobody hears a change twice. The list holds plain
// pointers and owns nothing: a listener must be removed before it is destroyed.
void DataManager::AddLanguageListener(ILanguageListener* listener) {
    if (listener && !contains(_languageListeners, listener)) {
        _languageListeners.push_back(listener);
    }
}

void DataManager::RemoveLanguageListener(ILanguageListener* listener) { std::erase(_languageListeners, listener); }

// [SECTION] money

void DataManager::TellMoney(std::int64_t newMoney, std::int64_t oldMoney) {
    // A copy again, with the live list checked before each call, for the reasons given in
    // SetLanguage.
    auto listeners = _moneyListeners;
    for (auto* l : listeners) {
        if (contains(_moneyListeners, l)) {
            l->OnMoneyChange(newMoney, oldMoney);
        }
    }
}

// Stores the amount as given, with neither the limit nor the sign checked, and tells the listeners
// even when it equals the old one; AddMoney and SpendMoney speak only of a real change.
void DataManager::SetMoney(std::int64_t money) {
    std::int64_t old = Money();
    _data.PlayerData.MoneyData.Money = money;
    TellMoney(money, old);
    SetDataDirty();
}

void DataManager::AddMoney(std::int64_t money) {
    if (money < 0) {
        engine::Log::warning("AddMoney(" + std::to_string(money) + ") refused: use SpendMoney to take money away");
        return;
    }
    std::int64_t old = Money();
    // Subtracting from the limit avoids forming old + money before it is known to fit. A sum that
    // would reach the limit is refused whole, not cut down: were the limit 100, 90 + 9 would give
    // 99 but 90 + 10 would stay at 90.
    if (money < kMoneyLimit - old) {
        _data.PlayerData.MoneyData.Money = old + money;
    }
    if (Money() != old) {
        TellMoney(Money(), old);
    }
    SetDataDirty();
}

bool DataManager::SpendMoney(std::int64_t money) {
    if (money < 0) {
        engine::Log::warning("SpendMoney(" + std::to_string(money) + ") refused: an amount to spend can't be negative");
        return false;
    }
    if (!CheckForSpend(money)) {
        return false;
    }
    std::int64_t old = Money();
    // The floor of 0 holds whatever CheckForSpend has let through.
    _data.PlayerData.MoneyData.Money = std::max<std::int64_t>(0, old - money);
    if (Money() != old) {
        TellMoney(Money(), old);
    }
    SetDataDirty();
    return true;
}

void DataManager::AddMoneyListener(IMoneyListener* listener) {
    if (listener && !contains(_moneyListeners, listener)) {
        _moneyListeners.push_back(listener);
    }
}

void DataManager::RemoveMoneyListener(IMoneyListener* listener) { std::erase(_moneyListeners, listener); }

void DataManager::ChangeMoneyListener(IMoneyListener* listener, bool isAdd) {
    if (isAdd) {
        AddMoneyListener(listener);
    } else {
        RemoveMoneyListener(listener);
    }
}

// [SECTION] wash levels

int DataManager::PlayedLevels() const {
    // Added in 64 bits, as two large int counters could overflow; the upper bound is the sum of
    // two full counters.
    const std::int64_t played = std::int64_t{LastLevel()} + std::int64_t{OverLevel()};
    return static_cast<int>(std::clamp<std::int64_t>(played, 0, 2 * std::int64_t{SaveReader::MaxCounter}));
}

void DataManager::SetIdLevel(int id) {
    _data.PlayerData.LevelData.IdLastLevel = Counted(id);
    SetDataDirty();
}

void DataManager::LevelUp() {
    CountUp(_data.PlayerData.LevelData.IdLastLevel);
    SetDataDirty();
}

void DataManager::OverLevelUp() {
    // Unlike LevelUp, this also empties the current level's data, so nothing of the finished level
    // carries over.
    CountUp(_data.PlayerData.LevelData.IdOverLevel);
    _data.PlayerData.LevelData.CurrentLevelData = LevelData{};
    SetDataDirty();
}

void DataManager::SetNextLevel(const LevelData& level) {
    _data.PlayerData.LevelData.NextLevelData = level;
    SetDataDirty();
}

void DataManager::SetCurrentLevel(const LevelData& level) {
    _data.PlayerData.LevelData.CurrentLevelData = level;
    SetDataDirty();
}

void DataManager::UnlockObject(TypeLevelObjectEnum type) {
    auto& list = _data.PlayerData.ObjectData.UnlockObjectList;
    // Each type is listed once, and a repeated unlock schedules no write.
    if (!contains(list, type)) {
        list.push_back(type);
        SetDataDirty();
    }
}

// [SECTION] advertising

void DataManager::DisableAds() {
    _data.PlayerData.AdsDisabled = true;
    Ads::AdsStaticData::DisableAds();
    SetDataDirty();
}

// [SECTION] hose skins

void DataManager::SetCurrentTypeSkin(TypeSkinHoseEnum skin) {
    _data.PlayerData.SkinHoseData.CurrentTypeSkinHose = skin;
    SetDataDirty();
}

void DataManager::UnlockSkin(TypeSkinHoseEnum skin) {
    auto& data = _data.PlayerData.SkinHoseData;
    // A skin already owned returns here, so the player's present choice stays; a new one is put on
    // at once.
    if (contains(data.UnlockTypeSkinHoseList, skin)) {
        return;
    }
    data.UnlockTypeSkinHoseList.push_back(skin);
    data.CurrentTypeSkinHose = skin;
    SetDataDirty();
}

bool DataManager::IsUnlockSkin(TypeSkinHoseEnum skin) const {
    return contains(_data.PlayerData.SkinHoseData.UnlockTypeSkinHoseList, skin);
}

void DataManager::SetTargetSkinUnlock(TypeSkinHoseEnum skin) {
    auto& data = _data.PlayerData.SkinHoseData;
    data.UnlockingTypeSkinHose = skin;
    // With a stored percentage between 0 and 100 the result is 0, so the new target starts afresh:
    // 60 - 10000 = -9940, held at 0.
    data.UnlockingPercent = std::clamp(data.UnlockingPercent - 10000.0f, 0.0f, 100.0f);
    SetDataDirty();
}

void DataManager::AddedPercentUnlockSkin(float addPercent) {
    // std::clamp lets a NaN through, and once stored it would spoil every later sum; an infinity
    // would jump straight to 0 or 100.
    if (!std::isfinite(addPercent)) {
        engine::Log::warning("AddedPercentUnlockSkin: ignored a percentage that is not a number");
        return;
    }
    auto& data = _data.PlayerData.SkinHoseData;
    data.UnlockingPercent = std::clamp(data.UnlockingPercent + addPercent, 0.0f, 100.0f);
    SetDataDirty();
}

// [SECTION] garage

int DataManager::CurrentStageMetaGarage() const {
    // The stage is not stored as a number of its own: it is the count of saved stages, so adding
    // one moves the garage on.
    return static_cast<int>(_data.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset.size());
}

const std::vector<SaveStageData>& DataManager::GetSaveStageDataset() const {
    return _data.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset;
}

void DataManager::StageMetaGarageUp(int stageModel) {
    auto& stages = _data.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset;
    // The size before the append becomes the stage's index, so index and place in the list agree:
    // with two stages saved, the new one gets 2.
    stages.emplace_back(static_cast<int>(stages.size()), stageModel);
    SetDataDirty();
}

void DataManager::SetModelStageMetaGarage(int indexStage, int indexModel) {
    auto& stages = _data.PlayerData.MetaGameData.SaveMetaGarageData.SaveStageDataset;
    if (indexStage < 0 || indexStage >= static_cast<int>(stages.size())) {
        return;
    }
    auto& stage = stages[static_cast<std::size_t>(indexStage)];
    // Choosing a model also unlocks it, once, so the model in use is among the unlocked ones.
    if (!contains(stage.UnlockModels, indexModel)) {
        stage.UnlockModels.push_back(indexModel);
    }
    stage.IndexModel = indexModel;
    SetDataDirty();
}

void DataManager::LevelUpToStageMetaGarage() {
    CountUp(_data.PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage);
    SetDataDirty();
}

void DataManager::SetLevelToStageMetaGarage(int count) {
    // Takes effect only once at least three stages are saved; before that the call changes nothing
    // and schedules no write.
    if (CurrentStageMetaGarage() > 2) {
        _data.PlayerData.MetaGameData.SaveMetaGarageData.CountCompleteToNextStageGarage = Counted(count);
        SetDataDirty();
    }
}

void DataManager::CompleteTutorCarGarage() {
    _data.PlayerData.MetaGameData.SaveMetaGarageData.CompleteCarTutorStage = true;
    SetDataDirty();
}

// [SECTION] car

SaveCarData& DataManager::FindOrCreateCar(TypeCarEnum typeCar) {
    // The reference returned points into the vector, so a later call that adds a car may leave it
    // dangling: finish with it first. Creating a car doesn't schedule a write; that is up to the
    // caller.
    auto& cars = _data.PlayerData.MetaGameData.SaveMetaCarData.CarDataset;
    for (auto& car : cars) {
        if (car.TypeCar == typeCar) {
            return car;
        }
    }
    cars.emplace_back(typeCar);
    return cars.back();
}

int DataManager::CurrentCategoryMetaCar() const {
    // As with garage stages, the current category is the number of those unlocked.
    return static_cast<int>(_data.PlayerData.MetaGameData.SaveMetaCarData.UnlockCategoryCar.size());
}

const std::vector<DataManager::TypeCategoryUpgradeCarEnum>& DataManager::GetUnlockCarCategory() const {
    return _data.PlayerData.MetaGameData.SaveMetaCarData.UnlockCategoryCar;
}

void DataManager::UnlockCarCategory(TypeCategoryUpgradeCarEnum category) {
    auto& list = _data.PlayerData.MetaGameData.SaveMetaCarData.UnlockCategoryCar;
    if (!contains(list, category)) {
        list.push_back(category);
        SetDataDirty();
    }
}

void DataManager::LevelUpToUnlockCarCategory() {
    CountUp(_data.PlayerData.MetaGameData.SaveMetaCarData.CountCompleteToNextCategoryCar);
    SetDataDirty();
}

void DataManager::SetLevelUpToUnlockCarCategory(int count) {
    _data.PlayerData.MetaGameData.SaveMetaCarData.CountCompleteToNextCategoryCar = Counted(count);
    SetDataDirty();
}

void DataManager::SetUpgradeCar(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum typeCategory, TypeUpgradeCarEnum typeUpgrade) {
    auto& fitted = FindOrCreateCar(typeCar).UpgradeCarData.CurrentTypeUpgradeDataset;
    // A car has one fitted part a category, so a new choice replaces the old one in place and is
    // appended only when the category has none yet.
    bool found = false;
    for (auto& part : fitted) {
        if (part.TypeCategoryUpgrade == typeCategory) {
            part.TypeUpgrade = typeUpgrade;
            found = true;
            break;
        }
    }
    if (!found) {
        fitted.push_back(MetaCar::CarUpgradeData{typeCategory, typeUpgrade});
    }
    SetDataDirty();
}

void DataManager::UnlockUpgradeCar(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum typeCategory, TypeUpgradeCarEnum typeUpgrade) {
    auto& owned = FindOrCreateCar(typeCar).UpgradeCarData.UnlockTypeUpgrades;
    // An upgrade already owned is not fitted again, so the current choice stays. A new one is
    // fitted through SetUpgradeCar, which also schedules the write.
    if (contains(owned, typeUpgrade)) {
        return;
    }
    owned.push_back(typeUpgrade);
    SetUpgradeCar(typeCar, typeCategory, typeUpgrade);
}

// Not const, because asking about a car without a record creates one in memory.
bool DataManager::IsUnlockUpgrade(TypeCarEnum typeCar, TypeUpgradeCarEnum typeUpgrade) {
    return contains(FindOrCreateCar(typeCar).UpgradeCarData.UnlockTypeUpgrades, typeUpgrade);
}

void DataManager::SetCar(TypeCarEnum typeCar) {
    // The record is made first, so the current car has an entry in the dataset.
    FindOrCreateCar(typeCar);
    _data.PlayerData.MetaGameData.SaveMetaCarData.CurrentTypeCar = typeCar;
    SetDataDirty();
}

void DataManager::UnlockCar(TypeCarEnum typeCar) {
    // A car's entry in the dataset is all that is added here; the current car stays as it was.
    FindOrCreateCar(typeCar);
    SetDataDirty();
}

void DataManager::CompleteTutorCarUnlockCategory() {
    _data.PlayerData.MetaGameData.SaveMetaCarData.CompleteCarTutorUnlockCategory = true;
    SetDataDirty();
}

// [SECTION] race

void DataManager::SetIdMetaRaceLevel(int id) {
    // Race levels are counted apart from the wash levels, though within the same range.
    _data.PlayerData.MetaGameData.SaveMetaRaceData.IdLastLevel = Counted(id);
    SetDataDirty();
}

void DataManager::LevelUpMetaRace() {
    CountUp(_data.PlayerData.MetaGameData.SaveMetaRaceData.IdLastLevel);
    SetDataDirty();
}

void DataManager::LevelUpToStartRace() {
    CountUp(_data.PlayerData.MetaGameData.SaveMetaRaceData.CountCompleteToNextRace);
    SetDataDirty();
}

void DataManager::SetLevelUpToStartRace(int count) {
    _data.PlayerData.MetaGameData.SaveMetaRaceData.CountCompleteToNextRace = Counted(count);
    SetDataDirty();
}

} // namespace Common::BaseLogic::Data
