#pragma once
// GarageAssets: the garage's content as the scene uses it.
//
// GarageContent is what a garage visit needs: the stage catalogue (StageInforationConfig, with
// every model's template), the car catalogue its car stage takes the cars from, and the upgrade
// catalogue that dresses the car. LoadGarageContent reads the three from an assets folder once a
// run and keeps them (the models' meshes are made once); everything wrong is logged with the file
// and the field, and a catalogue that cannot be read at all gives an empty one, so a garage with
// broken content still opens (without those stages) and never throws.
//
// The icons: "GarageIcon/<stage>/<model>" (Skins::SkinIcon, kIconSize pixels) for every model
// that can show, painted from the model on the CPU by the skins' icon painter (a car: the car in
// its paint, as the car game shows it; otherwise the whole model from the garage's front, to the
// left and above) once a run and kept, and kept on disk too: the data folder's cache, named after
// the model files' texts, the address, the size and the painter's version. A stage's icon is the
// icon of its first model that can show.
//
//     auto content = MetaGarage::LoadGarageContent();                 // the running game's assets
//     MetaGarage::RegisterGarageIcons(engine.assets(), *content->stages);

#include "meta/car/CarConfig.h"
#include "meta/car/UpgradeCarConfig.h"
#include "meta/garage/StageInforationConfig.h"
#include "skins/SkinIcon.h"

#include <filesystem>
#include <memory>

namespace engine {
class Addressables;
}

namespace Common::BaseLogic::MetaGarage {

inline constexpr int kIconSize = 192;

struct GarageContent {
    std::shared_ptr<const StageInforationConfig> stages;
    std::shared_ptr<const MetaCar::CarConfig> cars;
    std::shared_ptr<const MetaCar::UpgradeCarConfig> upgrades;
};

// The content under `assets` (the running game's assets folder when empty), read once a run.
[[nodiscard]] std::shared_ptr<const GarageContent> LoadGarageContent(std::filesystem::path assets = {});

// Registers the icon addresses of the catalogue's models (again: the new ones replace the old).
void RegisterGarageIcons(engine::Addressables& assets, const StageInforationConfig& stages);
void UnregisterGarageIcons(engine::Addressables& assets, const StageInforationConfig& stages);

// A model's icon as painted (no cache); an empty picture for a missing entry.
[[nodiscard]] Skins::SkinIconPainter::Picture PaintStageModelIcon(const StageModelData& model, int size = kIconSize);

} // namespace Common::BaseLogic::MetaGarage
