// The game's shipped sounds: every clip the game plays is in assets/sounds/recipes.json, reads
// without a complaint and sounds clean (no clipping, a sensible level, no click at a loop seam or
// at the end).

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/services/Log.h"
#include "engine/services/sound/SoundClipStats.h"
#include "engine/services/sound/SoundLibrary.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include "support/TempDir.h"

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

// CARWASH_SOURCE_DIR is a macro that the build has to define. The tests thus read the recipes
// straight from the source tree.
const std::filesystem::path kRecipes = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets" / "sounds" / "recipes.json";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the parser reports as invalid JSON, so a missing recipes file shows up among the
// complaints.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game plays, and whether it plays it as a loop.
const std::map<std::string, bool>& needed_clips() {
    // The flag has to match the clip's loops_seamlessly exactly, so a one-shot turned into a loop
    // in the recipes must be changed here too. The map is built on the first call and shared by
    // the tests that walk through it.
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
    // GoogleTest calls this once, before the first test of the fixture. The tests only read the
    // static members it fills, so their order does not matter.
    static void SetUpTestSuite() {
        LogCapture log;
        for (const auto& recipe : engine::SoundRecipeParser::parse(read_text(kRecipes), kRecipes.string())) {
            clips_[recipe.name] = engine::SoundSynth::render(recipe);
        }
        // The capture ends with this function, so its lines are copied out for the test that
        // checks them.
        complaints_ = log.lines();
    }
    // Frees the samples after the last test of the fixture. The complaints need no clearing, since
    // the set-up assigns the whole list anew.
    static void TearDownTestSuite() { clips_.clear(); }

    static std::map<std::string, SoundClip> clips_;
    static std::vector<std::string> complaints_;
};

std::map<std::string, SoundClip> ShippedSounds::clips_;
std::vector<std::string> ShippedSounds::complaints_;

TEST_F(ShippedSounds, ReadWithoutAComplaint) {
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(complaints_.empty()) << complaints_.front();
}

TEST_F(ShippedSounds, HoldEveryClipTheGamePlaysAsOneShotOrLoop) {
    for (const auto& [name, loops] : needed_clips()) {
        SCOPED_TRACE(name);
        auto it = clips_.find(name);
        // Stops at a missing clip, because the lines below dereference the iterator.
        ASSERT_NE(it, clips_.end());
        EXPECT_EQ(it->second.loops_seamlessly, loops);
        EXPECT_GT(it->second.duration_seconds(), 0.01);
    }
}

TEST_F(ShippedSounds, AreCleanToListenTo) {
    // Walks through every rendered clip, including those that needed_clips() does not list.
    for (const auto& [name, clip] : clips_) {
        SCOPED_TRACE(name);
        SoundClipStats stats = SoundClipStats::of(clip);
        // Whether the clip loops is passed in, as a loop and a one-shot are not held to the same
        // rules. Each problem is added as a failure of its own, so one run names them all.
        for (const auto& problem : stats.problems(clip.loops_seamlessly)) {
            ADD_FAILURE() << problem;
        }
        // Peaks leave headroom for several sounds at once.
        EXPECT_LE(stats.peak, 0.8f);
        // The lower bound catches clips that would be lost beside the others: a peak of 0.25
        // fails, 0.5 passes.
        EXPECT_GT(stats.peak, 0.3f);
    }
}

TEST_F(ShippedSounds, MusicLoopsLastSeveralSecondsAndStaySoft) {
    for (const char* name : {"music_menu", "music_game"}) {
        SCOPED_TRACE(name);
        // at() throws for an unknown name, which fails the test instead of adding an empty clip to
        // the shared map.
        const SoundClip& clip = clips_.at(name);
        EXPECT_GE(clip.duration_seconds(), 8.0);
        EXPECT_LE(clip.duration_seconds(), 30.0);
        // Music sits under the effects: mostly low and middle frequencies.
        EXPECT_LT(SoundClipStats::of(clip).brightness_hz, 1500.0f);
    }
    // Guards against both names ending up with the same piece of music.
    EXPECT_NE(clips_.at("music_menu").samples, clips_.at("music_game").samples);
}

TEST(SoundLibrary, FillsAServiceFromTheRecipesFile) {
    HeadlessSoundService sound;
    LogCapture log;
    int loaded = SoundLibrary::load_file(kRecipes, sound);
    EXPECT_EQ(log.errors(), 0);
    // The file may hold more clips than the game needs, so the count is only a lower bound; the
    // loop below checks the names.
    EXPECT_GE(loaded, static_cast<int>(needed_clips().size()));
    for (const auto& [name, loops] : needed_clips()) {
        EXPECT_TRUE(sound.has_clip(name)) << name;
    }
    EXPECT_GT(sound.play_music("music_menu", {.keep_across_scenes = true}), 0);
    EXPECT_GT(sound.play_sound("click"), 0);
}

