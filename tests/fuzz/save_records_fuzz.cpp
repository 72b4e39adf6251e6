// Fuzz target of the save reader's rules. Random bytes seldom make a JSON text with the members
// of a save nested in the right places, so here the bytes steer a generator that writes such a
// text: each member of GameData, at every depth and in every list element, is left out or
// written with a value of the right kind (near the edges of its range, a name of no enumeration
// value, a repeat in an "each at most once" list) or of a wrong kind. While it writes, the
// generator works out what the reader must make of the text by the reader's documented rules
// (see SaveReader.h): the record and the number of issues. The text is then read, checked with
// the checks every read must pass (SaveLoaderChecks.h, which also plays a level on the record
// read), and compared with that expectation.
// With CARWASH_FUZZ_SHOW set in the environment, every text written is printed.
//
// Index
//   [SECTION] Values
//   [SECTION] The expected reading of a value
//   [SECTION] The records
//   [SECTION] Entry point

#include "SaveLoaderChecks.h"

#include "persistence/Base64.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace save_fuzz;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;
using Common::BaseLogic::Game::LevelSystem::TypeVisualEnum;
using Common::BaseLogic::MetaCar::CarUpgradeData;
using Common::BaseLogic::MetaCar::TypeCarEnum;
using Common::BaseLogic::MetaCar::TypeCategoryUpgradeCarEnum;
using Common::BaseLogic::MetaCar::TypeUpgradeCarEnum;
using Common::BaseLogic::Skins::TypeSkinHoseEnum;

// Wide enough for every integer text the generator writes, 64-bit limits and one past them.
using Wide = __int128;

constexpr Wide Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr Wide Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr Wide Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr Wide Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr Wide UInt64Max = std::numeric_limits<std::uint64_t>::max();

// [SECTION] Values

std::string WideText(Wide value) {
    if (value == 0) {
        return "0";
    }
    const bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        const int digit = static_cast<int>(value % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
        value /= 10;
    }
    return negative ? "-" + digits : digits;
}

// One value as written, and what a JSON reader makes of it.
struct Value {
    enum class Kind { Null, Bool, String, Array, Object, Integer, Fraction };
    Kind kind = Kind::Null;
    std::string text;
    bool boolean = false; // Bool
    Wide integer = 0;     // Integer: within the 64-bit signed or unsigned range
    double number = 0.0;  // Fraction: the value held, a float's exact value, or beyond the float range

    [[nodiscard]] bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Fraction; }
};

// A number text as the JSON reader holds it: an integer while it fits 64 bits, otherwise (and
// for every text with a fraction or an exponent) the float nearest the text, or the double
// nearest it when no float is near.
Value Number(const std::string& text) {
    Value value;
    value.text = text;
    if (text.find_first_of(".eE") == std::string::npos) {
        Wide magnitude = 0;
        bool fits = true;
        for (char c : text) {
            if (c == '-') {
                continue;
            }
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > UInt64Max + 1) {
                fits = false;
                break;
            }
        }
        const Wide integer = text[0] == '-' ? -magnitude : magnitude;
        if (fits && integer >= Int64Min && integer <= UInt64Max) {
            value.kind = Value::Kind::Integer;
            value.integer = integer;
            return value;
        }
    }
    value.kind = Value::Kind::Fraction;
    float single = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), single);
    if (error == std::errc() && end == text.data() + text.size()) {
        value.number = single;
    } else {
        value.number = std::strtod(text.c_str(), nullptr);
    }
    return value;
}

Value Literal(Value::Kind kind, std::string text) {
    Value value;
    value.kind = kind;
    value.text = std::move(text);
    value.boolean = value.text == "true";
    return value;
}

class Values {
public:
    explicit Values(FuzzedDataProvider& in) : _in(in) {}

    // Whether the next member is written at all; when the bytes run out, nothing more is.
    bool Present() { return _in.ConsumeIntegralInRange(0, 7) != 0; }
    // Never once the bytes have run out.
    bool OneIn(int n) { return _in.ConsumeIntegralInRange(1, n) == n; }
    int Count(int most) { return _in.ConsumeIntegralInRange(0, most); }
    bool Flip() { return _in.ConsumeBool(); }

