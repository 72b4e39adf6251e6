// Benchmarks of the race track, as the race scene makes it when it starts:
//
//   BM_GenerateLongestTrack  the longest shipped level (most road pieces): start, road, pickups,
//                            finish, both scenery rows and the sky, in a headless engine; the
//                            track is torn down between iterations, outside the timing. It must
//                            stay well under one 16.7 ms frame.
//   BM_FirstPhysicsStep      the first trigger pass over that track, in which the scenery that
//                            touches the road clears itself away.
//   BM_LoadRaceContent       reading and checking the race's data files and building their meshes
//                            and templates (once a race scene, before generation).
//
// Counters: objects (scenery placed), pickups, metres (the scenery route). Runs from the build
// folder, where the assets are copied.

#include <benchmark/benchmark.h>

#include "core/utilities/Random.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"
#include "meta/race/LevelController.h"
#include "meta/race/RaceContent.h"

#include <filesystem>
#include <memory>

namespace Race = Common::BaseLogic::MetaRace::LevelSystem;

namespace {

const std::filesystem::path kAssets = "assets";

const Race::RaceContent& Content() {
    static const Race::RaceContent content = [] {
        engine::DataIssues issues;
        return Race::RaceContent::Load(kAssets, issues);
    }();
    return content;
}

// The index of the level with the most road pieces.
int LongestLevel() {
    const auto& levels = Content().Levels->LevelData();
    int longest = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].SizePlatform().y > levels[static_cast<std::size_t>(longest)].SizePlatform().y) {
            longest = static_cast<int>(i);
        }
    }
    return longest;
}

struct Track {
    engine::GameObject* root = nullptr;
    Race::LevelController* controller = nullptr;
};

Track Generate(int level, Utilities::Random& random) {
    Track track;
    track.root = engine::GameObject::create("Track");
    engine::GameObject* spawn = engine::GameObject::create("Spawn", track.root);
    track.controller = engine::GameObject::create("Controller", track.root)->add_component<Race::LevelController>();
    track.controller->_spawnLocationObjectsTransform = spawn;
    track.controller->_locations = Content().BuildLocations(track.root);
    track.controller->Init(Content().Levels, Content().Objects, level, &random);
    return track;
}

void Count(benchmark::State& state, const Track& track) {
    int pickups = 0;
    if (auto* road = track.controller->RoadPlatform()) {
        for (engine::Transform* child : road->transform().children()) {
            if (child->game_object().name().rfind("Money_", 0) == 0) ++pickups;
        }
    }
    state.counters["objects"] = static_cast<double>(track.controller->Scenery().size());
    state.counters["pickups"] = pickups;
    state.counters["metres"] = track.controller->SceneryLength();
}

// Destroys the track (scenery without a parent included) and lets the frame end.
void TearDown(engine::Engine& eng, const Track& track) {
    for (const auto& scenery : track.controller->Scenery()) {
        if (auto* s = scenery.get()) engine::destroy(&s->game_object());
    }
    engine::destroy(track.root);
    eng.tick(1.0f / 60.0f);
}

// Runs `iteration(engine, random, level)` for each iteration of `state` in a headless engine,
// with the longest level; skips when the content does not load.
template <class Iteration>
void RunOnLongestTrack(benchmark::State& state, Iteration iteration) {
    engine::Log::set_console(false);
    if (Content().Locations.empty()) {
        state.SkipWithError("the race content does not load");
        engine::Log::set_console(true);
        return;
    }
    engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
    Utilities::Random random(3);
    const int level = LongestLevel();
    for (auto _ : state) iteration(eng, random, level);
    engine::Log::set_console(true);
}

void BM_GenerateLongestTrack(benchmark::State& state) {
    RunOnLongestTrack(state, [&state](engine::Engine& eng, Utilities::Random& random, int level) {
        const Track track = Generate(level, random);
        benchmark::DoNotOptimize(track.controller);
        state.PauseTiming();
        Count(state, track);
        TearDown(eng, track);
        state.ResumeTiming();
    });
}
BENCHMARK(BM_GenerateLongestTrack)->Unit(benchmark::kMillisecond);

void BM_FirstPhysicsStep(benchmark::State& state) {
    RunOnLongestTrack(state, [&state](engine::Engine& eng, Utilities::Random& random, int level) {
        state.PauseTiming();
        const Track track = Generate(level, random);
        state.ResumeTiming();
        eng.physics().step();
        state.PauseTiming();
        state.counters["colliders"] = static_cast<double>(eng.physics().last_pass().colliders);
        TearDown(eng, track);
        state.ResumeTiming();
    });
}
BENCHMARK(BM_FirstPhysicsStep)->Unit(benchmark::kMillisecond);

void BM_LoadRaceContent(benchmark::State& state) {
    engine::Log::set_console(false);
    for (auto _ : state) {
        engine::DataIssues issues;
        auto content = Race::RaceContent::Load(kAssets, issues);
        benchmark::DoNotOptimize(content.Locations.data());
    }
    engine::Log::set_console(true);
}
BENCHMARK(BM_LoadRaceContent)->Unit(benchmark::kMillisecond);

} // namespace