// A service that keeps what it is handed.
struct KeepingSoundService : HeadlessSoundService {
    // Holding a shared pointer keeps each clip alive, so it can be compared after loading.
    std::map<std::string, std::shared_ptr<const SoundClip>> kept;
    bool add_clip(std::string name, std::shared_ptr<const SoundClip> clip) override {
        // Must come before the return, which moves both name and clip away. The base class still
        // stores the clip and decides the result.
        kept[name] = clip;
        return HeadlessSoundService::add_clip(std::move(name), std::move(clip));
    }
};

// Samples are compared exactly, without a tolerance: a clip read from the cache has to match the
// rendered one float for float.
bool SameClip(const SoundClip& a, const SoundClip& b) {
    return a.sample_rate == b.sample_rate && a.loops_seamlessly == b.loops_seamlessly && a.samples == b.samples;
}

// A later start reads the clips its first start rendered; a cache that does not fit the recipes
// (damaged, cut short, of other recipes) is rendered over, never played.
TEST(SoundLibrary, ALaterStartReadsTheRenderedClipsBackFromTheCache) {
    test_support::TempDir dir;
    const std::string recipes = R"({"clips": {"a": {"layers": [{"wave": "sine", "freq": 440, "length": 0.2}]},
                                              "b": {"layers": [{"wave": "noise", "length": 0.1}]}}})";
    KeepingSoundService first;
    // The directory is new, so this load finds no cache. It renders both clips, which serve as the
    // reference for the cases below, and leaves the cache file behind.
    ASSERT_EQ(SoundLibrary::load_text(recipes, "r.json", first, dir.path()), 2);
    const auto file = SoundLibrary::cache_file(recipes, dir.path());
    ASSERT_TRUE(std::filesystem::exists(file));

    struct Case {
        const char* what;
        // Run between writing the cache and loading it again; it damages the file in place or does
        // nothing.
        std::function<void()> spoil;
        bool fromCache;
    };
    // The same recipes give a cache of the same size, so this number tells whether a shortened or
    // emptied file was written in full again.
    const auto bytes = std::filesystem::file_size(file);
    const Case cases[] = {
        {"the file as written", [] {}, true},
        {"cut short", [&] { std::filesystem::resize_file(file, bytes - 3); }, false},
        {"one byte changed in a name", [&] {
             // Opening for both reading and writing keeps the existing content, where writing
             // alone would empty the file. One byte at offset 16 is replaced and the length stays
             // the same, so the size cannot give the damage away.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(16);
             f.put('z');
         }, false},
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A cache made for these recipes, then spoiled (or not).
        HeadlessSoundService maker;
        // Without this the maker could read the cache left by the previous case instead of writing
        // a new one.
        std::filesystem::remove(file);
        ASSERT_EQ(SoundLibrary::load_text(recipes, "r.json", maker, dir.path()), 2);
        // Taken before the file is spoiled. In the unspoiled case an unchanged time shows that the
        // later load did not write the file.
        const auto written = std::filesystem::last_write_time(file);
        c.spoil();
        KeepingSoundService later;
        ASSERT_EQ(SoundLibrary::load_text(recipes, "r.json", later, dir.path()), 2);
        EXPECT_TRUE(SameClip(*later.kept.at("a"), *first.kept.at("a")));
        EXPECT_TRUE(SameClip(*later.kept.at("b"), *first.kept.at("b")));
        if (!c.fromCache) {
            EXPECT_EQ(std::filesystem::file_size(file), bytes) << "rendered and written anew";
        } else {
            EXPECT_EQ(std::filesystem::last_write_time(file), written) << "read, not rewritten";
        }
    }
    // The added space changes nothing in the recipes as JSON, yet the path differs, so the file is
    // chosen by the exact text.
    EXPECT_NE(SoundLibrary::cache_file(recipes + " ", dir.path()), file) << "other recipes, another file";
}

TEST(SoundLibrary, AMissingOrBrokenFileLeavesTheGameSilentNotStopped) {
    struct Case {
        const char* what;
        std::function<int(HeadlessSoundService&)> load;
        const char* message;
        // The number of clips that got into the service: in the last case "a" loads and "b" does
        // not, which makes 1.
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
         "r.json: clips.b.layers[0].wave: unknown name 'organ'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSoundService sound;
        LogCapture log;
        EXPECT_EQ(c.load(sound), c.loaded);
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? "" : log.lines().back());
        // No case loads "b", so asking for it must be refused with -1 and not stop the game.
        EXPECT_EQ(sound.play_sound("b"), -1);
    }
}

} // namespace
