// Reading the sound recipes: data errors are reported with file, clip and field and never crash;
// notes, chords, ties and rests become the right notes.

#include "engine/services/Log.h"
#include "engine/services/sound/SoundRecipeParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::LogCapture;
using engine::SoundRecipe;
using engine::SoundRecipeParser;

// Wraps clip entries in a whole recipes file. The argument is the inside of the "clips" object,
// such as "a": {...}, with commas between several entries; the two closing braces end that object
// and the file.
std::string file_with(const std::string& clips) { return R"({"sample_rate": 22050, "clips": {)" + clips + "}}"; }

// A complete entry with its name, so it can stand alone or follow a broken one after a comma.
const char* const kGoodClip = R"("good": {"layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})";

TEST(SoundRecipeParser, AFileThatIsNotRecipesGivesNoClipsAndAnError) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first three are not JSON at all: nothing, a text cut off, and a stray comma before the
    // last brace. The other three are valid JSON of the wrong shape, so their messages say what
    // was expected instead.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"clips\": {", "not valid JSON"},
        {"{\"clips\": {\"a\": {}},}", "not valid JSON"},
        {"[1, 2]", "the file must hold one JSON object with a \"clips\" object, not a list"},
        {"{}", "clips: is missing"},
        {"{\"clips\": [1]}", "clips: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_TRUE(SoundRecipeParser::parse(c.text, "sounds.json").empty());
        // Exactly one error, so a single fault in the file does not set off a string of further
        // messages.
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(log.contains(std::string("sounds.json: ") + c.message)) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST(SoundRecipeParser, ABrokenClipIsSkippedWithItsFieldNamedAndTheOthersLoad) {
    struct Case {
        const char* clip;  // the body of a clip named "bad"
        const char* field; // expected in the message; "" for the clip as a whole
        // Only a fragment of the message, so the rest of its wording can change freely.
        const char* problem;
    };
    // Some rows rest on rules between fields. A pitch is given by freq or note, not both, and a
    // tone needs one of them. With notes, step is required and length is refused, and an "x" step
    // needs the layer's freq. Limits are tested from outside: feedback ends at 0.9, so 1.0 fails.
    // The last row is too long only as a sum: 25 s of length plus 10 s of release is 35 s, over
    // the limit of 30, so the message names layers and not one field.
    const Case cases[] = {
        {R"({"layers": [{"wave": "kazoo", "freq": 440, "length": 0.1}]})", "layers[0].wave", "unknown name 'kazoo'; use one of sine, square"},
        {R"({"layers": [{"freq": 440, "length": 0.1}]})", "layers[0].wave", "is missing"},
        {R"({"layers": [{"wave": 3, "freq": 440, "length": 0.1}]})", "layers[0].wave", "must be one of sine, square, saw, triangle, noise, not 3"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1, "envelope": {"sustain": 1.5}}]})",
         "layers[0].envelope.sustain", "1.5 is out of range; give a number in [0, 1]"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1, "filter": {"type": "notch", "cutoff": 100}}]})",
         "layers[0].filter.type", "unknown name 'notch'; use one of lowpass, highpass, bandpass"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1, "filter": {"type": "lowpass"}}]})",
         "layers[0].filter.cutoff", "is missing"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1, "echo": {"delay": 0.1, "feedback": 1.0}}]})",
         "layers[0].echo.feedback", "in [0, 0.9]"},
        {R"({"layers": [{"wave": "sine", "note": "H4", "length": 0.1}]})", "layers[0].note", "\"H4\" is not a note name"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "note": "A4", "length": 0.1}]})", "layers[0].freq", "not both"},
        {R"({"layers": [{"wave": "sine", "length": 0.1}]})", "layers[0].freq", "is missing"},
        {R"({"layers": [{"wave": "sine", "freq": 440}]})", "layers[0].length", "is missing"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": -1}]})", "layers[0].length", "-1 is out of range"},
        {R"({"layers": [{"wave": "sine", "freq": "high", "length": 0.1}]})", "layers[0].freq", "must be a number"},
        {R"({"layers": [{"wave": "sine", "step": 0.5, "notes": "- C4"}]})", "layers[0].notes", "starts with \"-\""},
        {R"({"layers": [{"wave": "sine", "step": 0.5, "notes": "C4 Q7"}]})", "layers[0].notes", "\"Q7\" is not a note"},
        {R"({"layers": [{"wave": "sine", "step": 0.5, "notes": "C4:1.5"}]})", "layers[0].notes", "velocity"},
        {R"({"layers": [{"wave": "sine", "step": 0.5, "notes": "x"}]})", "layers[0].notes", "needs the layer's freq"},
        {R"({"layers": [{"wave": "sine", "step": 0.5, "notes": "  | "}]})", "layers[0].notes", "has no steps"},
        {R"({"layers": [{"wave": "sine", "notes": "C4"}]})", "layers[0].step", "is missing"},
        {R"({"layers": [{"wave": "sine", "step": 0.5, "notes": "C4", "length": 1}]})", "layers[0].length", "single note"},
        {R"({"duration": -1, "layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})", "duration", "in [0, 30]"},
        {R"({"loop": "yes", "layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})", "loop", "true or false"},
        {R"({"seed": 1.5, "layers": [{"wave": "noise", "length": 0.1}]})", "seed", "whole number"},
        {R"({"layers": []})", "layers", "at least one layer"},
        {R"({"layers": [7]})", "layers[0]", "must be an object"},
        {R"({})", "layers", "is missing"},
        {R"([])", "", "must be an object"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 25, "envelope": {"release": 10}}]})", "layers",
         "longer than 30 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        LogCapture log;
        // The broken clip comes first, so the parser has to carry on after the error to reach the
        // good one.
        auto recipes = SoundRecipeParser::parse(file_with(std::string("\"bad\": ") + c.clip + ", " + kGoodClip), "r.json");
        ASSERT_EQ(recipes.size(), 1u) << "the good clip still loads";
        EXPECT_EQ(recipes[0].name, "good");
        // The broken clip counts as one error, although a line saying that it is skipped is
        // expected as well.
        ASSERT_EQ(log.errors(), 1);
        // For the field "layers[0].wave" this gives "r.json: clips.bad.layers[0].wave: ", and for
        // an empty field "r.json: clips.bad: ". The closing colon pins down the end of the path,
        // so "layers" is not satisfied by a message about "layers[0]".
        std::string expected = std::string("r.json: clips.bad") + (c.field[0] != '\0' ? std::string(".") + c.field : std::string()) + ": ";
        EXPECT_TRUE(log.contains(expected)) << log.lines().back();
        EXPECT_TRUE(log.contains(c.problem)) << log.lines().back();
        EXPECT_TRUE(log.contains("r.json: clips.bad: the clip is skipped")) << log.lines().back();
    }
}

