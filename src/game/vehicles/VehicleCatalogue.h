#pragma once
// VehicleCatalogue: the wash game's list of vehicles (the game's ObjectsLevelConfig), read from
// assets/levels/VehicleCatalogue.json, and the loading of a vehicle by its type.
//
//   {"vehicles": [
//     {"type": "Bus", "address": "vehicles/Bus.json",
//      "unlockImageSprite": "...", "lockImageSprite": "..."},   (both optional)
//     ...]}
//
// Addresses are relative to the assets folder. A broken entry (unknown type, a type listed twice,
// no address) is reported with the file and field and left out; the rest of the catalogue is
// kept. Loading a vehicle reads its file, checks it and builds it; a vehicle that fails is
// reported and gives no model, the game goes on without it.
//
// Usage, for the level controller's catalogue entry of the current level:
//   ContentIssues issues;
//   auto catalogue = VehicleCatalogue::Load(engine::Paths::assets_dir(), issues);
//   std::unique_ptr<VehicleModel> vehicle = catalogue->LoadVehicle(type, {}, issues);
//   vehicle->Steps[i] ... (see VehicleModel.h)

#include "core/types/LevelTypes.h"
#include "game/vehicles/ContentIssues.h"
#include "game/vehicles/VehicleBuilder.h"
#include "game/vehicles/VehicleModel.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Common::BaseLogic::Game::Content {

// One vehicle of the catalogue (the game's ObjectsLevelConfigData).
struct VehicleCatalogueEntry {
    LevelSystem::TypeLevelObjectEnum TypeLevelObject = LevelSystem::TypeLevelObjectEnum::Random;
    std::string ObjectLevelConfigAssetReference;  // address of the vehicle file, e.g. "vehicles/Bus.json"
    std::string UnlockImageSprite;                // picture of the vehicle (optional)
    std::string LockImageSprite;                  // picture of the locked vehicle (optional)
};

class VehicleCatalogue {
public:
    static constexpr const char* kFile = "levels/VehicleCatalogue.json";

    // Reads <assetsDir>/levels/VehicleCatalogue.json. None when the file is missing or unreadable
    // or holds no usable entry.
    [[nodiscard]] static std::optional<VehicleCatalogue> Load(const std::filesystem::path& assetsDir,
                                                              ContentIssues& issues);
    // The same from JSON text; `file` names it in messages, addresses resolve under `assetsDir`.
    [[nodiscard]] static std::optional<VehicleCatalogue> Parse(std::string_view text, const std::string& file,
                                                               const std::filesystem::path& assetsDir,
                                                               ContentIssues& issues);

    [[nodiscard]] const std::vector<VehicleCatalogueEntry>& Entries() const { return _entries; }
    // The vehicle types in catalogue order (what the level choice draws from).
    [[nodiscard]] std::vector<LevelSystem::TypeLevelObjectEnum> Types() const;
    [[nodiscard]] const VehicleCatalogueEntry* Find(LevelSystem::TypeLevelObjectEnum type) const;
    [[nodiscard]] std::filesystem::path PathOf(const VehicleCatalogueEntry& entry) const;

    // Reads, checks and builds the vehicle of `type`. Null, with the reasons in `issues`, when the
    // type has no entry, its file is broken, or its file describes another vehicle.
    [[nodiscard]] std::unique_ptr<VehicleModel> LoadVehicle(LevelSystem::TypeLevelObjectEnum type,
                                                            const VehicleBuildOptions& options,
                                                            ContentIssues& issues) const;

private:
    std::filesystem::path _assetsDir;
    std::vector<VehicleCatalogueEntry> _entries;
};

} // namespace Common::BaseLogic::Game::Content
