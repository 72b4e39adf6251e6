/*
 * Turns a parsed JSON tree into a GameData, repairing as it goes instead of failing. Reading
 * starts from a newly made record and overwrites a member only when the tree holds a usable value,
 * so a gap or a bad value costs that member or list entry and the rest is still read. Control runs
 * from SaveReader::ReadGameData down through Impl, where a function for a record hands its members
 * to shared typed helpers. The paths passed along serve only the log. The issue count lives in the
 * SaveReader, so the closing line about unlisted issues has to come after all the reading.
 */
#include "persistence/SaveReader.h"

#include "core/utilities/StringParser.h"
#include "engine/services/Log.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace Common::BaseLogic::Data {

using Json = nlohmann::json;
using Game::LevelSystem::LevelData;
using Game::LevelSystem::TypeLevelObjectEnum;
using Game::LevelSystem::TypeVisualEnum;
using MetaCar::CarUpgradeData;
using MetaCar::TypeCarEnum;
using MetaCar::TypeCategoryUpgradeCarEnum;
using MetaCar::TypeUpgradeCarEnum;
using Skins::TypeSkinHoseEnum;

namespace {

// An empty path stands for the root, so its members get no leading dot. The key may itself be
// dotted: PlayerData with MoneyData.Money gives PlayerData.MoneyData.Money.
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Index 2 of a list at CarDataset is logged as CarDataset[2]. The index is the position in the
// file, not in the list that is kept after drops.
std::string Element(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// A short description of a JSON value for the log.
std::string Describe(const Json& value) {
    // Strings, objects and arrays are named by kind only, so a log line stays short however large
    // the value is.
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "a string";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    // Kept apart from the signed case because a number above 9223372036854775807 fits only the
    // unsigned read.
    case Json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        // The cast to float is defined only within the float range, so a larger magnitude such as
        // 1e39 is printed from the double by the JSON library instead.
        return std::isfinite(d) && std::fabs(d) <= FLT_MAX ? Utilities::StringParser::ShortestFloat(static_cast<float>(d))
                                                            : value.dump();
    }
    default: return "a value of another kind";
    }
}

// Absent is silent and Bad has been logged. With either of them the output variable has not been
// written, so callers need only test for Value before they use it.
enum class Got { Absent, Value, Bad };

// The endings of log messages. They have to match what the caller does next: Keep where the member
// is left alone, Drop where a list entry is skipped.
constexpr const char* Keep = "keeping the new record's value";
constexpr const char* Drop = "entry dropped";

} // namespace

// The reading of every record; Bad results are already logged when they come back.
class SaveReader::Impl {
public:
    // The owner is held by reference and its issue count is changed through it, so an Impl must
    // not outlive its SaveReader.
    explicit Impl(SaveReader& owner) : _owner(owner) {}

    void Note(const std::string& path, const std::string& what) {
        // Counts first and tests afterwards, so issues past the limit are still counted though not
        // logged. TellUnlisted depends on that to work out how many were left unlisted.
        if (++_owner._issues <= MaxLoggedIssues) {
            engine::Log::warning(_owner._source + ": field " + path + ": " + what);
        }
    }

    // The closing line of a read with more issues than are listed.
    void TellUnlisted() {
        if (_owner._issues > MaxLoggedIssues) {
            engine::Log::warning(_owner._source + ": " + std::to_string(_owner._issues - MaxLoggedIssues) +
                                 " more fields were repaired or left out; they are not listed one by one");
        }
    }

    // The value itself is not touched here. The consequence text only reports what the caller is
    // about to do, and a caller that drops an entry must pass Drop.
    void WrongType(const std::string& path, const char* expected, const Json& found, const char* consequence = Keep) {
        Note(path, std::string("expected ") + expected + ", found " + Describe(found) + "; " + consequence);
    }

