/*
 * Turns the catalogue's JSON text into typed lists and answers lookups on them. Load reads the
 * text and hands it to Parse, which reads the categories first and then the cars; each car goes
 * through ReadList once per category, and ReadList through ReadEntry once per entry. Problems go
 * to the shared DataReader and reading carries on with what is usable, so a returned catalogue may
 * be partial. The lookups give pointers into the catalogue's own lists, valid only while those
 * lists stay unchanged.
 */
#include "meta/car/UpgradeCarConfig.h"

#include "engine/services/Paths.h"
#include "meta/car/CarDataFields.h"
#include "meta/car/CarNames.h"

#include <algorithm>

namespace Common::BaseLogic::MetaCar {

namespace {

using engine::DataReader;
using engine::Need;
using Json = nlohmann::json;

// The largest balance the wallet keeps; read as an int, which holds it.
constexpr int kMaxCost = 2147483646;

// Gives the differently typed lists one common form, as base-class pointers. The loop must bind by
// reference: the address of a copy would dangle as soon as the loop moved on.
template <class List>
std::vector<const UpgradeCarData*> Pointers(const List& list) {
    std::vector<const UpgradeCarData*> out;
    for (const auto& entry : list) out.push_back(&entry);
    return out;
}

// The fields every entry has; false (reported) when the entry cannot be used.
bool ReadEntry(DataReader& r, const Json& v, const std::string& field, TypeCarEnum car,
               TypeCategoryUpgradeCarEnum category, const std::vector<TypeUpgradeCarEnum>& earlier, UpgradeCarData& out) {
    const std::string example = "{\"upgrade\": \"" + UpgradeName(BaseUpgrade(category)) + "\", \"cost\": 100}";
    if (!v.is_object()) {
        r.error(field, "must be an object like " + example);
        return false;
    }
    // Only a colour list knows the "color" field, so the same field on a wheel or spoiler entry is
    // reported as unknown.
    const bool color = category == TypeCategoryUpgradeCarEnum::Color;
    if (color) r.unknown_keys(v, field, {"upgrade", "cost", "isAds", "icon", "iconBig", "color"});
    else r.unknown_keys(v, field, {"upgrade", "cost", "isAds", "icon", "iconBig"});
    const auto upgrade = ReadUpgrade(r, v, field, category);
    if (!upgrade) return false;
    const std::string name = UpgradeName(*upgrade);
    // The earlier list holds only entries that were kept, so the upgrade named twice here already
    // has a usable entry in this list.
    if (std::find(earlier.begin(), earlier.end(), *upgrade) != earlier.end()) {
        r.error(DataReader::path(field, "upgrade"), name + " is offered twice for " + std::string(CarName(car)) +
                                                       "; the first entry is kept");
        return false;
    }
    // Errors are counted from here, so one raised by a field below rejects the entire entry.
    // Without this, a cost reported as bad could leave 0 behind, and IsFree would take the part as
    // free.
    const std::size_t before = r.error_count();
    out._typeCategoryUpgradeCar = category;
    out._typeUpgradeCar = *upgrade;
    int cost = 0;
    r.whole(v, field, "cost", cost, -kMaxCost, kMaxCost);
    out._costUpgrade = cost;
    r.flag(v, field, "isAds", out._isAds);
    // The default addresses go in before the optional fields are read, so an entry without "icon"
    // keeps its default. For Color1 of Car1 that is "CarIcon/Car1/Color1", and
    // "CarIconBig/Car1/Color1" for the large one.
    out._modelSprite = CarIconAddress(car, *upgrade, false);
    out._modelBigSprite = CarIconAddress(car, *upgrade, true);
    r.text(v, field, "icon", out._modelSprite);
    r.text(v, field, "iconBig", out._modelBigSprite);
    return r.error_count() == before;
}

// Appends the usable entries of one list to out in file order, skipping broken ones. A missing
// list leaves out empty, and the car itself is still kept.
template <class Entry>
void ReadList(DataReader& r, const Json& car, const std::string& path, const char* key, TypeCarEnum type,
              TypeCategoryUpgradeCarEnum category, std::vector<Entry>& out) {
    const Json* list = r.list(car, path, key, Need::Required);
    if (!list) return;
    std::vector<TypeUpgradeCarEnum> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = DataReader::index(DataReader::path(path, key), i);
        Entry entry;
        if (!ReadEntry(r, (*list)[i], field, type, category, seen, entry)) continue;
        // Decided at compile time, because the other entry types have no _bodyColor and the call
        // would not compile for them. A colour entry without a readable colour is dropped.
        if constexpr (std::is_same_v<Entry, ColorUpgradeCarData>) {
            if (!r.color((*list)[i], field, "color", entry._bodyColor, engine::ColorForm::Rgb, Need::Required)) continue;
        }
        // Noted only once the entry has passed every check, so a broken entry does not block a
        // later good one. If the first Color1 has a bad colour and the second is valid, the second
        // is kept.
        seen.push_back(entry.TypeUpgradeCar());
        out.push_back(std::move(entry));
    }
}

// Stops at the first wrong entry instead of skipping it, because skipping would shift the later
// categories away from their places. Entries read before that point stay in out.
void ReadCategories(DataReader& r, const Json& root, std::vector<CategoryUpgradeCarData>& out) {
    const Json* list = r.list(root, "", "categories", Need::Required,
                              "[{\"category\": \"Color\", \"icon\": \"CarCategoryIcon/Color\"}, ...]");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        const std::string field = DataReader::index("categories", i);
        if (!v.is_object()) {
            r.error(field, "must be an object like {\"category\": \"Wheel\", \"icon\": \"CarCategoryIcon/Wheel\"}; the list is cut here");
            return;
        }
        r.unknown_keys(v, field, {"category", "icon", "name"});
        std::string name;
        r.text(v, field, "category", name, Need::Required);
        const auto category = ParseCategoryName(name);
        // Comparing the value with the index catches unknown names, wrong order and repeats in one
        // test. With Color at place 0, a second Color at index 1 has value 0, not 1, so the list
        // ends after one category.
        if (!category || static_cast<std::size_t>(*category) != i) {
            // A category's place is its value: whatever follows a wrong entry would open wrongly.
            const std::string expected = i < kAllCategories.size() ? std::string(CategoryName(kAllCategories[i])) : "nothing";
            r.error(DataReader::path(field, "category"),
                    (name.empty() ? std::string("no category") : "'" + name + "'") + " stands where " + expected +
                        " belongs; the categories open in the order " + KnownCategoryNames() +
                        ", so the list is cut here");
            return;
        }
        CategoryUpgradeCarData data;
        data.typeCategoryUpgradeCar = *category;
        data._upgradeSprite = std::string(kCategoryIconPrefix) + name;
        r.text(v, field, "icon", data._upgradeSprite);
        r.text(v, field, "name", data._nameKey);
        out.push_back(std::move(data));
    }
}

