// Benchmarks of loading the wash game's vehicles: reading and checking a vehicle file, then
// building it (part meshes, one atlas and one baked paintable surface per surface, the starting
// dirt, the grime look and the draw parts), as the level controller does when a level starts.
//
// Index
//   [SECTION] Per vehicle   BM_LoadVehicle/<Name>: one vehicle, file to model, as the game loads it
//   [SECTION] Parts         reading alone; building without drawing data (what the checks use)
//   [SECTION] All           BM_LoadAllVehicles: the eighteen in a row
//
// Counters: surfaces, texels (covered mask texels over all surfaces), triangles (drawn).
// Runs from the build folder, where the assets are copied.

#include <benchmark/benchmark.h>

#include "engine/services/Log.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/vehicles/VehicleReader.h"

#include <filesystem>
#include <string>

namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;

namespace {

const std::filesystem::path kAssets = "assets";

const Content::VehicleCatalogue& Catalogue() {
    static const std::optional<Content::VehicleCatalogue> catalogue = [] {
        Content::ContentIssues issues;
        return Content::VehicleCatalogue::Load(kAssets, issues);
    }();
    return *catalogue;
}

void Count(benchmark::State& state, const Content::VehicleModel& v) {
    std::size_t texels = 0, triangles = 0;
    for (const Content::VehicleSurface& s : v.Surfaces) texels += s.Paint->counted_texels();
    for (const Content::VehicleDrawPart& p : v.DrawParts) triangles += p.Mesh ? p.Mesh->triangle_count() : 0;
    state.counters["surfaces"] = static_cast<double>(v.Surfaces.size());
    state.counters["texels"] = static_cast<double>(texels);
    state.counters["triangles"] = static_cast<double>(triangles);
}

// [SECTION] Per vehicle

void BM_LoadVehicle(benchmark::State& state, TypeLevelObjectEnum type) {
    engine::Log::set_console(false);
    for (auto _ : state) {
        Content::ContentIssues issues;
        auto v = Catalogue().LoadVehicle(type, {}, issues);
        if (!v) {
            state.SkipWithError("the vehicle does not load");
            break;
        }
        benchmark::DoNotOptimize(v.get());
        state.PauseTiming();
        Count(state, *v);
        v.reset();
        state.ResumeTiming();
    }
}

// [SECTION] Parts

void BM_ReadVehicle(benchmark::State& state, TypeLevelObjectEnum type) {
    const std::string path = Catalogue().PathOf(*Catalogue().Find(type)).string();
    for (auto _ : state) {
        Content::ContentIssues issues;
        auto d = Content::VehicleReader::Load(path, issues);
        benchmark::DoNotOptimize(d);
    }
}

void BM_BuildHeadless(benchmark::State& state, TypeLevelObjectEnum type) {
    Content::ContentIssues issues;
    const auto d = Content::VehicleReader::Load(Catalogue().PathOf(*Catalogue().Find(type)).string(), issues);
    Content::VehicleBuildOptions options;
    options.drawing = false;
    for (auto _ : state) {
        auto v = Content::VehicleBuilder::Build(*d, options, issues);
        benchmark::DoNotOptimize(v.get());
    }
}

// [SECTION] All

void BM_LoadAllVehicles(benchmark::State& state) {
    engine::Log::set_console(false);
    for (auto _ : state) {
        for (TypeLevelObjectEnum type : Content::AllVehicles()) {
            Content::ContentIssues issues;
            auto v = Catalogue().LoadVehicle(type, {}, issues);
            benchmark::DoNotOptimize(v.get());
        }
    }
    state.counters["vehicles"] = static_cast<double>(Content::AllVehicles().size());
}
BENCHMARK(BM_LoadAllVehicles)->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    for (TypeLevelObjectEnum type : Content::AllVehicles()) {
        const std::string name(Content::VehicleName(type));
        benchmark::RegisterBenchmark(("BM_LoadVehicle/" + name).c_str(), BM_LoadVehicle, type)->Unit(benchmark::kMillisecond);
    }
    for (TypeLevelObjectEnum type : {TypeLevelObjectEnum::Taxi, TypeLevelObjectEnum::Bus}) {
        const std::string name(Content::VehicleName(type));
        benchmark::RegisterBenchmark(("BM_ReadVehicle/" + name).c_str(), BM_ReadVehicle, type)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BuildHeadless/" + name).c_str(), BM_BuildHeadless, type)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