    // Anything but a number.
    Value NotANumber() {
        switch (_in.ConsumeIntegralInRange(0, 6)) {
        case 0: return Literal(Value::Kind::Null, "null");
        case 1: return Literal(Value::Kind::Bool, "true");
        case 2: return Literal(Value::Kind::Bool, "false");
        case 3: return Literal(Value::Kind::String, "\"1\"");
        case 4: return Literal(Value::Kind::Array, "[]");
        case 5: return Literal(Value::Kind::Array, "[1,{}]");
        default: return Literal(Value::Kind::Object, "{\"IndexStage\":1}");
        }
    }

    Value Integer() {
        static const Wide Edges[] = {
            0,        1,        -1,           2147483646,   Int32Max,  Int32Max + 1, Int32Min, Int32Min - 1,
            Int64Max, Int64Min, Int64Max + 1, Int64Min - 1, UInt64Max, UInt64Max + 1,
            SaveReader::MaxCounter, SaveReader::MaxCounter + 1,
        };
        static const Wide Parts[] = {49, 50, 51, 55, 56, 100, 101, 105, 106, 150, 151, 155, 156, 200, 201, 205, 206};
        switch (_in.ConsumeIntegralInRange(0, 5)) {
        case 0: return Number(WideText(Edges[_in.ConsumeIntegralInRange<std::size_t>(0, std::size(Edges) - 1)]));
        case 1: return Number(WideText(Parts[_in.ConsumeIntegralInRange<std::size_t>(0, std::size(Parts) - 1)]));
        case 2: return Number(WideText(_in.ConsumeIntegral<std::int64_t>()));
        default: return Number(WideText(_in.ConsumeIntegralInRange(-2, 20)));
        }
    }

    Value Fraction() {
        static const char* const Texts[] = {
            "0.0",          "-0.0",         "1e-45", "0.1",   "0.5",    "0.99999994", "1.0",  "1.0000001",
            "33.333332",    "99.99999",     "100.0", "100.00001", "-1.5", "1E2",      "2.5e1", "16777217.0",
            "3.4028235e38", "3.4028236e38", "1e39",  "-1e39", "1e-50",  "-1e-50",
        };
        float f = 0.0f;
        switch (_in.ConsumeIntegralInRange(0, 2)) {
        case 0: return Number(Texts[_in.ConsumeIntegralInRange<std::size_t>(0, std::size(Texts) - 1)]);
        case 1: f = _in.ConsumeFloatingPoint<float>(); break;
        default: f = _in.ConsumeFloatingPointInRange(-10.0f, 110.0f); break; // around the ranges of the fields
        }
        if (!std::isfinite(f)) {
            return Number("1e39");
        }
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, f);
        (void)error; // 64 characters hold every float
        std::string text(buffer, end);
        if (text.find_first_of(".e") == std::string::npos) {
            text += ".0";
        }
        return Number(text);
    }

    // A value for an integer or enumeration member: mostly an integer.
    Value ForInteger() {
        switch (_in.ConsumeIntegralInRange(0, 9)) {
        case 0: return NotANumber();
        case 1: return Fraction();
        default: return Integer();
        }
    }

    Value ForFloat() {
        switch (_in.ConsumeIntegralInRange(0, 9)) {
        case 0: return NotANumber();
        case 1:
        case 2: return Integer();
        default: return Fraction();
        }
    }

    Value ForBool() {
        if (OneIn(6)) {
            return Flip() ? Integer() : NotANumber();
        }
        return Literal(Value::Kind::Bool, Flip() ? "true" : "false");
    }

    // A value of any kind but avoid, in place of an object or an array.
    Value Wrong(Value::Kind avoid) {
        Value value = Flip() ? NotANumber() : ForInteger();
        return value.kind == avoid ? Literal(Value::Kind::Null, "null") : value;
    }

    // A value of any kind.
    Value Any() { return Flip() ? NotANumber() : ForInteger(); }

private:
    FuzzedDataProvider& _in;
};

// The members of one JSON object, in the order written.
class ObjectText {
public:
    void Add(std::string_view key, const std::string& value) {
        if (!_members.empty()) {
            _members += ',';
        }
        _members += '"';
        _members += key;
        _members += "\":";
        _members += value;
    }
    [[nodiscard]] std::string Text() const { return "{" + _members + "}"; }

private:
    std::string _members;
};

// [SECTION] The expected reading of a value

// What the reader must make of values, by its rules; counts the issues it must log.
class Expect {
public:
    int issues = 0;

