// Start-up cost of the game's sounds: parsing the recipes file and synthesising every clip in it,
// which the game does once at boot, then (for the audible backend) converting every clip to the
// device's format. Goal: all of it together well under 300 ms.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/backend/sdl/MixerSoundService.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/sound/SoundLibrary.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The recipes copied next to the benchmark binary by the build.
const std::string& recipes_text() {
    static const std::string text = [] {
        engine::Paths::set_executable(nullptr);
        std::ifstream in(engine::Paths::assets_dir() / "sounds" / "recipes.json", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

// The whole start-up path: parse, synthesise, hand every clip to a service.
void BM_SoundStartUp(benchmark::State& state) {
    engine::Log::set_console(false);
    int clips = 0;
    for (auto _ : state) {
        engine::HeadlessSoundService service;
        clips = engine::SoundLibrary::load_text(recipes_text(), "recipes.json", service);
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = clips;
    if (clips == 0) {
        state.SkipWithError("no clips loaded: is assets/sounds/recipes.json next to the binary?");
    }
}
BENCHMARK(BM_SoundStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the SDL_mixer backend on SDL's dummy driver: adds opening the device and the
// conversion of every clip to the device's format.
void BM_SoundStartUpMixer(benchmark::State& state) {
    engine::Log::set_console(false);
    engine::MixerSoundService::Settings settings;
    settings.driver = "dummy";
    int clips = 0;
    for (auto _ : state) {
        engine::MixerSoundService service(settings);
        if (!service.has_output()) {
            state.SkipWithError("the dummy audio device did not open");
            break;
        }
        clips = engine::SoundLibrary::load_text(recipes_text(), "recipes.json", service);
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = clips;
}
BENCHMARK(BM_SoundStartUpMixer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening and closing the dummy device alone, to tell it apart from the clips' cost above.
void BM_SoundDeviceOpenClose(benchmark::State& state) {
    engine::Log::set_console(false);
    engine::MixerSoundService::Settings settings;
    settings.driver = "dummy";
    for (auto _ : state) {
        engine::MixerSoundService service(settings);
        benchmark::DoNotOptimize(service.has_output());
    }
}
BENCHMARK(BM_SoundDeviceOpenClose)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoundRecipeParse(benchmark::State& state) {
    for (auto _ : state) {
        auto recipes = engine::SoundRecipeParser::parse(recipes_text(), "recipes.json");
        benchmark::DoNotOptimize(recipes.data());
    }
}
BENCHMARK(BM_SoundRecipeParse)->Unit(benchmark::kMillisecond);

// One clip at a time, to see which recipe costs what.
void BM_SoundSynthClip(benchmark::State& state, std::string name) {
    auto recipes = engine::SoundRecipeParser::parse(recipes_text(), "recipes.json");
    const engine::SoundRecipe* recipe = nullptr;
    for (const auto& r : recipes) {
        if (r.name == name) recipe = &r;
    }
    if (recipe == nullptr) {
        state.SkipWithError("clip not in the recipes");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        engine::SoundClip clip = engine::SoundSynth::render(*recipe);
        seconds = clip.duration_seconds();
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.counters["clip_seconds"] = seconds;
}
BENCHMARK_CAPTURE(BM_SoundSynthClip, music_menu, std::string("music_menu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundSynthClip, music_game, std::string("music_game"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundSynthClip, spray_loop, std::string("spray_loop"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundSynthClip, engine_loop, std::string("engine_loop"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundSynthClip, win, std::string("win"))->Unit(benchmark::kMillisecond);

} // namespace
