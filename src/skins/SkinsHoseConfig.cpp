#include "skins/SkinsHoseConfig.h"

#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "skins/SkinFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Common::BaseLogic::Skins {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, SkinHoseCount> kSkinNames{"Skin1", "Skin2", "Skin3",  "Skin4",
                                                                 "Skin5", "Skin6", "Skin7",  "Skin8",
                                                                 "Skin9", "Skin10", "Skin11", "Skin12"};

// Reads the fields of a catalogue file, logging each problem with the file and the field.
class CatalogueReader {
public:
    explicit CatalogueReader(const std::string& file) : _file(file) {}

    void Problem(const std::string& field, const std::string& what) const {
        engine::Log::warning(_file + ": " + field + " " + what);
    }

    // A string field; false (and logged when present but not a string, or missing and required).
    bool String(const Json& object, const std::string& path, const char* key, std::string& out, bool required) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Problem(path + "." + key, "is missing");
            return false;
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            Problem(path + "." + key, "must be a non-empty text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    template <class T>
    void Number(const Json& object, const std::string& path, const char* key, T& out, double low, double high) const {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low || it->get<double>() > high) {
            Problem(path + "." + key, "must be a number from " + std::to_string(low) + " to " + std::to_string(high) +
                                          "; the default " + std::to_string(out) + " stays");
            return;
        }
        out = static_cast<T>(it->get<double>());
    }

    // The fields every entry has; false when the entry must be left out.
    bool Entry(const Json& entry, const std::string& path, SkinHoseInformationData& out) const {
        if (!entry.is_object()) {
            Problem(path, "must be an object with \"skin\", \"model\", \"icon\" and \"iconLock\"");
            return false;
        }
        std::string skin;
        if (!String(entry, path, "skin", skin, true)) return false;
        auto type = ParseSkinName(skin);
        if (!type) {
            Problem(path + ".skin", "names no skin: \"" + skin + "\"; use Skin1 to Skin12");
            return false;
        }
        out._typeSkin = *type;
        bool ok = String(entry, path, "model", out._skinHoseModelConfigAssetReference, true);
        ok = String(entry, path, "icon", out._iconCharacterSprite, true) && ok;
        ok = String(entry, path, "iconLock", out._iconLockCharacterSprite, true) && ok;
        String(entry, path, "name", out._nameKey, false);
        return ok;
    }

private:
    const std::string& _file;
};

bool Listed(const SkinsHoseConfig& config, TypeSkinHoseEnum type) {
    auto same = [type](const SkinHoseInformationData& e) { return e.TypeSkin() == type; };
    return std::any_of(config._skinInformationShopDataset.begin(), config._skinInformationShopDataset.end(), same) ||
           std::any_of(config._skinInformationGameDataset.begin(), config._skinInformationGameDataset.end(), same);
}

// Reads one of the two lists, leaving out broken entries and skins already listed.
template <class Entry, class Extra>
void ReadList(const CatalogueReader& reader, const Json& root, const char* key, SkinsHoseConfig& config,
              std::vector<Entry>& out, Extra&& extra) {
    auto it = root.find(key);
    if (it == root.end()) {
        reader.Problem(key, "is missing; the list stays empty");
        return;
    }
    if (!it->is_array()) {
        reader.Problem(key, "must be a list of skin entries");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        Entry entry;
        if (!reader.Entry((*it)[i], path, entry)) continue;
        if (Listed(config, entry.TypeSkin())) {
            reader.Problem(path + ".skin", std::string(SkinName(entry.TypeSkin())) + " is listed already; this entry is left out");
            continue;
        }
        extra((*it)[i], path, entry);
        out.push_back(std::move(entry));
    }
}

} // namespace

std::string_view SkinName(TypeSkinHoseEnum type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kSkinNames.size() ? kSkinNames[index] : std::string_view("Unknown");
}

std::optional<TypeSkinHoseEnum> ParseSkinName(std::string_view name) {
    for (std::size_t i = 0; i < kSkinNames.size(); ++i) {
        if (kSkinNames[i] == name) return static_cast<TypeSkinHoseEnum>(i);
    }
    return std::nullopt;
}

std::filesystem::path SkinsHoseConfig::DefaultPath() { return engine::Paths::assets_dir() / "skins" / "SkinsHoseConfig.json"; }

std::optional<SkinsHoseConfig> SkinsHoseConfig::Parse(std::string_view text, const std::string& file) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::error(file + ": is not a JSON object; fix the file or restore it from the game's data");
        return std::nullopt;
    }
    CatalogueReader reader(file);
    SkinsHoseConfig config;
    reader.Number(root, "", "percentUnlock", config._percentUnlock, 0.0, 100.0);
    reader.Number(root, "", "costUnlock", config._costUnlock, 0.0, 2147483647.0);
    ReadList(reader, root, "shop", config, config._skinInformationShopDataset,
             [&reader](const Json& entry, const std::string& path, SkinHoseInformationShopData& out) {
                 reader.Number(entry, path, "cost", out._cost, 0.0, 2147483647.0);
                 if (auto ads = entry.find("isAds"); ads != entry.end()) {
                     if (ads->is_boolean()) out._isAds = ads->get<bool>();
                     else reader.Problem(path + ".isAds", "must be true or false");
                 }
             });
    ReadList(reader, root, "game", config, config._skinInformationGameDataset,
             [](const Json&, const std::string&, SkinHoseInformationGameData&) {});
    return config;
}

std::optional<SkinsHoseConfig> SkinsHoseConfig::Load(const std::filesystem::path& path) {
    auto text = ReadSkinFile(path, "the skin catalogue");
    return text ? Parse(*text, path.string()) : std::nullopt;
}

std::shared_ptr<const SkinsHoseConfig> SkinsHoseConfig::LoadDefault() {
    auto loaded = Load(DefaultPath());
    return std::make_shared<const SkinsHoseConfig>(loaded ? std::move(*loaded) : SkinsHoseConfig{});
}

} // namespace Common::BaseLogic::Skins