    // A JSON integer within [low, high], or nothing (and one issue).
    bool Integer(const Value& value, Wide low, Wide high, Wide& out) {
        if (value.kind != Value::Kind::Integer || value.integer < low || value.integer > high) {
            ++issues;
            return false;
        }
        out = value.integer;
        return true;
    }

    void Bool(const Value& value, bool& out) {
        if (value.kind != Value::Kind::Bool) {
            ++issues;
            return;
        }
        out = value.boolean;
    }

    void Counter(const Value& value, int& out) {
        Wide read = 0;
        if (Integer(value, Int32Min, Int32Max, read)) {
            out = static_cast<int>(read);
        }
        if (out < 0) {
            ++issues;
            out = 0;
        } else if (out > SaveReader::MaxCounter) {
            ++issues;
            out = SaveReader::MaxCounter;
        }
    }

    void Money(const Value& value, std::int64_t& out) {
        Wide read = 0;
        if (!Integer(value, Int64Min, Int64Max, read)) {
            return;
        }
        if (read < 0 || read > SaveReader::MaxMoney) {
            ++issues;
            read = read < 0 ? 0 : SaveReader::MaxMoney;
        }
        out = static_cast<std::int64_t>(read);
    }

    void Float(const Value& value, float low, float high, float& out) {
        float read = 0.0f;
        if (value.kind == Value::Kind::Integer) {
            read = value.integer >= 0 ? static_cast<float>(static_cast<std::uint64_t>(value.integer))
                                      : static_cast<float>(static_cast<std::int64_t>(value.integer));
        } else if (value.kind == Value::Kind::Fraction && std::fabs(value.number) <= static_cast<double>(FLT_MAX)) {
            read = static_cast<float>(value.number);
        } else {
            ++issues; // not a number, or beyond the float range
            return;
        }
        if (!(read >= low)) {
            ++issues;
            read = low;
        } else if (read > high) {
            ++issues;
            read = high;
        }
        out = read;
    }

    template <class E>
    void Enum(const Value& value, bool (*valid)(std::int64_t), E& out) {
        Wide read = 0;
        if (!Integer(value, Int32Min, Int32Max, read)) {
            return;
        }
        if (!valid(static_cast<std::int64_t>(read))) {
            ++issues;
            return;
        }
        out = static_cast<E>(read);
    }

    // One entry of a list of enumeration values; false when it is dropped.
    template <class E>
    bool Entry(const Value& value, bool (*valid)(std::int64_t), std::set<std::int64_t>& seen, E& out) {
        Wide read = 0;
        if (!Integer(value, Int32Min, Int32Max, read)) {
            return false;
        }
        const auto v = static_cast<std::int64_t>(read);
        if (!valid(v) || !seen.insert(v).second) {
            ++issues;
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
};

// [SECTION] The records

// Writes the members of the records and works out their expected reading as it goes.
class Writer {
public:
    Writer(Values& values, Expect& expect) : _values(values), _expect(expect) {}

    // An object with none of the members (or only foreign ones) is a new record.
    std::string Game(GameData& data) {
        ObjectText out;
        if (_values.OneIn(4)) {
            // Never read: any value will do.
            out.Add("Version", _values.OneIn(2) ? "\"0.9\"" : _values.ForInteger().text);
        }
        FloatMember(out, "SoundValue", 0.0f, 1.0f, data.SoundValue);
        FloatMember(out, "MusicValue", 0.0f, 1.0f, data.MusicValue);
        BoolMember(out, "Vibration", data.Vibration);
        ObjectMember(out, "PlayerData", [&](ObjectText& o) { Player(o, data.PlayerData); });
        EnumMember(out, "TypeLanguage", IsValidTypeLanguage, data.TypeLanguage);
        Extra(out);
        return out.Text();
    }

private:
    // A member the format does not name, which the reader skips.
    void Extra(ObjectText& out) {
        if (_values.OneIn(12)) {
            out.Add("Extra", _values.Any().text);
        }
    }

    bool BoolMember(ObjectText& out, std::string_view key, bool& field) {
        if (!_values.Present()) {
            return false;
        }
        const Value value = _values.ForBool();
        out.Add(key, value.text);
        _expect.Bool(value, field);
        return true;
    }

    bool FloatMember(ObjectText& out, std::string_view key, float low, float high, float& field) {
        if (!_values.Present()) {
            return false;
        }
        const Value value = _values.ForFloat();
        out.Add(key, value.text);
        _expect.Float(value, low, high, field);
        return true;
    }

    void CounterMember(ObjectText& out, std::string_view key, int& field) {
        if (_values.Present()) {
            const Value value = _values.ForInteger();
            out.Add(key, value.text);
            _expect.Counter(value, field);
        }
    }

    void MoneyMember(ObjectText& out, std::string_view key, std::int64_t& field) {
        if (_values.Present()) {
            const Value value = _values.ForInteger();
            out.Add(key, value.text);
            _expect.Money(value, field);
        }
    }

    template <class E>
    bool EnumMember(ObjectText& out, std::string_view key, bool (*valid)(std::int64_t), E& field) {
        if (!_values.Present()) {
            return false;
        }
        const Value value = _values.ForInteger();
        out.Add(key, value.text);
        _expect.Enum(value, valid, field);
        return true;
    }

    // A member that should be an object: written as one (filled by fill) or, now and then, as
    // a value of another kind, which leaves the record as it is.
    template <class Fill>
    bool ObjectMember(ObjectText& out, std::string_view key, Fill fill) {
        if (!_values.Present()) {
            return false;
        }
        if (_values.OneIn(10)) {
            out.Add(key, _values.Wrong(Value::Kind::Object).text);
            ++_expect.issues;
            return true;
        }
        ObjectText inner;
        fill(inner);
        Extra(inner);
        out.Add(key, inner.Text());
        return true;
    }

    // A member that should be an array: written as one (true) or, now and then, as something
    // else, which leaves the list as it is. element writes one entry and returns its text.
    template <class Element>
    bool ArrayMember(ObjectText& out, std::string_view key, Element element) {
        if (!_values.Present()) {
            return false;
        }
        if (_values.OneIn(10)) {
            out.Add(key, _values.Wrong(Value::Kind::Array).text);
            ++_expect.issues;
            return false;
        }
        std::string text = "[";
        const int count = _values.Count(7);
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                text += ',';
            }
            text += element();
        }
        out.Add(key, text + "]");
        return true;
    }