TEST(SoundRecipeParser, UnknownFieldsAreWarnedAboutAndIgnored) {
    LogCapture log;
    // One misspelt field sits in the clip and one in its layer, so both levels have to look for
    // names they do not know.
    auto recipes = SoundRecipeParser::parse(
        file_with(R"("typo": {"lenght": 1, "layers": [{"wave": "sine", "freq": 440, "length": 0.1, "gian": 2}]})"), "r.json");
    ASSERT_EQ(recipes.size(), 1u);
    // An unknown field is logged but is no error, and the clip is kept.
    EXPECT_EQ(log.errors(), 0);
    EXPECT_TRUE(log.contains("r.json: clips.typo.lenght: unknown field"));
    EXPECT_TRUE(log.contains("r.json: clips.typo.layers[0].gian: unknown field"));
}

TEST(SoundRecipeParser, ReadsTheFileSampleRateOrFallsBack) {
    // at() throws on an empty list, so a failed parse fails the test instead of reading past the
    // end.
    EXPECT_EQ(SoundRecipeParser::parse(file_with(kGoodClip), "r.json").at(0).sample_rate, 22050);
    LogCapture log;
    // 5 lies below the lowest rate of 8000, so it is reported and 44100 used in its place. Unlike
    // a fault inside a clip, this does not cost any clip.
    auto recipes = SoundRecipeParser::parse(std::string(R"({"sample_rate": 5, "clips": {)") + kGoodClip + "}}", "r.json");
    EXPECT_EQ(recipes.at(0).sample_rate, 44100);
    EXPECT_TRUE(log.contains("r.json: sample_rate: 5 is out of range; give a whole number from 8000 to 96000"));
}

TEST(SoundRecipeParser, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz; // 0: not a note
    };
    // Each semitone multiplies the frequency by 2^(1/12), counted from A4 = 440 Hz. C4 is nine
    // semitones lower, 440 * 2^(-9/12) = 261.626; A0 is four octaves lower, 440 / 16 = 27.5. C#5
    // and Db5 are the same key and share a frequency. The refused names show the form: a capital
    // letter from A to G, at most one sharp or flat, then a single octave digit.
    const Case cases[] = {
        {"A4", 440.0f}, {"A0", 27.5f}, {"C4", 261.626f}, {"C#5", 554.365f}, {"Db5", 554.365f},
        {"Bb3", 233.082f}, {"B3", 246.942f}, {"E6", 1318.51f}, {"C9", 8372.02f},
        {"H4", 0}, {"a4", 0}, {"A", 0}, {"A10", 0}, {"C##4", 0}, {"", 0}, {"4A", 0}, {"x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hz = SoundRecipeParser::note_frequency(c.name);
        if (c.hz == 0) {
            EXPECT_FALSE(hz.has_value());
        } else {
            ASSERT_TRUE(hz.has_value());
            // The tolerance covers the table, which is rounded to about six digits.
            EXPECT_NEAR(*hz, c.hz, 0.01f);
        }
    }
}

