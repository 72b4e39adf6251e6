#pragma once
// CarAssets: the addresses of the car meta game's content, registered with the addressable assets:
//
//   "CarConfig"                       the car catalogue (CarConfig), cars/CarConfig.json, with
//                                     every car's show and race model built; loading it also
//                                     checks it against the upgrade catalogue (CheckCarContent)
//   "UpgradeCarConfig"                the upgrade catalogue (UpgradeCarConfig), cars/UpgradeCarConfig.json
//   "CarIcon/<car>/<upgrade>"         an upgrade's small icon (CarIcon), 128 pixels
//   "CarIconBig/<car>/<upgrade>"      its large icon, 256 pixels
//   "CarCategoryIcon/<category>"      a category's tab icon, painted from the catalogue's first car
// for every car and upgrade name (an address whose car or part does not exist fails its load,
// with a log line). The files are read when an address is loaded, not here.
//
// Icons are painted on the CPU once a run and kept, and kept on disk too: the data folder's
// cache, named after a hash of the model file, the colour, the picture's kind and size and the
// painter's version, as the skin icons are; a cache file that does not read back whole is
// painted over.
//
//     MetaCar::RegisterCarAssets(engine.assets(), fitter);   // once, before the scenes are built
//     auto cars = co_await engine.assets().load_asset_async<MetaCar::CarConfig>("CarConfig");

#include "engine/services/DataReader.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarIcons.h"
#include "meta/car/UpgradeCarConfig.h"

#include <filesystem>

namespace engine {
class Addressables;
}

namespace Common::BaseLogic::MetaCar {

// Registers the addresses above for the cars folder (the running game's assets/cars when
// empty); the fitter goes onto every race model the car catalogue builds.
void RegisterCarAssets(engine::Addressables& assets, RaceCarFitter fitter = {}, std::filesystem::path folder = {});
void UnregisterCarAssets(engine::Addressables& assets);

// Reports (as errors) every car the upgrade catalogue offers parts for but the car catalogue
// lacks, and every bumper, wheel set or spoiler on offer that the car's model has no part for;
// (as warnings) model parts that are never offered.
void CheckCarContent(const CarConfig& cars, const UpgradeCarConfig& upgrades, const std::string& upgradesFile,
                     engine::DataIssues& issues);

} // namespace Common::BaseLogic::MetaCar