    // A list of enumeration values; entries are often repeats of earlier ones.
    template <class E>
    void EnumListMember(ObjectText& out, std::string_view key, bool (*valid)(std::int64_t), std::vector<E>& field) {
        std::vector<E> list;
        std::set<std::int64_t> seen;
        std::vector<Value> written;
        const bool array = ArrayMember(out, key, [&] {
            Value value = !written.empty() && _values.OneIn(3)
                              ? written[_values.Count(static_cast<int>(written.size()) - 1)]
                              : _values.ForInteger();
            written.push_back(value);
            E entry{};
            if (_expect.Entry(value, valid, seen, entry)) {
                list.push_back(entry);
            }
            return value.text;
        });
        if (array) {
            field = std::move(list); // a present array replaces the list wholly, also when empty
        }
    }

    // A list of records. element writes one object and fills the record; it returns false when
    // the reader must drop the entry.
    template <class T, class Element>
    void RecordListMember(ObjectText& out, std::string_view key, std::vector<T>& field, Element element) {
        std::vector<T> list;
        const bool array = ArrayMember(out, key, [&]() -> std::string {
            if (_values.OneIn(8)) {
                ++_expect.issues; // not an object: dropped
                return _values.Wrong(Value::Kind::Object).text;
            }
            T record;
            ObjectText inner;
            if (element(inner, record, list)) {
                list.push_back(std::move(record));
            }
            return inner.Text();
        });
        if (array) {
            field = std::move(list);
        }
    }

    void Level(ObjectText& out, LevelData& data) {
        EnumMember(out, "_typeVisual", IsValidTypeVisual, data._typeVisual);
        EnumMember(out, "_typeLevelObject", IsValidTypeLevelObject, data._typeLevelObject);
        FloatMember(out, "_percentComplete", 0.0f, 100.0f, data._percentComplete);
        MoneyMember(out, "_rewardLevelFail", data._rewardLevelFail);
        MoneyMember(out, "_rewardLevel", data._rewardLevel);
    }

