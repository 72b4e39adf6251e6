/*
 * Reads the list of vehicles from JSON and loads single vehicles from it on demand. Load fetches
 * the text and Parse checks it entry by entry, leaving out broken ones and failing only when the
 * document has the wrong shape or nothing usable remains. LoadVehicle then goes from type to entry
 * to file path, reads the description and hands it to VehicleBuilder. Vehicle files are not opened
 * while the catalogue is parsed, so a missing or broken one shows up only when that vehicle is
 * loaded.
 */
#include "game/vehicles/VehicleCatalogue.h"

#include "engine/services/Files.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/VehicleReader.h"

#include <nlohmann/json.hpp>

namespace Common::BaseLogic::Game::Content {

using LevelSystem::TypeLevelObjectEnum;

std::optional<VehicleCatalogue> VehicleCatalogue::Load(const std::filesystem::path& assetsDir, ContentIssues& issues) {
    const std::filesystem::path path = assetsDir / kFile;
    const engine::FileReadResult file = engine::Files::read_file(path.string(), 1024u * 1024u);
    if (!file.ok) {
        issues.error(path.string() + ": " + (file.not_found ? std::string("the vehicle catalogue does not exist")
                                                            : "cannot be read (" + file.error + ")"));
        return std::nullopt;
    }
    return Parse(file.contents, path.string(), assetsDir, issues);
}

std::optional<VehicleCatalogue> VehicleCatalogue::Parse(std::string_view text, const std::string& file,
                                                        const std::filesystem::path& assetsDir, ContentIssues& issues) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next check catches. That check also tests for the key before indexing, because operator[] on
    // a const JSON object requires the key to exist.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("vehicles") || !root["vehicles"].is_array()) {
        issues.error(file + ": must be a JSON object with a list \"vehicles\" of {\"type\", \"address\"} entries");
        return std::nullopt;
    }
    VehicleCatalogue catalogue;
    // Kept so that PathOf can resolve addresses long after parsing.
    catalogue._assetsDir = assetsDir;
    const nlohmann::json& list = root["vehicles"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = file + ": vehicles[" + std::to_string(i) + "]";
        const nlohmann::json& e = list[i];
        if (!e.is_object()) {
            issues.error(field + ": must be an object with \"type\" and \"address\"; the entry is left out");
            continue;
        }
        // A missing key and a value that is not a string both give an empty string, so an address
        // written as a number is reported as missing instead of throwing.
        auto text_of = [&](const char* key) -> std::string {
            const auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        VehicleCatalogueEntry entry;
        const std::string type = text_of("type");
        const auto parsed = ParseVehicleName(type);
        // Random is a value of the enum but stands for no particular vehicle, so it is refused
        // like an unknown name.
        if (!parsed || *parsed == TypeLevelObjectEnum::Random) {
            issues.error(field + ".type: unknown vehicle '" + type + "'; use one of " + KnownVehicleNames() +
                         "; the entry is left out");
            continue;
        }
        entry.TypeLevelObject = *parsed;
        // Only entries already kept count as duplicates. If a first Bus entry has no address and a
        // second one does, the first is dropped below and the second is accepted.
        if (catalogue.Find(entry.TypeLevelObject)) {
            issues.error(field + ".type: " + type + " is listed twice; the later entry is left out");
            continue;
        }
        entry.ObjectLevelConfigAssetReference = text_of("address");
        if (entry.ObjectLevelConfigAssetReference.empty()) {
            issues.error(field + ".address: is missing; give the vehicle file, e.g. \"vehicles/" + type +
                         ".json\"; the entry is left out");
            continue;
        }
        // The pictures may be absent; they are then left empty and nothing is reported.
        entry.UnlockImageSprite = text_of("unlockImageSprite");
        entry.LockImageSprite = text_of("lockImageSprite");
        catalogue._entries.push_back(std::move(entry));
    }
    // An empty list ends here too, so a catalogue that is returned holds at least one entry.
    if (catalogue._entries.empty()) {
        issues.error(file + ": no usable vehicle entry; the wash game needs at least one");
        return std::nullopt;
    }
    return catalogue;
}

std::vector<TypeLevelObjectEnum> VehicleCatalogue::Types() const {
    std::vector<TypeLevelObjectEnum> types;
    for (const VehicleCatalogueEntry& e : _entries) types.push_back(e.TypeLevelObject);
    return types;
}

const VehicleCatalogueEntry* VehicleCatalogue::Find(TypeLevelObjectEnum type) const {
    // A linear search is enough, as Parse lets each type in once. The returned pointer refers into
    // the catalogue's own list and is valid only as long as that list lives unchanged.
    for (const VehicleCatalogueEntry& e : _entries) {
        if (e.TypeLevelObject == type) return &e;
    }
    return nullptr;
}

std::filesystem::path VehicleCatalogue::PathOf(const VehicleCatalogueEntry& entry) const {
    // Joins the paths without checking that the file exists. An absolute address would replace the
    // assets folder, as std::filesystem does when joining.
    return _assetsDir / entry.ObjectLevelConfigAssetReference;
}

std::unique_ptr<VehicleModel> VehicleCatalogue::LoadVehicle(TypeLevelObjectEnum type, const VehicleBuildOptions& options,
                                                            ContentIssues& issues) const {
    const VehicleCatalogueEntry* entry = Find(type);
    if (!entry) {
        issues.error(std::string("vehicle catalogue: no entry for ") + std::string(VehicleName(type)) +
                     "; add it to " + kFile);
        return nullptr;
    }
    const std::string path = PathOf(*entry).string();
    const std::optional<VehicleDescription> description = VehicleReader::Load(path, issues);
    // The reader was given the same issues list, so no further message is added here.
    if (!description) return nullptr;
    // Compared before building, so a mismatched file costs no meshes or masks and a caller never
    // receives another vehicle than the one it asked for.
    if (description->type != type) {
        issues.error(path + ": vehicle: the file describes " + description->name + ", but the catalogue lists it for " +
                     std::string(VehicleName(type)) + "; fix the catalogue's address or the file's \"vehicle\"");
        return nullptr;
    }
    // This can still give null, when a surface or a step cannot be built; callers have to check
    // the result even for a listed type.
    return VehicleBuilder::Build(*description, options, issues);
}

} // namespace Common::BaseLogic::Game::Content
