#include "engine/services/sound/SoundLibrary.h"

#include "engine/services/Log.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Sound-seconds a recipe makes, layers times length: how long its render takes, roughly.
double rough_seconds(const SoundRecipe& recipe) {
    double length = recipe.duration_seconds;
    for (const auto& layer : recipe.layers) {
        length = std::max(length, layer.end_seconds);
    }
    return length * static_cast<double>(recipe.layers.size());
}

} // namespace

int SoundLibrary::load_file(const std::filesystem::path& recipes_file, SoundService& service) {
    std::ifstream in(recipes_file, std::ios::binary);
    if (!in) {
        Log::error(recipes_file.string() + ": cannot be read; the game runs without sound clips.");
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load_text(text.str(), recipes_file.string(), service);
}

int SoundLibrary::load_text(std::string_view json_text, std::string_view file_label, SoundService& service) {
    const std::vector<SoundRecipe> recipes = SoundRecipeParser::parse(json_text, file_label);
    std::vector<SoundClip> clips(recipes.size());

    // Clips are independent and rendering one touches nothing shared, so they are rendered on
    // every core at once, longest first, so that the longest music sets the start-up time and
    // short clips fill in around it. Results do not depend on which thread renders what.
    std::vector<std::size_t> order(recipes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rough_seconds(recipes[a]) > rough_seconds(recipes[b]); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < order.size(); k = next++) {
            clips[order[k]] = SoundSynth::render(recipes[order[k]]);
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min(cores, recipes.size()) > 0 ? std::min(cores, recipes.size()) - 1 : 0;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Handed over on the calling thread, in file order.
    int loaded = 0;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        if (clips[i].samples.empty()) {
            Log::warning(std::string(file_label) + ": clip \"" + recipes[i].name + "\" is empty and is skipped.");
            continue;
        }
        if (service.add_clip(recipes[i].name, std::make_shared<SoundClip>(std::move(clips[i])))) {
            ++loaded;
        }
    }
    return loaded;
}

} // namespace engine