    void Player(ObjectText& out, PlayerData& data) {
        BoolMember(out, "AdsDisabled", data.AdsDisabled);
        ObjectMember(out, "MoneyData", [&](ObjectText& o) { MoneyMember(o, "Money", data.MoneyData.Money); });
        ObjectMember(out, "LevelData", [&](ObjectText& o) {
            CounterMember(o, "IdLastLevel", data.LevelData.IdLastLevel);
            CounterMember(o, "IdOverLevel", data.LevelData.IdOverLevel);
            ObjectMember(o, "CurrentLevelData", [&](ObjectText& l) { Level(l, data.LevelData.CurrentLevelData); });
            ObjectMember(o, "NextLevelData", [&](ObjectText& l) { Level(l, data.LevelData.NextLevelData); });
        });
        ObjectMember(out, "ObjectData", [&](ObjectText& o) {
            EnumListMember(o, "UnlockObjectList", IsValidTypeLevelObject, data.ObjectData.UnlockObjectList);
        });
        ObjectMember(out, "SkinHoseData", [&](ObjectText& o) {
            SaveSkinHoseData& skins = data.SkinHoseData;
            EnumMember(o, "CurrentTypeSkinHose", IsValidTypeSkinHose, skins.CurrentTypeSkinHose);
            EnumListMember(o, "UnlockTypeSkinHoseList", IsValidTypeSkinHose, skins.UnlockTypeSkinHoseList);
            EnumMember(o, "UnlockingTypeSkinHose", IsValidTypeSkinHose, skins.UnlockingTypeSkinHose);
            FloatMember(o, "UnlockingPercent", 0.0f, 100.0f, skins.UnlockingPercent);
        });
        ObjectMember(out, "MetaGameData", [&](ObjectText& o) { Meta(o, data.MetaGameData); });
    }

    void Meta(ObjectText& out, SaveMetaGameData& data) {
        ObjectMember(out, "SaveMetaGarageData", [&](ObjectText& o) {
            SaveMetaGarageData& garage = data.SaveMetaGarageData;
            RecordListMember(o, "SaveStageDataset", garage.SaveStageDataset,
                             [&](ObjectText& e, SaveStageData& stage, const std::vector<SaveStageData>&) {
                                 CounterMember(e, "IndexStage", stage.IndexStage);
                                 CounterMember(e, "IndexModel", stage.IndexModel);
                                 EnumListMember(
                                     e, "UnlockModels", [](std::int64_t v) { return v >= 0; }, stage.UnlockModels);
                                 Extra(e);
                                 return true;
                             });
            CounterMember(o, "CountCompleteToNextStageGarage", garage.CountCompleteToNextStageGarage);
            BoolMember(o, "CompleteCarTutorStage", garage.CompleteCarTutorStage);
        });
        ObjectMember(out, "SaveMetaCarData", [&](ObjectText& o) { Car(o, data.SaveMetaCarData); });
        ObjectMember(out, "SaveMetaRaceData", [&](ObjectText& o) {
            CounterMember(o, "IdLastLevel", data.SaveMetaRaceData.IdLastLevel);
            CounterMember(o, "CountCompleteToNextRace", data.SaveMetaRaceData.CountCompleteToNextRace);
        });
    }

    // The issues of members written inside fill, set apart: the reader stops reading an entry
    // once it drops it, so those issues count only if the entry is kept that far.
    template <class Fill>
    int Apart(Fill fill) {
        const int before = _expect.issues;
        fill();
        const int apart = _expect.issues - before;
        _expect.issues = before;
        return apart;
    }

    void Car(ObjectText& out, SaveMetaCarData& data) {
        RecordListMember(out, "CarDataset", data.CarDataset,
                         [&](ObjectText& e, SaveCarData& car, const std::vector<SaveCarData>& earlier) {
                             // The type is read first; an entry of no car, or of a car listed
                             // already, is dropped before its parts are read.
                             bool named = true;
                             if (_values.Present()) {
                                 const Value value = _values.ForInteger();
                                 e.Add("TypeCar", value.text);
                                 Wide type = 0;
                                 if (_expect.Integer(value, Int32Min, Int32Max, type)) {
                                     if (IsValidTypeCar(static_cast<std::int64_t>(type))) {
                                         car.TypeCar = static_cast<TypeCarEnum>(type);
                                     } else {
                                         ++_expect.issues;
                                         named = false;
                                     }
                                 }
                             }
                             SaveUpgradeCarData parts;
                             const int partIssues = Apart([&] {
                                 ObjectMember(e, "UpgradeCarData", [&](ObjectText& u) { Upgrades(u, parts); });
                             });
                             if (!named) {
                                 return false;
                             }
                             for (const SaveCarData& other : earlier) {
                                 if (other.TypeCar == car.TypeCar) {
                                     ++_expect.issues;
                                     return false;
                                 }
                             }
                             _expect.issues += partIssues;
                             car.UpgradeCarData = parts;
                             return true;
                         });
        EnumMember(out, "CurrentTypeCar", IsValidTypeCar, data.CurrentTypeCar);
        EnumListMember(out, "UnlockCategoryCar", IsValidTypeCategoryUpgradeCar, data.UnlockCategoryCar);
        CounterMember(out, "CountCompleteToNextCategoryCar", data.CountCompleteToNextCategoryCar);
        BoolMember(out, "CompleteCarTutorUnlockCategory", data.CompleteCarTutorUnlockCategory);
    }

