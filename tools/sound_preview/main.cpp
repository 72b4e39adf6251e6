// carwash_sound_preview: synthesises every clip of the sound recipes and writes each to a 16-bit
// mono WAV file, so the sounds can be listened to outside the game.
//
//   carwash_sound_preview [--recipes assets/sounds/recipes.json] [--out sound_preview]
//
// Without --recipes it reads the recipes copied next to the executable. It prints each clip's
// length and levels; the exit code is 1 when the file gave no clips.

#include "engine/services/Log.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void put_u32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>((v >> 8) & 0xFF));
}

bool write_wav(const std::filesystem::path& path, const engine::SoundClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto data_bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 1); // mono
    put_u32(out, static_cast<std::uint32_t>(clip.sample_rate));
    put_u32(out, static_cast<std::uint32_t>(clip.sample_rate * 2));
    put_u16(out, 2);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    for (float s : clip.samples) {
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put_u16(out, static_cast<std::uint16_t>(v));
    }
    return static_cast<bool>(out);
}

std::filesystem::path default_recipes() {
    std::filesystem::path base;
    if (char* dir = SDL_GetBasePath()) {
        base = dir;
        SDL_free(dir);
    }
    return base / "assets" / "sounds" / "recipes.json";
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path recipes = default_recipes();
    std::filesystem::path out_dir = "sound_preview";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--recipes" && i + 1 < argc) {
            recipes = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--recipes FILE] [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    std::ifstream in(recipes, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", recipes.string().c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = engine::SoundRecipeParser::parse(text.str(), recipes.string());
    std::filesystem::create_directories(out_dir);

    int written = 0;
    for (const auto& recipe : parsed) {
        auto start = std::chrono::steady_clock::now();
        engine::SoundClip clip = engine::SoundSynth::render(recipe);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        float peak = 0.0f;
        double sum = 0.0;
        for (float s : clip.samples) {
            peak = std::max(peak, std::abs(s));
            sum += static_cast<double>(s) * s;
        }
        double rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
        std::filesystem::path file = out_dir / (recipe.name + ".wav");
        if (!write_wav(file, clip)) {
            std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
            continue;
        }
        ++written;
        std::printf("%-14s %7.3f s  peak %5.3f  rms %5.3f  %s%6.2f ms  %s\n", recipe.name.c_str(),
                    clip.duration_seconds(), peak, rms, recipe.loop ? "loop  " : "      ", ms, file.string().c_str());
    }
    return written > 0 ? 0 : 1;
}
