// The game's shipped sounds: every clip the game plays is in assets/sounds/recipes.json, reads
// without a complaint and sounds clean (no clipping, a sensible level, no click at a loop seam or
// at the end).

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/services/Log.h"
#include "engine/services/sound/SoundClipStats.h"
#include "engine/services/sound/SoundLibrary.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::HeadlessSoundService;
using engine::LogCapture;
using engine::SoundClip;
using engine::SoundClipStats;
using engine::SoundLibrary;

const std::filesystem::path kRecipes = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets" / "sounds" / "recipes.json";

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game plays, and whether it plays it as a loop.
const std::map<std::string, bool>& needed_clips() {
    static const std::map<std::string, bool> clips = {
        {"click", false},       {"music_menu", true},   {"music_game", true}, {"spray_loop", true},
        {"splash", false},      {"step_complete", false}, {"win", false},     {"coin", false},
        {"firework", false},    {"roulette_tick", true}, {"unlock", false},   {"whoosh", false},
        {"engine_loop", true},  {"hammer", false},      {"fail", false},
    };
    return clips;
}

// Synthesised once for the whole suite: it is the slowest part of these tests.
class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LogCapture log;
        for (const auto& recipe : engine::SoundRecipeParser::parse(read_text(kRecipes), kRecipes.string())) {
            clips_[recipe.name] = engine::SoundSynth::render(recipe);
        }
        complaints_ = log.lines();
    }
    static void TearDownTestSuite() { clips_.clear(); }

    static std::map<std::string, SoundClip> clips_;
    static std::vector<std::string> complaints_;
};

std::map<std::string, SoundClip> ShippedSounds::clips_;
std::vector<std::string> ShippedSounds::complaints_;

TEST_F(ShippedSounds, ReadWithoutAComplaint) {
    EXPECT_TRUE(complaints_.empty()) << complaints_.front();
}

TEST_F(ShippedSounds, HoldEveryClipTheGamePlaysAsOneShotOrLoop) {
    for (const auto& [name, loops] : needed_clips()) {
        SCOPED_TRACE(name);
        auto it = clips_.find(name);
        ASSERT_NE(it, clips_.end());
        EXPECT_EQ(it->second.loops_seamlessly, loops);
        EXPECT_GT(it->second.duration_seconds(), 0.01);
    }
}

TEST_F(ShippedSounds, AreCleanToListenTo) {
    for (const auto& [name, clip] : clips_) {
        SCOPED_TRACE(name);
        SoundClipStats stats = SoundClipStats::of(clip);
        for (const auto& problem : stats.problems(clip.loops_seamlessly)) {
            ADD_FAILURE() << problem;
        }
        // Peaks leave headroom for several sounds at once.
        EXPECT_LE(stats.peak, 0.8f);
        EXPECT_GT(stats.peak, 0.3f);
    }
}

TEST_F(ShippedSounds, MusicLoopsLastSeveralSecondsAndStaySoft) {
    for (const char* name : {"music_menu", "music_game"}) {
        SCOPED_TRACE(name);
        const SoundClip& clip = clips_.at(name);
        EXPECT_GE(clip.duration_seconds(), 8.0);
        EXPECT_LE(clip.duration_seconds(), 30.0);
        // Music sits under the effects: mostly low and middle frequencies.
        EXPECT_LT(SoundClipStats::of(clip).brightness_hz, 1500.0f);
    }
    EXPECT_NE(clips_.at("music_menu").samples, clips_.at("music_game").samples);
}

TEST(SoundLibrary, FillsAServiceFromTheRecipesFile) {
    HeadlessSoundService sound;
    LogCapture log;
    int loaded = SoundLibrary::load_file(kRecipes, sound);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_GE(loaded, static_cast<int>(needed_clips().size()));
    for (const auto& [name, loops] : needed_clips()) {
        EXPECT_TRUE(sound.has_clip(name)) << name;
    }
    EXPECT_GT(sound.play_music("music_menu", {.keep_across_scenes = true}), 0);
    EXPECT_GT(sound.play_sound("click"), 0);
}

TEST(SoundLibrary, AMissingOrBrokenFileLeavesTheGameSilentNotStopped) {
    struct Case {
        const char* what;
        std::function<int(HeadlessSoundService&)> load;
        const char* message;
        int loaded;
    };
    const Case cases[] = {
        {"missing file", [](HeadlessSoundService& s) { return SoundLibrary::load_file("/no/such/recipes.json", s); },
         "/no/such/recipes.json: cannot be read", 0},
        {"not JSON", [](HeadlessSoundService& s) { return SoundLibrary::load_text("{oops", "r.json", s); }, "not valid JSON", 0},
        {"one bad clip of two",
         [](HeadlessSoundService& s) {
             return SoundLibrary::load_text(R"({"clips": {"a": {"layers": [{"wave": "sine", "freq": 440, "length": 0.1}]},
                                                           "b": {"layers": [{"wave": "organ", "freq": 440, "length": 0.1}]}}})",
                                            "r.json", s);
         },
         "clip \"b\", field \"layers[0].wave\": unknown waveform", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSoundService sound;
        LogCapture log;
        EXPECT_EQ(c.load(sound), c.loaded);
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(sound.play_sound("b"), -1);
    }
}

} // namespace