    // Reads one part member the way the reader does: false when the entry is dropped for it.
    template <class E>
    bool Part(ObjectText& out, std::string_view key, bool (*valid)(std::int64_t), int& issues, E& field) {
        if (!_values.Present()) {
            return true;
        }
        const Value value = _values.ForInteger();
        out.Add(key, value.text);
        Expect part;
        Wide read = 0;
        if (part.Integer(value, Int32Min, Int32Max, read)) {
            if (!valid(static_cast<std::int64_t>(read))) {
                issues += 1;
                return false;
            }
            field = static_cast<E>(read);
        }
        issues += part.issues;
        return true;
    }

    void Upgrades(ObjectText& out, SaveUpgradeCarData& data) {
        RecordListMember(out, "CurrentTypeUpgradeDataset", data.CurrentTypeUpgradeDataset,
                         [&](ObjectText& e, CarUpgradeData& fitted, const std::vector<CarUpgradeData>& earlier) {
                             // The category is read first and the part only when the category
                             // names one; a second part for a category is dropped.
                             int categoryIssues = 0;
                             int partIssues = 0;
                             const bool category = Part(e, "TypeCategoryUpgrade", IsValidTypeCategoryUpgradeCar,
                                                        categoryIssues, fitted.TypeCategoryUpgrade);
                             const bool part =
                                 Part(e, "TypeUpgrade", IsValidTypeUpgradeCar, partIssues, fitted.TypeUpgrade);
                             _expect.issues += categoryIssues;
                             if (!category) {
                                 return false;
                             }
                             _expect.issues += partIssues;
                             if (!part) {
                                 return false;
                             }
                             for (const CarUpgradeData& other : earlier) {
                                 if (other.TypeCategoryUpgrade == fitted.TypeCategoryUpgrade) {
                                     ++_expect.issues;
                                     return false;
                                 }
                             }
                             return true;
                         });
        EnumListMember(out, "UnlockTypeUpgrades", IsValidTypeUpgradeCar, data.UnlockTypeUpgrades);
    }

    Values& _values;
    Expect& _expect;
};

} // namespace

// [SECTION] Entry point

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::set_console(false); // the lines still reach the captures, just not the terminal
        return true;
    }();
    (void)quiet;

    FuzzedDataProvider in(data, size);
    Values values(in);
    Expect expect;
    GameData expected;
    const std::string text = Writer(values, expect).Game(expected);
    static const bool show = std::getenv("CARWASH_FUZZ_SHOW") != nullptr;
    if (show) {
        std::fprintf(stderr, "%s\n", text.c_str()); // to see what the generator writes
    }

    const Read read = Logged([&] { return SaveSerializer::FromJson(text, "fuzz.json"); });
    CheckRead(read, "fuzz.json", text);

    const SaveDecodeResult& result = read.result;
    if (!result.ok || !(result.data == expected) || result.issues != expect.issues) {
        std::string log;
        for (const std::string& line : read.warnings) {
            log += "\n  " + line;
        }
        Fail("the reader did not follow its rules: " + std::to_string(result.issues) + " issues where " +
                 std::to_string(expect.issues) + " were expected (" + result.reason + ")\nread:     " +
                 SaveSerializer::ToJson(result.data) + "\nexpected: " + SaveSerializer::ToJson(expected) +
                 "\nwarnings:" + log,
             text);
    }

    const std::string file = Base64::Encode(text);
    const Read asFile = Logged([&] { return SaveSerializer::Decode(file, "fuzz.json"); });
    CheckSameRead(result, asFile.result, text);
    return 0;
}