// The pattern has five steps: C4, a tie, a rest, a chord and x. The bar line takes no time. At
// 0.25 s a step one pattern lasts 1.25 s. From the start at 1.0, C4 sounds at 1.0, the tie runs to
// 1.5, the rest to 1.75, the chord starts at 1.75 and x at 2.0; the repeat begins at 2.25.
TEST(SoundRecipeParser, ASequenceBecomesNotesWithTiesRestsChordsAndVelocities) {
    // 120 bpm, a step of half a beat: 0.25 s a step.
    auto recipes = SoundRecipeParser::parse(
        file_with(R"("seq": {"tempo": 120, "layers": [{"wave": "square", "freq": 100, "step": 0.5, "gate": 0.5,
                     "repeat": 2, "start": 1.0, "notes": "C4 - . | E4+G4:0.5 x"}]})"),
        "r.json");
    ASSERT_EQ(recipes.size(), 1u);
    const SoundRecipe::Layer& layer = recipes[0].layers.at(0);
    // Ties and rests make no notes of their own, so three notes a pattern, played twice, give six.
    // The test stops here on any other number, because the loop below uses the same index for the
    // table of six rows.
    ASSERT_EQ(layer.notes.size(), 6u);
    struct Expected {
        double start, gate;
        std::size_t tones;
        float first_hz, velocity;
    };
    // The gate is half the held time: C4 holds two steps, 0.5 s, and gets 0.25, while a single
    // step gets 0.125. The last three rows are the first three moved by 1.25 s, such as 1.75 +
    // 1.25 = 3.0.
    const Expected expected[] = {
        {1.0, 0.25, 1, 261.626f, 1.0f},   // C4 held two steps, gate 0.5 of them
        {1.75, 0.125, 2, 329.628f, 0.5f}, // the chord after the rest
        {2.0, 0.125, 1, 100.0f, 1.0f},    // x: the layer's own pitch
        {2.25, 0.25, 1, 261.626f, 1.0f},  // the repeat, one pattern (1.25 s) later
        {3.0, 0.125, 2, 329.628f, 0.5f},
        {3.25, 0.125, 1, 100.0f, 1.0f},
    };
    for (std::size_t i = 0; i < layer.notes.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& note = layer.notes[i];
        EXPECT_NEAR(note.start_seconds, expected[i].start, 1e-9);
        EXPECT_NEAR(note.gate_seconds, expected[i].gate, 1e-9);
        // A chord is one note with several frequencies. The number is asserted first because the
        // next line reads element 0, which for E4+G4 is E4, the first one written.
        ASSERT_EQ(note.frequencies_hz.size(), expected[i].tones);
        EXPECT_NEAR(note.frequencies_hz[0], expected[i].first_hz, 0.01f);
        EXPECT_FLOAT_EQ(note.velocity, expected[i].velocity);
    }
    // 1.0 + 2 * 1.25 = 3.5. The last x falls silent earlier, at 3.25 + 0.125 = 3.375, so the end
    // follows the steps and not the last gate.
    EXPECT_NEAR(layer.end_seconds, 3.5, 1e-9) << "a sequence ends after its last step";
}

TEST(SoundRecipeParser, EveryClipHasItsOwnSteadyNoiseSeedUnlessOneIsGiven) {
    // The layers of "a" and "b" are the same, so a difference between their seeds cannot come from
    // the sound they describe.
    const std::string text = file_with(R"("a": {"layers": [{"wave": "noise", "length": 0.1}]},
                                          "b": {"layers": [{"wave": "noise", "length": 0.1}]},
                                          "c": {"seed": 7, "layers": [{"wave": "noise", "length": 0.1}]})");
    // Parsing the same text twice shows that a seed does not depend on earlier parses; otherwise
    // the noise would change from one start to the next.
    auto first = SoundRecipeParser::parse(text, "r.json");
    auto again = SoundRecipeParser::parse(text, "r.json");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0].seed, first[1].seed);
    EXPECT_EQ(first[0].seed, again[0].seed);
    // A seed written in the recipe is used unchanged.
    EXPECT_EQ(first[2].seed, 7u);
}

} // namespace