    // An integer within [low, high], read as an integer only.
    Got Integer(const Json& value, const std::string& path, std::int64_t low, std::int64_t high, std::int64_t& out,
                const char* consequence = Keep) {
        // Must be tested before is_number_integer, which is true for unsigned numbers as well. The
        // parser stores numbers without a minus sign as unsigned, so this is the usual branch.
        // Only the upper bound is checked, which is enough because the callers here pass a low of
        // 0 or less and a high that is not negative.
        if (value.is_number_unsigned()) {
            const std::uint64_t u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(high)) {
                Note(path, Describe(value) + " is beyond the range of the field; " + consequence);
                return Got::Bad;
            }
            out = static_cast<std::int64_t>(u);
            return Got::Value;
        }
        // Only signed numbers get this far, in a parsed tree the negative ones, and here both
        // bounds count.
        if (value.is_number_integer()) {
            const std::int64_t i = value.get<std::int64_t>();
            if (i < low || i > high) {
                Note(path, Describe(value) + " is beyond the range of the field; " + consequence);
                return Got::Bad;
            }
            out = i;
            return Got::Value;
        }
        // A number with a fraction or an exponent, even 5.0, is stored as a float and ends here.
        // It is refused rather than rounded.
        WrongType(path, "an integer", value, consequence);
        return Got::Bad;
    }

    // Adds the lookup by key to Integer. A missing key is not an issue and logs nothing, so a file
    // that lacks a member reads quietly with the new record's value.
    Got MemberInteger(const Json& object, std::string_view key, const std::string& path, std::int64_t low,
                      std::int64_t high, std::int64_t& out) {
        auto it = object.find(key);
        if (it == object.end()) {
            return Got::Absent;
        }
        return Integer(*it, path, low, high, out);
    }

    // The object member, when present and an object.
    const Json* Object(const Json& object, std::string_view key, const std::string& path) {
        // A null result means that the caller should skip the whole group, which then keeps its
        // new values. Both a missing member and one of the wrong type give null, but only the
        // second is logged.
        auto it = object.find(key);
        if (it == object.end()) {
            return nullptr;
        }
        if (!it->is_object()) {
            WrongType(path, "an object", *it);
            return nullptr;
        }
        // Points into the caller's tree without copying, so it is valid only as long as that tree
        // lives unchanged.
        return &*it;
    }

    // The array member, when present and an array.
    const Json* Array(const Json& object, std::string_view key, const std::string& path) {
        auto it = object.find(key);
        if (it == object.end()) {
            return nullptr;
        }
        if (!it->is_array()) {
            WrongType(path, "an array", *it);
            return nullptr;
        }
        // As with Object, the pointer refers to the tree itself. An empty array is a valid result
        // and differs from null: it makes the list readers store an empty list.
        return &*it;
    }

    void Bool(const Json& object, std::string_view key, const std::string& path, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) {
            return;
        }
        // Only true and false are taken. The numbers 0 and 1 and the string "true" are logged as
        // the wrong type, and the member keeps its value.
        if (!it->is_boolean()) {
            WrongType(path, "true or false", *it);
            return;
        }
        out = it->get<bool>();
    }

    void Int(const Json& object, std::string_view key, const std::string& path, int& out) {
        std::int64_t value = 0;
        // The bounds are those of int, so the narrowing below cannot change the value.
        if (MemberInteger(object, key, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value) ==
            Got::Value) {
            out = static_cast<int>(value);
        }
    }

    // A count or an index: from 0 up to MaxCounter.
    void Counter(const Json& object, std::string_view key, const std::string& path, int& out) {
        // Int does not tell whether it read anything, so the checks below run on whatever out now
        // holds, read or kept. A stored -5 becomes 0. A stored 3000000000 does not fit an int, so
        // Int refuses it and the new record's value stays rather than MaxCounter.
        Int(object, key, path, out);
        if (out < 0) {
            Note(path, std::to_string(out) + " is below 0; set to 0");
            out = 0;
        } else if (out > MaxCounter) {
            Note(path, std::to_string(out) + " is beyond what the game counts to; set to " + std::to_string(MaxCounter));
            out = MaxCounter;
        }
    }

    // An amount of money: from 0 up to the largest balance.
    void Money(const Json& object, std::string_view key, const std::string& path, std::int64_t& out) {
        std::int64_t value = 0;
        // The full 64-bit range is let through on purpose, so that an oversized amount reaches the
        // limits below. A stored 5000000000 becomes MaxMoney and -20 becomes 0, while
        // 9223372036854775808 is beyond 64-bit signed range and leaves out as it was.
        if (MemberInteger(object, key, path, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max(), value) != Got::Value) {
            return;
        }
        if (value < 0) {
            Note(path, std::to_string(value) + " is below 0; set to 0");
            value = 0;
        } else if (value > MaxMoney) {
            Note(path, std::to_string(value) + " is at or above 2147483647; set to " + std::to_string(MaxMoney));
            value = MaxMoney;
        }
        // Written only after both limits have been applied, so out never holds an amount outside
        // them from this read.
        out = value;
    }

    // A float within [low, high].
    void Float(const Json& object, std::string_view key, const std::string& path, float low, float high, float& out) {
        auto it = object.find(key);
        if (it == object.end()) {
            return;
        }
        float value = 0.0f;
        // True for signed and unsigned numbers alike. Without this branch a full volume stored as
        // 1 would be rejected as the wrong type.
        if (it->is_number_integer()) {
            // Whole numbers are written without a fraction; a float holds them, rounded if huge.
            value = it->is_number_unsigned() ? static_cast<float>(it->get<std::uint64_t>())
                                             : static_cast<float>(it->get<std::int64_t>());
        } else if (it->is_number_float()) {
            const double d = it->get<double>();
            // Has to come before the cast, because converting a double outside the float range is
            // undefined. The negated form also catches infinity and not-a-number, for which the
            // plain comparison is false.
            if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) {
                Note(path, Describe(*it) + " is beyond the float range; keeping the new record's value");
                return;
            }
            value = static_cast<float>(d);
        } else {
            WrongType(path, "a number", *it);
            return;
        }
        // Out-of-range values are moved to the nearer limit, unlike values of the wrong type,
        // which are ignored. With limits 0 and 1, a volume of 1.5 becomes 1 and -0.2 becomes 0.
        // The negated test would count not-a-number as below the range.
        if (!(value >= low)) {
            Note(path, Describe(*it) + " is below " + Utilities::StringParser::ShortestFloat(low) + "; set to " +
                           Utilities::StringParser::ShortestFloat(low));
            value = low;
        } else if (value > high) {
            Note(path, Describe(*it) + " is above " + Utilities::StringParser::ShortestFloat(high) + "; set to " +
                           Utilities::StringParser::ShortestFloat(high));
            value = high;
        }
        out = value;
    }

    // An enumeration member: a value that names nothing becomes the new record's value.
    template <class E>
    void Enum(const Json& object, std::string_view key, const std::string& path, bool (*valid)(std::int64_t), E& out) {
        // Read as 64 bits and held to the 32-bit range before valid sees it. The cast to E happens
        // only after valid has accepted the number, so an unknown number never gets into the
        // record.
        std::int64_t value = 0;
        if (MemberInteger(object, key, path, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), value) != Got::Value) {
            return;
        }
        if (!valid(value)) {
            // The number logged is the one out already holds, which is why out must be set to its
            // default before the call.
            Note(path, std::to_string(value) + " names no value of its kind; set to " +
                           std::to_string(static_cast<std::int64_t>(out)));
            return;
        }
        out = static_cast<E>(value);
    }

    // A list of enumeration values: entries that are not integers or name nothing are dropped,
    // and so are repeats when unique.
    template <class E>
    void EnumList(const Json& object, std::string_view key, const std::string& path, bool (*valid)(std::int64_t),
                  bool unique, std::vector<E>& out, const char* invalidWhy = "names no value of its kind") {
        const Json* array = Array(object, key, path);
        // A missing or wrongly typed list leaves out alone, including anything a new record puts
        // in it.
        if (array == nullptr) {
            return;
        }
        std::vector<E> list;
        std::set<std::int64_t> seen;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const std::string at = Element(path, i);
            std::int64_t value = 0;
            // Elements have no key, so this calls Integer directly. It passes Drop because a bad
            // element is skipped, not replaced by a default.
            if (Integer((*array)[i], at, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), value, Drop) != Got::Value) {
                continue;
            }
            if (!valid(value)) {
                Note(at, std::to_string(value) + " " + invalidWhy + "; entry dropped");
                continue;
            }
            // Insertion is tried only when unique is set, and only for values that passed valid.
            // The first occurrence stays in its place: 3, 3, 0 gives 3, 0.
            if (unique && !seen.insert(value).second) {
                Note(at, std::to_string(value) + " is listed already; repeat dropped");
                continue;
            }
            list.push_back(static_cast<E>(value));
        }
        // Replaces the old contents instead of adding to them. An array whose entries were all
        // dropped therefore yields an empty list, not the new record's list.
        out = std::move(list);
    }

    // A list of indexes: entries below 0 or repeated (when unique) are dropped.
    void IndexList(const Json& object, std::string_view key, const std::string& path, bool unique, std::vector<int>& out) {
        // Reuses EnumList with int as the element type. The 32-bit range check there keeps the
        // cast to int exact, and the lambda captures nothing because it must convert to a plain
        // function pointer. With unique set, 4, -1, 4, 0 gives 4, 0.
        EnumList<int>(object, key, path, [](std::int64_t v) { return v >= 0; }, unique, out, "is below 0");
    }

    // A list of records. read fills a new record from an element and returns false to drop it.
    template <class T, class Read>
    void RecordList(const Json& object, std::string_view key, const std::string& path, std::vector<T>& out, Read read) {
        // Follows the same rule as EnumList: no array means no change, while an array replaces the
        // list as a whole.
        const Json* array = Array(object, key, path);
        if (array == nullptr) {
            return;
        }
        std::vector<T> list;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const std::string at = Element(path, i);
            const Json& element = (*array)[i];
            if (!element.is_object()) {
                WrongType(at, "an object", element, Drop);
                continue;
            }
            // Made anew for each element, so members missing from one element get the type's
            // defaults and not the values of the element before.
            T record;
            // The list passed along holds only the records accepted so far. A reader can look for
            // repeats in it, and an entry that was dropped does not block a later one with the
            // same key.
            if (read(element, at, record, list)) {
                list.push_back(std::move(record));
            }
        }
        out = std::move(list);
    }

    // ---- the records ----

    void ReadGameData(const Json& root, GameData& data) {
        // Version is written, never read.
        Float(root, "SoundValue", "SoundValue", 0.0f, 1.0f, data.SoundValue);
        // The limits are those of a volume, so a stored 1.7 is read as 1, while a missing volume
        // stays at the new record's 1.
        Float(root, "MusicValue", "MusicValue", 0.0f, 1.0f, data.MusicValue);
        Bool(root, "Vibration", "Vibration", data.Vibration);
        // If PlayerData is missing or not an object, the player's progress stays that of a new
        // player, while the settings around it are still read.
        if (const Json* player = Object(root, "PlayerData", "PlayerData")) {
            ReadPlayerData(*player, "PlayerData", data.PlayerData);
        }
        // An unknown language leaves English, the value a new GameData starts with.
        Enum(root, "TypeLanguage", "TypeLanguage", IsValidTypeLanguage, data.TypeLanguage);
    }

    // Each group is looked up on its own, so a damaged ObjectData, for example, does not stop
    // MetaGameData from being read.
    void ReadPlayerData(const Json& object, const std::string& path, PlayerData& data) {
        Bool(object, "AdsDisabled", Member(path, "AdsDisabled"), data.AdsDisabled);
        if (const Json* money = Object(object, "MoneyData", Member(path, "MoneyData"))) {
            Money(*money, "Money", Member(path, "MoneyData.Money"), data.MoneyData.Money);
        }
        if (const Json* level = Object(object, "LevelData", Member(path, "LevelData"))) {
            ReadSaveLevelData(*level, Member(path, "LevelData"), data.LevelData);
        }
        if (const Json* objects = Object(object, "ObjectData", Member(path, "ObjectData"))) {
            // Repeats are dropped to keep the rule that a vehicle type is listed at most once. The
            // survivors stay in file order, which is the order of meeting.
            EnumList(*objects, "UnlockObjectList", Member(path, "ObjectData.UnlockObjectList"),
                     Game::LevelSystem::IsValidTypeLevelObject, true, data.ObjectData.UnlockObjectList);
        }
        if (const Json* skins = Object(object, "SkinHoseData", Member(path, "SkinHoseData"))) {
            ReadSkinHoseData(*skins, Member(path, "SkinHoseData"), data.SkinHoseData);
        }
        if (const Json* meta = Object(object, "MetaGameData", Member(path, "MetaGameData"))) {
            ReadMetaGameData(*meta, Member(path, "MetaGameData"), data.MetaGameData);
        }
    }

    void ReadSaveLevelData(const Json& object, const std::string& path, SaveLevelData& data) {
        // Both counters are limited to 0 up to MaxCounter only. They are not compared with the
        // number of configured levels, so code that uses IdLastLevel as an index has to allow for
        // the end of that list.
        Counter(object, "IdLastLevel", Member(path, "IdLastLevel"), data.IdLastLevel);
        Counter(object, "IdOverLevel", Member(path, "IdOverLevel"), data.IdOverLevel);
        if (const Json* current = Object(object, "CurrentLevelData", Member(path, "CurrentLevelData"))) {
            ReadLevelData(*current, Member(path, "CurrentLevelData"), data.CurrentLevelData);
        }
        if (const Json* next = Object(object, "NextLevelData", Member(path, "NextLevelData"))) {
            ReadLevelData(*next, Member(path, "NextLevelData"), data.NextLevelData);
        }
    }

    // Serves both the current and the next level, and the path tells them apart in the log. The
    // member names begin with an underscore in the file too, and the keys must match them exactly.
    void ReadLevelData(const Json& object, const std::string& path, LevelData& data) {
        Enum(object, "_typeVisual", Member(path, "_typeVisual"), Game::LevelSystem::IsValidTypeVisual, data._typeVisual);
        Enum(object, "_typeLevelObject", Member(path, "_typeLevelObject"), Game::LevelSystem::IsValidTypeLevelObject,
             data._typeLevelObject);
        // A percentage on a scale of 0 to 100, not 0 to 1: a stored 140 becomes 100, and 0.5 means
        // half a percent.
        Float(object, "_percentComplete", Member(path, "_percentComplete"), 0.0f, 100.0f, data._percentComplete);
        Money(object, "_rewardLevelFail", Member(path, "_rewardLevelFail"), data._rewardLevelFail);
        Money(object, "_rewardLevel", Member(path, "_rewardLevel"), data._rewardLevel);
    }

    void ReadSkinHoseData(const Json& object, const std::string& path, SaveSkinHoseData& data) {
        Enum(object, "CurrentTypeSkinHose", Member(path, "CurrentTypeSkinHose"), Skins::IsValidTypeSkinHose,
             data.CurrentTypeSkinHose);
        // The list is replaced as a whole when the array is present, so skins that a new record
        // may already list are kept only if the file names them or has no such array.
        EnumList(object, "UnlockTypeSkinHoseList", Member(path, "UnlockTypeSkinHoseList"), Skins::IsValidTypeSkinHose,
                 true, data.UnlockTypeSkinHoseList);
        Enum(object, "UnlockingTypeSkinHose", Member(path, "UnlockingTypeSkinHose"), Skins::IsValidTypeSkinHose,
             data.UnlockingTypeSkinHose);
        Float(object, "UnlockingPercent", Member(path, "UnlockingPercent"), 0.0f, 100.0f, data.UnlockingPercent);
    }

    void ReadMetaGameData(const Json& object, const std::string& path, SaveMetaGameData& data) {
        // The three games are read independently, and a missing one keeps its new record.
        if (const Json* garage = Object(object, "SaveMetaGarageData", Member(path, "SaveMetaGarageData"))) {
            ReadGarage(*garage, Member(path, "SaveMetaGarageData"), data.SaveMetaGarageData);
        }
        if (const Json* car = Object(object, "SaveMetaCarData", Member(path, "SaveMetaCarData"))) {
            ReadCar(*car, Member(path, "SaveMetaCarData"), data.SaveMetaCarData);
        }
        if (const Json* race = Object(object, "SaveMetaRaceData", Member(path, "SaveMetaRaceData"))) {
            const std::string at = Member(path, "SaveMetaRaceData");
            Counter(*race, "IdLastLevel", Member(at, "IdLastLevel"), data.SaveMetaRaceData.IdLastLevel);
            Counter(*race, "CountCompleteToNextRace", Member(at, "CountCompleteToNextRace"),
                    data.SaveMetaRaceData.CountCompleteToNextRace);
        }
    }

    void ReadGarage(const Json& object, const std::string& path, SaveMetaGarageData& data) {
        // The list's length is the current stage, so an element dropped for not being an object
        // also lowers the stage. The reader itself accepts each object: bad members are repaired
        // in place, and the unnamed last parameter shows that earlier stages are not consulted.
        RecordList(object, "SaveStageDataset", Member(path, "SaveStageDataset"), data.SaveStageDataset,
                   [this](const Json& element, const std::string& at, SaveStageData& stage, const auto&) {
                       Counter(element, "IndexStage", Member(at, "IndexStage"), stage.IndexStage);
                       Counter(element, "IndexModel", Member(at, "IndexModel"), stage.IndexModel);
                       // Drops model indexes that are negative or repeated. There is no upper
                       // check here, so the number of models has to be checked where the indexes
                       // are used.
                       IndexList(element, "UnlockModels", Member(at, "UnlockModels"), true, stage.UnlockModels);
                       return true;
                   });
        Counter(object, "CountCompleteToNextStageGarage", Member(path, "CountCompleteToNextStageGarage"),
                data.CountCompleteToNextStageGarage);
        Bool(object, "CompleteCarTutorStage", Member(path, "CompleteCarTutorStage"), data.CompleteCarTutorStage);
    }

    void ReadCar(const Json& object, const std::string& path, SaveMetaCarData& data) {
        // Type first, then the search for repeats, then the parts. With this order a repeated car
        // is dropped before its parts are read, so their faults add nothing to the issue count.
        RecordList(object, "CarDataset", Member(path, "CarDataset"), data.CarDataset,
                   [this](const Json& element, const std::string& at, SaveCarData& car,
                          const std::vector<SaveCarData>& earlier) {
                       std::int64_t type = 0;
                       const std::string typePath = Member(at, "TypeCar");
                       Got got = MemberInteger(element, "TypeCar", typePath, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(), type);
                       // A number that names no car drops the entry. A type that is missing or not
                       // a 32-bit integer leaves the default Car1 instead, and the entry goes on
                       // to the check for repeats.
                       if (got == Got::Value) {
                           if (!MetaCar::IsValidTypeCar(type)) {
                               Note(typePath, std::to_string(type) + " names no car; entry dropped");
                               return false;
                           }
                           car.TypeCar = static_cast<TypeCarEnum>(type);
                       }
                       // The first entry for a type wins, which keeps the list at one entry per
                       // car. Two entries that both lack TypeCar count as Car1 twice, so the
                       // second is dropped.
                       for (const SaveCarData& other : earlier) {
                           if (other.TypeCar == car.TypeCar) {
                               Note(at, "a second entry for car " + std::to_string(static_cast<int>(car.TypeCar)) +
                                            "; repeat dropped");
                               return false;
                           }
                       }
                       // Without usable upgrade data the car is still kept, with the base parts of
                       // a new SaveUpgradeCarData.
                       if (const Json* upgrades = Object(element, "UpgradeCarData", Member(at, "UpgradeCarData"))) {
                           ReadUpgrades(*upgrades, Member(at, "UpgradeCarData"), car.UpgradeCarData);
                       }
                       return true;
                   });
        Enum(object, "CurrentTypeCar", Member(path, "CurrentTypeCar"), MetaCar::IsValidTypeCar, data.CurrentTypeCar);
        // The list's length is the current category, so a repeat left in would count as one more
        // category opened.
        EnumList(object, "UnlockCategoryCar", Member(path, "UnlockCategoryCar"), MetaCar::IsValidTypeCategoryUpgradeCar,
                 true, data.UnlockCategoryCar);
        Counter(object, "CountCompleteToNextCategoryCar", Member(path, "CountCompleteToNextCategoryCar"),
                data.CountCompleteToNextCategoryCar);
        Bool(object, "CompleteCarTutorUnlockCategory", Member(path, "CompleteCarTutorUnlockCategory"),
             data.CompleteCarTutorUnlockCategory);
    }

    void ReadUpgrades(const Json& object, const std::string& path, SaveUpgradeCarData& data) {
        // One entry per category is kept, each giving the part fitted there. Either number may be
        // missing, in which case the default of a new CarUpgradeData stands in for it.
        RecordList(object, "CurrentTypeUpgradeDataset", Member(path, "CurrentTypeUpgradeDataset"),
                   data.CurrentTypeUpgradeDataset,
                   [this](const Json& element, const std::string& at, CarUpgradeData& fitted,
                          const std::vector<CarUpgradeData>& earlier) {
                       // Shared by both reads below. It is used only straight after a result of
                       // Value, so the category number cannot be mistaken for the part.
                       std::int64_t value = 0;
                       const std::string categoryPath = Member(at, "TypeCategoryUpgrade");
                       if (MemberInteger(element, "TypeCategoryUpgrade", categoryPath,
                                         std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), value) == Got::Value) {
                           if (!MetaCar::IsValidTypeCategoryUpgradeCar(value)) {
                               Note(categoryPath, std::to_string(value) + " names no category; entry dropped");
                               return false;
                           }
                           fitted.TypeCategoryUpgrade = static_cast<TypeCategoryUpgradeCarEnum>(value);
                       }
                       const std::string upgradePath = Member(at, "TypeUpgrade");
                       if (MemberInteger(element, "TypeUpgrade", upgradePath, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), value) == Got::Value) {
                           // An unknown part drops the whole entry, even if its category was
                           // valid. The category then stays open for a later entry.
                           if (!MetaCar::IsValidTypeUpgradeCar(value)) {
                               Note(upgradePath, std::to_string(value) + " names no part; entry dropped");
                               return false;
                           }
                           fitted.TypeUpgrade = static_cast<TypeUpgradeCarEnum>(value);
                       }
                       // Compares categories and not parts: of two different parts for one
                       // category, the one listed first stays fitted. Run after both numbers are
                       // checked, so an invalid entry is reported as such and not as a repeat.
                       for (const CarUpgradeData& other : earlier) {
                           if (other.TypeCategoryUpgrade == fitted.TypeCategoryUpgrade) {
                               Note(at, "a second part for category " +
                                            std::to_string(static_cast<int>(fitted.TypeCategoryUpgrade)) +
                                            "; repeat dropped");
                               return false;
                           }
                       }
                       return true;
                   });
        // Read apart from the fitted parts above, with no comparison between the two lists.
        EnumList(object, "UnlockTypeUpgrades", Member(path, "UnlockTypeUpgrades"), MetaCar::IsValidTypeUpgradeCar, true,
                 data.UnlockTypeUpgrades);
    }

private:
    SaveReader& _owner;
};

// The source text opens each log line of this reader, ahead of the field's path.
SaveReader::SaveReader(std::string_view source) : _source(source) {}

GameData SaveReader::ReadGameData(const nlohmann::json& root, const std::vector<std::string>& duplicates) {
    // Holds a new player's values from the start, and these are what the readers leave in place
    // wherever the tree gives nothing usable.
    GameData data;
    // A root of another kind has no members to read, so the new player's record is returned as it
    // is, with nothing logged and the duplicates ignored.
    if (!root.is_object()) {
        return data;
    }
    Impl reader(*this);
    // Noted before the members are read, so repeated keys come first in the log and use up part of
    // the limit on listed issues. The parsed tree holds only one value per key, so the repeats
    // have to be passed in separately.
    for (const std::string& place : duplicates) {
        reader.Note(place, "given more than once; the last value is read");
    }
    reader.ReadGameData(root, data);
    // Must stay after the last read, because it reports the difference between the final count and
    // the limit.
    reader.TellUnlisted();
    return data;
}

} // namespace Common::BaseLogic::Data
