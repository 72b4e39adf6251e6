// Benchmarks of the player's car, as the garage, the car scene and the race make it: reading the
// car catalogue with its three model files and building the show and race templates, spawning a
// dressed show model, and painting an upgrade's icon (what a first start pays for each icon that
// is not in the cache yet).
//
// Index
//   [SECTION] Catalogue   BM_LoadCarCatalogue: CarConfig.json and the model files to templates
//   [SECTION] Spawn       BM_SpawnDressedCar: a show model copied, dressed with five upgrades, gone
//   [SECTION] Icons       BM_PaintCarIcon/<kind>: one icon painted on the CPU, 128 or 256 pixels
//
// Counters: renderers and triangles (of one show model). Runs from the build folder, where the
// assets are copied.

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/object/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarIcons.h"
#include "meta/car/CarModel.h"
#include "meta/car/UpgradeCarConfig.h"

#include <filesystem>
#include <memory>

namespace MetaCar = Common::BaseLogic::MetaCar;
using MetaCar::TypeCarEnum;
using MetaCar::TypeCategoryUpgradeCarEnum;
using MetaCar::TypeUpgradeCarEnum;

namespace {

const std::filesystem::path kCars = std::filesystem::path("assets") / "cars";

const MetaCar::CarConfig& Cars() {
    static const MetaCar::CarConfig cars = [] {
        engine::DataIssues issues;
        auto loaded = MetaCar::CarConfig::Load(kCars / "CarConfig.json", issues);
        return loaded ? std::move(*loaded) : MetaCar::CarConfig{};
    }();
    return cars;
}

// [SECTION] Catalogue

void BM_LoadCarCatalogue(benchmark::State& state) {
    engine::Log::set_console(false);
    for (auto _ : state) {
        engine::DataIssues issues;
        auto cars = MetaCar::CarConfig::Load(kCars / "CarConfig.json", issues);
        if (!cars || cars->CarInformationDataset().size() != 3) {
            state.SkipWithError("the car catalogue does not load");
            break;
        }
        benchmark::DoNotOptimize(cars->CarInformationDataset().data());
    }
}
BENCHMARK(BM_LoadCarCatalogue)->Unit(benchmark::kMillisecond);

// [SECTION] Spawn

void BM_SpawnDressedCar(benchmark::State& state) {
    engine::Log::set_console(false);
    engine::Engine engine{std::make_unique<engine::HeadlessSoundService>()};
    engine::DataIssues issues;
    auto upgrades = std::make_shared<const MetaCar::UpgradeCarConfig>(
        MetaCar::UpgradeCarConfig::Load(kCars / "UpgradeCarConfig.json", issues).value_or(MetaCar::UpgradeCarConfig{}));
    const auto* entry = Cars().Find(TypeCarEnum::Car1);
    if (!entry) {
        state.SkipWithError("Car1 is not in the catalogue");
        return;
    }
    const std::vector<Common::BaseLogic::MetaCar::CarUpgradeData> look = {
        {TypeCategoryUpgradeCarEnum::Color, TypeUpgradeCarEnum::Color2}, {TypeCategoryUpgradeCarEnum::FrontBumper, TypeUpgradeCarEnum::FrontBumper4},
        {TypeCategoryUpgradeCarEnum::RearBumper, TypeUpgradeCarEnum::RearBumper4}, {TypeCategoryUpgradeCarEnum::Wheel, TypeUpgradeCarEnum::Wheel3},
        {TypeCategoryUpgradeCarEnum::Spoiler, TypeUpgradeCarEnum::Spoiler4}};
    std::size_t renderers = 0, triangles = 0;
    for (auto _ : state) {
        engine::GameObject* root = entry->Model()->instantiate();
        auto* model = root->get_component<MetaCar::CarModel>();
        model->Init(TypeCarEnum::Car1, [upgrades](TypeCarEnum car, TypeUpgradeCarEnum u) { return upgrades->BodyColor(car, u); });
        model->SetUpgrade(look);
        state.PauseTiming();
        if (renderers == 0) {
            for (auto* r : root->get_components_in_children<engine::render::MeshRenderer>(true)) {
                ++renderers;
                triangles += r->mesh ? r->mesh->triangle_count() : 0;
            }
        }
        state.ResumeTiming();
        engine::destroy(root);
        engine.tick(1.0f / 60.0f);
    }
    state.counters["renderers"] = static_cast<double>(renderers);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_SpawnDressedCar)->Unit(benchmark::kMicrosecond);

// [SECTION] Icons

void BM_PaintCarIcon(benchmark::State& state, TypeUpgradeCarEnum upgrade, int size) {
    const auto* entry = Cars().Find(TypeCarEnum::Car2);
    if (!entry) {
        state.SkipWithError("Car2 is not in the catalogue");
        return;
    }
    for (auto _ : state) {
        auto picture = MetaCar::PaintUpgradeIcon(*entry->Description(), upgrade, entry->Description()->paint, size);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}
BENCHMARK_CAPTURE(BM_PaintCarIcon, colour_small, TypeUpgradeCarEnum::Color3, MetaCar::kIconSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintCarIcon, colour_big, TypeUpgradeCarEnum::Color3, MetaCar::kBigIconSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintCarIcon, wheel_small, TypeUpgradeCarEnum::Wheel4, MetaCar::kIconSize)->Unit(benchmark::kMillisecond);

} // namespace
