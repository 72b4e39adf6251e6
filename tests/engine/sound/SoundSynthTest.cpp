// Synthesis: the same recipe gives the same samples, levels are normalised, pitches are right,
// one-shots end in silence and loops have no click at their seam.

#include "engine/services/Log.h"
#include "engine/services/sound/SoundClipStats.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::LogCapture;
using engine::SoundClip;
using engine::SoundClipStats;
using engine::SoundRecipe;
using engine::SoundRecipeParser;
using engine::SoundSynth;

// One clip from the text of its recipe; fails the test when it does not parse.
SoundRecipe recipe_of(const std::string& clip_json, const std::string& name = "clip") {
    LogCapture log;
    auto recipes = SoundRecipeParser::parse(R"({"clips": {")" + name + "\": " + clip_json + "}}", "test.json");
    EXPECT_EQ(recipes.size(), 1u) << (log.lines().empty() ? "" : log.lines().back());
    return recipes.empty() ? SoundRecipe{} : recipes.front();
}

// Uses every part of the synthesiser: every waveform, unison, glide, vibrato, tremolo, fixed and
// sweeping filters, layer and clip echo, chords and noise.
const char* const kEverything = R"({
  "tempo": 150, "peak": 0.7, "echo": {"delay": 0.05, "feedback": 0.3, "mix": 0.2},
  "filter": {"type": "highpass", "cutoff": 40},
  "layers": [
    {"wave": "square", "duty": 0.3, "unison": 3, "detune": 15, "step": 0.5, "notes": "C4 E4+G4 - x:0.5", "freq": 330,
     "vibrato": {"rate": 5, "depth": 0.2}, "filter": {"type": "lowpass", "cutoff": 2000}},
    {"wave": "saw", "note": "A2", "length": 0.3, "pitch": {"from": 12, "to": 0, "time": 0.1},
     "filter": {"type": "bandpass", "cutoff": 300, "cutoff_end": 3000, "q": 2}},
    {"wave": "triangle", "freq": 880, "start": 0.2, "length": 0.2, "tremolo": {"rate": 9, "depth": 0.5},
     "echo": {"delay": 0.07, "feedback": 0.4, "mix": 0.5}},
    {"wave": "sine", "freq": 60, "length": 0.2, "envelope": {"attack": 0.001, "decay": 0.1, "sustain": 0}},
    {"wave": "noise", "length": 0.4, "gain": 0.3, "filter": {"type": "lowpass", "cutoff": 800, "cutoff_end": 6000}}
  ]})";

TEST(SoundSynth, TheSameRecipeGivesTheSameSamplesEveryTime) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        std::string json = kEverything;
        if (loop) json.insert(1, R"("loop": true, "duration": 1.0,)");
        SoundRecipe recipe = recipe_of(json);
        SoundClip first = SoundSynth::render(recipe);
        SoundClip other = SoundSynth::render(recipe_of(R"({"layers": [{"wave": "noise", "length": 0.5}]})", "other"));
        ASSERT_FALSE(other.samples.empty());
        SoundClip again = SoundSynth::render(recipe);
        ASSERT_FALSE(first.samples.empty());
        EXPECT_EQ(first.samples, again.samples) << "no state is carried from one render to the next";

        recipe.seed += 1;
        EXPECT_NE(SoundSynth::render(recipe).samples, first.samples) << "the seed picks the noise";
    }
}

TEST(SoundSynth, TheLoudestSampleIsThePeakAndNothingClips) {
    for (const char* peak : {"0.1", "0.8", "1.0"}) {
        SCOPED_TRACE(peak);
        // Four loud square layers on top of each other sum far beyond full scale before scaling.
        std::string json = std::string(R"({"peak": )") + peak + R"(, "layers": [
            {"wave": "square", "freq": 200, "length": 0.2, "gain": 4}, {"wave": "square", "freq": 200, "length": 0.2, "gain": 4},
            {"wave": "saw", "freq": 300, "length": 0.2, "gain": 4}, {"wave": "noise", "length": 0.2, "gain": 4}]})";
        SoundClip clip = SoundSynth::render(recipe_of(json));
        SoundClipStats stats = SoundClipStats::of(clip);
        EXPECT_NEAR(stats.peak, std::stof(peak), 1e-5f);
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return s >= -1.0f && s <= 1.0f; }));
    }
}

