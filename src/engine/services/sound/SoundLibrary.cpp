#include "engine/services/sound/SoundLibrary.h"

#include "engine/services/CacheBytes.h"
#include "engine/services/Files.h"
#include "engine/services/Hash.h"
#include "engine/services/Log.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fstream>
#include <sstream>
#include <system_error>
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

// Bump when the synthesiser's output changes, so that no start plays clips of an older one.
constexpr std::uint32_t kSynthVersion = 1;
constexpr std::uint32_t kCacheMagic = 0x43574331; // "CWC1"

using cache_bytes::put;
using cache_bytes::take;

// The cache file: magic, version, clip count, then per clip its name, rate, loop flag and samples.
std::string encode_cache(const std::vector<SoundRecipe>& recipes, const std::vector<SoundClip>& clips) {
    std::string out;
    put(out, kCacheMagic);
    put(out, kSynthVersion);
    put(out, static_cast<std::uint32_t>(clips.size()));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        put(out, static_cast<std::uint32_t>(recipes[i].name.size()));
        out.append(recipes[i].name);
        put(out, static_cast<std::int32_t>(clips[i].sample_rate));
        put(out, static_cast<std::uint8_t>(clips[i].loops_seamlessly ? 1 : 0));
        put(out, static_cast<std::uint64_t>(clips[i].samples.size()));
        out.append(reinterpret_cast<const char*>(clips[i].samples.data()), clips[i].samples.size() * sizeof(float));
    }
    return out;
}

// The clips of a cache file made for exactly these recipes, or nothing.
std::optional<std::vector<SoundClip>> decode_cache(std::string_view in, const std::vector<SoundRecipe>& recipes) {
    std::uint32_t magic = 0, version = 0, count = 0;
    if (!take(in, magic) || !take(in, version) || !take(in, count) || magic != kCacheMagic || version != kSynthVersion ||
        count != recipes.size()) {
        return std::nullopt;
    }
    std::vector<SoundClip> clips(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!take(in, length) || in.size() < length || in.substr(0, length) != recipes[i].name) return std::nullopt;
        in.remove_prefix(length);
        std::int32_t rate = 0;
        std::uint8_t loops = 0;
        std::uint64_t samples = 0;
        if (!take(in, rate) || !take(in, loops) || !take(in, samples) || rate <= 0 || loops > 1 ||
            samples > in.size() / sizeof(float)) {
            return std::nullopt;
        }
        clips[i].sample_rate = rate;
        clips[i].loops_seamlessly = loops == 1;
        clips[i].samples.resize(static_cast<std::size_t>(samples));
        std::memcpy(clips[i].samples.data(), in.data(), static_cast<std::size_t>(samples) * sizeof(float));
        in.remove_prefix(static_cast<std::size_t>(samples) * sizeof(float));
    }
    if (!in.empty()) return std::nullopt;
    return clips;
}

std::vector<SoundClip> render_all(const std::vector<SoundRecipe>& recipes) {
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
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had (a browser build has none): this one renders the rest
        }
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    return clips;
}

} // namespace

std::filesystem::path SoundLibrary::cache_file(std::string_view json_text, const std::filesystem::path& cache_dir) {
    char name[40];
    std::snprintf(name, sizeof name, "sounds-%016llx-v%u.bin",
                  static_cast<unsigned long long>(fnv1a64(json_text)), static_cast<unsigned>(kSynthVersion));
    return cache_dir / name;
}

int SoundLibrary::load_file(const std::filesystem::path& recipes_file, SoundService& service,
                            const std::filesystem::path& cache_dir) {
    std::ifstream in(recipes_file, std::ios::binary);
    if (!in) {
        Log::error(recipes_file.string() + ": cannot be read; the game runs without sound clips.");
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load_text(text.str(), recipes_file.string(), service, cache_dir);
}

int SoundLibrary::load_text(std::string_view json_text, std::string_view file_label, SoundService& service,
                            const std::filesystem::path& cache_dir) {
    const std::vector<SoundRecipe> recipes = SoundRecipeParser::parse(json_text, file_label);
    std::vector<SoundClip> clips;
    std::filesystem::path cached;
    if (!cache_dir.empty()) {
        cached = cache_file(json_text, cache_dir);
        const auto read = Files::read_file(cached.string());
        if (read.ok) {
            if (auto decoded = decode_cache(read.contents, recipes)) clips = std::move(*decoded);
        }
    }
    if (clips.size() != recipes.size()) {
        clips = render_all(recipes);
        if (!cached.empty() && !recipes.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(cache_dir, ec);
            const auto written = Files::write_file_atomic(cached.string(), encode_cache(recipes, clips));
            if (!written.ok) Log::warning("The sound cache " + cached.string() + " could not be written: " + written.error);
        }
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
