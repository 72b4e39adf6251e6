// carwash_sound_preview: synthesises every clip of the sound recipes and writes each to a 16-bit
// mono WAV file, so the sounds can be listened to outside the game.
//
//   carwash_sound_preview [--recipes assets/sounds/recipes.json] [--out sound_preview]
//
// Without --recipes it reads the recipes copied next to the executable. It prints each clip's
// length, levels, brightness and, for loops, the seam, followed by anything a player would hear as
// wrong (clipping, too quiet or too loud, a click at the seam or at the end). The exit code is 1
// when the file gave no clips or any clip has a problem.

#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/sound/SoundClipStats.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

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

} // namespace

int main(int argc, char** argv) {
    engine::Paths::set_executable(argc > 0 ? argv[0] : nullptr);
    std::filesystem::path recipes = engine::Paths::assets_dir() / "sounds" / "recipes.json";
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
    int with_problems = 0;
    double total_ms = 0.0;
    std::printf("%-14s %8s %6s %6s %6s %8s %9s  %s\n", "clip", "seconds", "peak", "rms", "dc", "bright", "seam", "synth");
    for (const auto& recipe : parsed) {
        auto start = std::chrono::steady_clock::now();
        engine::SoundClip clip = engine::SoundSynth::render(recipe);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total_ms += ms;
        engine::SoundClipStats stats = engine::SoundClipStats::of(clip);
        std::filesystem::path file = out_dir / (recipe.name + ".wav");
        if (!write_wav(file, clip)) {
            std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
            continue;
        }
        ++written;
        char seam[32] = "-";
        if (recipe.loop) {
            std::snprintf(seam, sizeof seam, "%.4f/%.4f", stats.seam_step, stats.steps_near_seam);
        }
        std::printf("%-14s %8.3f %6.3f %6.3f %6.3f %6.0fHz %9s  %5.2f ms\n", recipe.name.c_str(), clip.duration_seconds(),
                    stats.peak, stats.rms, stats.dc, stats.brightness_hz, seam, ms);
        auto problems = stats.problems(recipe.loop);
        with_problems += problems.empty() ? 0 : 1;
        for (const auto& problem : problems) {
            std::printf("    ! %s\n", problem.c_str());
        }
    }
    std::printf("%d clips written to %s, synthesised in %.1f ms; %d with problems\n", written, out_dir.string().c_str(),
                total_ms, with_problems);
    return written > 0 && with_problems == 0 ? 0 : 1;
}