// Unlike the categories, cars are looked up by their enum value and not by position, so a broken
// or repeated car is skipped and the rest are still read.
void ReadCars(DataReader& r, const Json& root, std::vector<UpgradeCarInformationData>& out) {
    const Json* list = r.list(root, "", "cars", Need::Required, "[{\"car\": \"Car1\", \"colors\": [...], ...}]");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        const std::string field = DataReader::index("cars", i);
        if (!v.is_object()) {
            r.error(field, "must be an object like {\"car\": \"Car1\", \"colors\": [...], \"wheels\": [...]}");
            continue;
        }
        r.unknown_keys(v, field, {"car", "colors", "frontBumpers", "rearBumpers", "wheels", "spoilers"});
        const auto car = ReadCar(r, v, field);
        if (!car) continue;
        const std::string name(CarName(*car));
        if (std::any_of(out.begin(), out.end(), [&](const UpgradeCarInformationData& c) { return c.TypeCar() == *car; })) {
            r.error(DataReader::path(field, "car"), name + " is given twice; the first entry is kept");
            continue;
        }
        UpgradeCarInformationData data;
        data._typeCar = *car;
        ReadList(r, v, field, "colors", *car, TypeCategoryUpgradeCarEnum::Color, data._colorUpgradeDataset);
        ReadList(r, v, field, "frontBumpers", *car, TypeCategoryUpgradeCarEnum::FrontBumper, data._frontBumperUpgradeDataset);
        ReadList(r, v, field, "rearBumpers", *car, TypeCategoryUpgradeCarEnum::RearBumper, data._rearBumperUpgradeDataset);
        ReadList(r, v, field, "wheels", *car, TypeCategoryUpgradeCarEnum::Wheel, data._wheelUpgradeDataset);
        ReadList(r, v, field, "spoilers", *car, TypeCategoryUpgradeCarEnum::Spoiler, data._spoilerUpgradeDataset);
        // Looks at the entries that were kept, so a ColorBase dropped for a bad colour counts as
        // missing too. The problem is reported, but the car stays in the catalogue.
        if (!data.FindColor(TypeUpgradeCarEnum::ColorBase)) {
            r.error(DataReader::path(field, "colors"), "has no ColorBase, the colour of a new " + name +
                                                          "; its body keeps the model's own colour until one is bought");
        }
        out.push_back(std::move(data));
    }
}

} // namespace