TEST(SoundSynth, PitchesAndLengthsAreAsWritten) {
    struct Case {
        const char* json;
        double seconds;
        float hz; // counted from the rising zero crossings
    };
    const Case cases[] = {
        {R"({"layers": [{"wave": "sine", "note": "A4", "length": 1.0, "envelope": {"attack": 0.01, "release": 0.0}}]})", 1.0, 440.0f},
        {R"({"layers": [{"wave": "triangle", "freq": 100, "length": 0.5, "envelope": {"release": 0.1}}]})", 0.6, 100.0f},
        {R"({"duration": 0.25, "layers": [{"wave": "sine", "freq": 1000, "length": 3}]})", 0.25, 1000.0f},
        {R"({"loop": true, "duration": 2, "layers": [{"wave": "sine", "freq": 220, "length": 2}]})", 2.0, 220.0f},
        {R"({"loop": true, "tempo": 120, "layers": [{"wave": "sine", "freq": 50, "step": 1, "notes": "x - - -"}]})", 2.0, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SoundClip clip = SoundSynth::render(recipe_of(c.json));
        EXPECT_NEAR(clip.duration_seconds(), c.seconds, 1.5 / clip.sample_rate);
        int rising = 0;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            rising += clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(rising / clip.duration_seconds(), c.hz, c.hz * 0.02 + 2.0);
    }
}

TEST(SoundSynth, OneShotsEndInSilenceEvenWhenCutShort) {
    const char* const cases[] = {
        R"({"layers": [{"wave": "saw", "freq": 200, "length": 0.3}]})",
        R"({"duration": 0.1, "layers": [{"wave": "square", "freq": 200, "length": 1.0}]})", // cut in the middle
        R"({"echo": {"delay": 0.1, "feedback": 0.5, "mix": 0.8}, "layers": [{"wave": "noise", "length": 0.05}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        SoundClip clip = SoundSynth::render(recipe_of(json));
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_LT(std::abs(clip.samples.back()), 1e-3f);
        EXPECT_TRUE(SoundClipStats::of(clip).ends_in_silence());
    }
}

// Loops whose seam would click if rendered naively: a pitch with no whole number of periods in
// the loop, a note ringing over the end, an echo and a filter carried over, a wobble, noise.
TEST(SoundSynth, LoopsRunOnFromTheirLastSampleIntoTheirFirst) {
    struct Case {
        const char* json;
        // True when the same sound cut as a plain one-shot certainly jumps at the seam (a smooth
        // tone stopped in mid-swing); noise, wobbles and square waves, which jump anyway, may by
        // chance land close.
        bool naive_cut_clicks;
    };
    const Case cases[] = {
        {R"({"loop": true, "duration": 1, "layers": [{"wave": "sine", "freq": 441.37, "length": 1}]})", true},
        {R"({"loop": true, "duration": 1, "layers": [{"wave": "saw", "freq": 97.3, "length": 1, "filter": {"type": "lowpass", "cutoff": 700}}]})", true},
        {R"({"loop": true, "duration": 1, "layers": [{"wave": "triangle", "freq": 300, "start": 0.8, "length": 0.15,
            "envelope": {"release": 0.5}}]})", true},
        {R"({"loop": true, "tempo": 120, "echo": {"delay": 0.3, "feedback": 0.5, "mix": 0.5},
            "layers": [{"wave": "square", "step": 0.5, "notes": "C4 E4 G4 C5", "envelope": {"release": 0.3}}]})", false},
        {R"({"loop": true, "duration": 0.7, "layers": [{"wave": "sine", "freq": 80, "length": 0.7,
            "tremolo": {"rate": 6.3, "depth": 0.8}, "vibrato": {"rate": 3.1, "depth": 1}}]})", false},
        {R"({"loop": true, "duration": 0.5, "layers": [{"wave": "noise", "length": 0.5, "filter": {"type": "bandpass", "cutoff": 900}}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SoundRecipe recipe = recipe_of(c.json);
        SoundClip clip = SoundSynth::render(recipe);
        ASSERT_TRUE(clip.loops_seamlessly);
        SoundClipStats stats = SoundClipStats::of(clip);
        EXPECT_FALSE(stats.seam_clicks()) << "seam " << stats.seam_step << " near " << stats.steps_near_seam;
        EXPECT_NEAR(clip.samples.front(), clip.samples.back(), SoundClipStats::kSeamQuietStep + stats.steps_near_seam)
            << "the last sample leads into the first as any two neighbours do";

        if (c.naive_cut_clicks) {
            // The same sound rendered as a one-shot and cut to the loop's length does click: the
            // check above is one a wrong loop fails. (Rendered a little longer, so the cut is not
            // softened by a one-shot's end fade.)
            SoundRecipe naive = recipe;
            naive.loop = false;
            naive.duration_seconds = clip.duration_seconds() + 0.01;
            SoundClip cut = SoundSynth::render(naive);
            cut.samples.resize(clip.samples.size());
            SoundClipStats cut_stats = SoundClipStats::of(cut);
            EXPECT_TRUE(cut_stats.seam_clicks())
                << "seam " << cut_stats.seam_step << " near " << cut_stats.steps_near_seam;
        }
    }
}

TEST(SoundSynth, ANoteRingingOverTheLoopEndIsHeardAtItsStart) {
    SoundClip clip = SoundSynth::render(recipe_of(
        R"({"loop": true, "duration": 1, "layers": [{"wave": "sine", "freq": 200, "start": 0.9, "length": 0.1,
            "envelope": {"attack": 0.001, "release": 0.4}}]})"));
    float start_level = 0.0f;
    for (std::size_t i = 0; i < clip.samples.size() / 10; ++i) {
        start_level = std::max(start_level, std::abs(clip.samples[i]));
    }
    EXPECT_GT(start_level, 0.1f) << "the release wraps round to the first tenth of the loop";
    float middle_level = 0.0f;
    for (std::size_t i = clip.samples.size() * 4 / 10; i < clip.samples.size() * 8 / 10; ++i) {
        middle_level = std::max(middle_level, std::abs(clip.samples[i]));
    }
    EXPECT_LT(middle_level, 1e-4f) << "and nothing is heard where no note plays";
}

TEST(SoundSynth, ARecipeWithoutSoundGivesSilenceNotNoise) {
    SoundClip clip = SoundSynth::render(
        recipe_of(R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1, "velocity": 0}]})"));
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return s == 0.0f; }));
}

} // namespace
