/*
 * Turns the skin catalogue's JSON into a SkinsHoseConfig and maps skin names to enum values and
 * back. Control runs from the default path through reading the file to parsing its text, where
 * both lists go through one shared template. The config under construction is also the record of
 * skins already taken, so entries are judged in reading order, with the shop list before the game
 * list. A failure at the top level gives an empty optional, while a failure inside an entry costs
 * only that entry.
 */
#include "skins/SkinsHoseConfig.h"

#include "engine/services/DataReader.h"
#include "engine/services/Paths.h"
#include "skins/SkinFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Common::BaseLogic::Skins {

namespace {

using Json = nlohmann::json;

// A name's position is its enum value, since both lookups below cast between index and enum.
// Reordering the names without the enum would give skins the wrong names.
constexpr std::array<std::string_view, SkinHoseCount> kSkinNames{"Skin1", "Skin2", "Skin3",  "Skin4",
                                                                 "Skin5", "Skin6", "Skin7",  "Skin8",
                                                                 "Skin9", "Skin10", "Skin11", "Skin12"};

using Reader = engine::DataReader;
using engine::Need;
using engine::NumberRange;

// The fields every entry has; false when the entry must be left out.
bool ReadEntry(Reader& r, const Json& entry, const std::string& path, SkinHoseInformationData& out) {
    if (!entry.is_object()) {
        r.error(path, "must be an object with \"skin\", \"model\", \"icon\" and \"iconLock\", not " + Reader::describe(entry));
        return false;
    }
    std::string skin;
    if (!r.text(entry, path, "skin", skin, Need::Required)) return false;
    auto type = ParseSkinName(skin);
    if (!type) {
        r.error(Reader::path(path, "skin"), "names no skin: '" + skin + "'; use Skin1 to Skin12");
        return false;
    }
    out._typeSkin = *type;
    // Each read stands before `&& ok`, so short-circuiting can't skip it: an entry lacking both
    // model and icon gets both fields checked in one pass.
    bool ok = r.text(entry, path, "model", out._skinHoseModelConfigAssetReference, Need::Required, true);
    ok = r.text(entry, path, "icon", out._iconCharacterSprite, Need::Required, true) && ok;
    ok = r.text(entry, path, "iconLock", out._iconLockCharacterSprite, Need::Required, true) && ok;
    // The result is ignored on purpose: a missing name doesn't cost the entry its place.
    r.text(entry, path, "name", out._nameKey, Need::Optional, true);
    return ok;
}

bool Listed(const SkinsHoseConfig& config, TypeSkinHoseEnum type) {
    auto same = [type](const SkinHoseInformationData& e) { return e.TypeSkin() == type; };
    return std::any_of(config._skinInformationShopDataset.begin(), config._skinInformationShopDataset.end(), same) ||
           std::any_of(config._skinInformationGameDataset.begin(), config._skinInformationGameDataset.end(), same);
}

// Reads one of the two lists, leaving out broken entries and skins already listed.
template <class Entry, class Extra>
void ReadList(Reader& r, const Json& root, const char* key, SkinsHoseConfig& config, std::vector<Entry>& out,
              Extra&& extra) {
    const Json* list = r.list(root, "", key, Need::Required, "of skin entries");
    // Without a usable list the target vector stays empty and parsing goes on with the rest.
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = Reader::index(key, i);
        Entry entry;
        if (!ReadEntry(r, (*list)[i], path, entry)) {
            r.warning(path, "entry left out");
            continue;
        }
        // `out` is one of the vectors inside `config`, so each push below is seen by this check.
        // With Skin7 in both lists, the shop entry stays and the game one is dropped.
        if (Listed(config, entry.TypeSkin())) {
            r.error(Reader::path(path, "skin"), std::string(SkinName(entry.TypeSkin())) + " is listed already; this entry is left out");
            continue;
        }
        // Must run before the push, which moves the entry away.
        extra((*list)[i], path, entry);
        out.push_back(std::move(entry));
    }
}

} // namespace

std::string_view SkinName(TypeSkinHoseEnum type) {
    const auto index = static_cast<std::size_t>(type);
    // The bounds check covers values outside the table: 12 gives "Unknown", 11 gives "Skin12".
    return index < kSkinNames.size() ? kSkinNames[index] : std::string_view("Unknown");
}

std::optional<TypeSkinHoseEnum> ParseSkinName(std::string_view name) {
    for (std::size_t i = 0; i < kSkinNames.size(); ++i) {
        // The match is exact and case-sensitive: "Skin10" gives index 9, "skin10" gives nothing.
        if (kSkinNames[i] == name) return static_cast<TypeSkinHoseEnum>(i);
    }
    return std::nullopt;
}

std::filesystem::path SkinsHoseConfig::DefaultPath() { return engine::Paths::assets_dir() / "skins" / "SkinsHoseConfig.json"; }

std::optional<SkinsHoseConfig> SkinsHoseConfig::Parse(std::string_view text, const std::string& file) {
    engine::DataIssues issues;
    Reader r(file, issues);
    const std::optional<Json> root = r.parse_object(text, "with \"shop\" and \"game\" lists; fix the file or restore it from the game's data");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"percentUnlock", "costUnlock", "shop", "game", "comment"});
    SkinsHoseConfig config;
    r.number(*root, "", "percentUnlock", config._percentUnlock, NumberRange::between(0.0, 100.0));
    r.whole(*root, "", "costUnlock", config._costUnlock, 0, 2147483647);
    ReadList(r, *root, "shop", config, config._skinInformationShopDataset,
             [&r](const Json& entry, const std::string& path, SkinHoseInformationShopData& out) {
                 // Neither result is checked, so a bad cost or flag doesn't drop the entry.
                 r.whole(entry, path, "cost", out._cost, 0, 2147483647);
                 r.flag(entry, path, "isAds", out._isAds);
             });
    ReadList(r, *root, "game", config, config._skinInformationGameDataset,
             [](const Json&, const std::string&, SkinHoseInformationGameData&) {});
    return config;
}

std::optional<SkinsHoseConfig> SkinsHoseConfig::Load(const std::filesystem::path& path) {
    auto text = ReadSkinFile(path, "the skin catalogue");
    return text ? Parse(*text, path.string()) : std::nullopt;
}

std::shared_ptr<const SkinsHoseConfig> SkinsHoseConfig::LoadDefault() {
    auto loaded = Load(DefaultPath());
    // The pointer is never null: the fallback has empty lists and the member defaults, 25 percent
    // and a price of 500. Each call reads the file anew.
    return std::make_shared<const SkinsHoseConfig>(loaded ? std::move(*loaded) : SkinsHoseConfig{});
}

} // namespace Common::BaseLogic::Skins