// Builds a new vector on each call, but its pointers lead to the entries stored in this object. A
// category needs its case here, or Find will not see its entries.
std::vector<const UpgradeCarData*> UpgradeCarInformationData::Entries(TypeCategoryUpgradeCarEnum category) const {
    switch (category) {
    case TypeCategoryUpgradeCarEnum::Color: return Pointers(_colorUpgradeDataset);
    case TypeCategoryUpgradeCarEnum::FrontBumper: return Pointers(_frontBumperUpgradeDataset);
    case TypeCategoryUpgradeCarEnum::RearBumper: return Pointers(_rearBumperUpgradeDataset);
    case TypeCategoryUpgradeCarEnum::Wheel: return Pointers(_wheelUpgradeDataset);
    case TypeCategoryUpgradeCarEnum::Spoiler: return Pointers(_spoilerUpgradeDataset);
    default: return {};
    }
}

const UpgradeCarData* UpgradeCarInformationData::Find(TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) const {
    // The vector from Entries is temporary and lives until the loop ends. Returning the entry is
    // still valid, since it points into the dataset and not into that vector.
    for (const UpgradeCarData* entry : Entries(category)) {
        if (entry->TypeUpgradeCar() == upgrade) return entry;
    }
    return nullptr;
}

// Searches the colour list directly instead of through Find, so the result keeps its own type and
// BodyColor can be read without a cast.
const ColorUpgradeCarData* UpgradeCarInformationData::FindColor(TypeUpgradeCarEnum upgrade) const {
    for (const ColorUpgradeCarData& entry : _colorUpgradeDataset) {
        if (entry.TypeUpgradeCar() == upgrade) return &entry;
    }
    return nullptr;
}

const UpgradeCarInformationData* UpgradeCarConfig::Find(TypeCarEnum car) const {
    for (const UpgradeCarInformationData& entry : _upgradeCarInformationDataset) {
        if (entry.TypeCar() == car) return &entry;
    }
    return nullptr;
}

// An unknown car and a colour missing from that car's list both end as an empty result; the two
// cannot be told apart here.
std::optional<glm::vec4> UpgradeCarConfig::BodyColor(TypeCarEnum car, TypeUpgradeCarEnum upgrade) const {
    const UpgradeCarInformationData* entry = Find(car);
    const ColorUpgradeCarData* color = entry ? entry->FindColor(upgrade) : nullptr;
    return color ? std::optional<glm::vec4>(color->BodyColor()) : std::nullopt;
}

std::filesystem::path UpgradeCarConfig::DefaultPath() { return engine::Paths::assets_dir() / "cars" / "UpgradeCarConfig.json"; }

std::optional<UpgradeCarConfig> UpgradeCarConfig::Parse(std::string_view text, const std::string& file,
                                                        engine::DataIssues& issues) {
    DataReader r(file, issues);
    auto root = r.parse_object(text, "like {\"categories\": [...], \"cars\": [...]}");
    // The one case without a catalogue. Problems found further down are left in issues while the
    // config is still returned, so a caller that needs a faultless file must look at issues as
    // well.
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"categories", "cars", "comment"});
    UpgradeCarConfig config;
    ReadCategories(r, *root, config._categoryUpgradeCarDataset);
    ReadCars(r, *root, config._upgradeCarInformationDataset);
    return config;
}

std::optional<UpgradeCarConfig> UpgradeCarConfig::Load(const std::filesystem::path& path, engine::DataIssues& issues) {
    // An empty result means either that no text was read or that Parse rejected it. The path
    // doubles as the file name in the messages.
    const auto text = ReadCarFile(path, "the car upgrade catalogue", issues);
    return text ? Parse(*text, path.string(), issues) : std::nullopt;
}

// The result is never null: a failed load gives a catalogue with empty lists, in which each Find
// returns null. The issues stay local, so the caller cannot inspect them.
std::shared_ptr<const UpgradeCarConfig> UpgradeCarConfig::LoadDefault() {
    engine::DataIssues issues;
    auto loaded = Load(DefaultPath(), issues);
    return std::make_shared<const UpgradeCarConfig>(loaded ? std::move(*loaded) : UpgradeCarConfig{});
}

// ReadEntry takes its defaults from here, so the painted icons must be registered under this same
// pattern of prefix, car name, slash and upgrade name.
std::string CarIconAddress(TypeCarEnum car, TypeUpgradeCarEnum upgrade, bool big) {
    return std::string(big ? kCarIconBigPrefix : kCarIconPrefix) + std::string(CarName(car)) + "/" + UpgradeName(upgrade);
}

} // namespace Common::BaseLogic::MetaCar
