/*
 * Turns the JSON text of the sound recipes into SoundRecipe values that are ready to render.
 * SoundRecipeParser::parse opens the document and hands each entry of "clips" to parse_clip, which
 * reads the clip's own settings and sends each layer through parse_layer; a layer with a "notes"
 * string goes on to parse_sequence and parse_step, which expand it into timed notes. Settings are
 * range-checked as they are read, through a FieldReader that knows the path of its object for
 * messages. A problem inside a clip is thrown as a RecipeError and caught in parse's loop, so it
 * costs that clip alone and the others still load.
 */
#include "engine/services/sound/SoundRecipeParser.h"

#include "engine/services/DataReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// Limits that keep a typo in the file from asking for minutes of audio or millions of notes.
constexpr double kMaxClipSeconds = 30.0;
constexpr int kMaxLayers = 32;
// Counted over all repeats of a sequence, not per pattern: 200 sounding steps with a repeat of 64
// would make 12800 notes, and parse_sequence gives up at the 8193rd.
constexpr int kMaxNotesPerLayer = 8192;
constexpr int kMaxRepeat = 64;

// A data error inside one clip: the field (a path such as "clips.click.layers[0].wave") and
// what is wrong; an empty problem means the reader has reported it already.
struct RecipeError {
    std::string field;
    std::string problem;
};

// Streaming drops trailing zeros, so 30.0 reads as "30" in a message, where std::to_string would
// give "30.000000".
std::string format_number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the fields of one JSON object of a clip through the data files' reader, which reports
// what is wrong; a wrong field skips the clip. `path` is the object's path ("clips.click",
// "clips.click.layers[2]").
class FieldReader {
public:
    // Keeps references to the JSON object and the data reader, so both must outlive this object.
    // Readers made by object() point into the same document, which parse keeps alive until its
    // last clip is done.
    FieldReader(const Json& object, std::string path, DataReader& reader)
        : object_(object), path_(std::move(path)), reader_(reader) {}

    // True for a key whose value is null as well; such a field counts as given and goes on to the
    // type checks.
    [[nodiscard]] bool has(const char* key) const { return object_.contains(key); }
    [[nodiscard]] std::string field(const char* key) const { return DataReader::path(path_, key); }
    // Throws a Json::exception when the key is missing, so callers ask has() first. parse catches
    // that exception too, and it then costs one clip.
    [[nodiscard]] const Json& at(const char* key) const { return object_.at(key); }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] DataReader& reader() const { return reader_; }

    // The range applies to a value from the file, not to the fallback. Callers use this to mark an
    // absent field with a number that the file itself cannot give, such as 0 for "cutoff_end" (20
    // or more when given) or -1 for a glide's "time".
    double number(const char* key, double fallback, double min, double max) const {
        double v = fallback;
        if (has(key) && !reader_.read_number(object_.at(key), field(key), v, NumberRange::between(min, max))) {
            // The reader has reported the problem by now, so the error stays empty and parse adds
            // only the note that the clip is skipped.
            throw RecipeError{};
        }
        return v;
    }

    double required_number(const char* key, double min, double max) const {
        if (!has(key)) {
            throw RecipeError{field(key), "is missing; give a number " + NumberRange::between(min, max).text()};
        }
        // The key is known to exist here, so the fallback of 0 is never returned, even where it
        // lies outside the range.
        return number(key, 0.0, min, max);
    }

    bool boolean(const char* key, bool fallback) const {
        bool v = fallback;
        if (has(key) && !reader_.read_flag(object_.at(key), field(key), v)) throw RecipeError{};
        return v;
    }

    // For a key that has() has confirmed; unlike number and boolean it takes no fallback.
    std::string string(const char* key) const {
        std::string v;
        if (!reader_.read_text(object_.at(key), field(key), v)) throw RecipeError{};
        return v;
    }

    // The new reader carries the longer path, so a bad cutoff in a layer's filter is reported
    // under a path like "clips.click.layers[0].filter.cutoff".
    FieldReader object(const char* key) const {
        const Json& value = object_.at(key);
        if (!value.is_object()) {
            throw RecipeError{field(key), "must be an object, not " + DataReader::describe(value)};
        }
        return FieldReader(value, field(key), reader_);
    }

    // Unknown fields are most often typos ("lenght"); they are reported and ignored.
    void warn_unknown(std::initializer_list<std::string_view> known) const { reader_.unknown_keys(object_, path_, known); }

private:
    const Json& object_;
    std::string path_;
    DataReader& reader_;
};

constexpr NamedValue<SoundRecipe::Waveform> kWaveforms[] = {
    {"sine", SoundRecipe::Waveform::Sine},         {"square", SoundRecipe::Waveform::Square},
    {"saw", SoundRecipe::Waveform::Saw},           {"triangle", SoundRecipe::Waveform::Triangle},
    {"noise", SoundRecipe::Waveform::Noise},
};
// FilterType::None has no spelling here: a clip or layer goes without a filter by leaving out the
// "filter" object.
constexpr NamedValue<SoundRecipe::FilterType> kFilterTypes[] = {
    {"lowpass", SoundRecipe::FilterType::LowPass},
    {"highpass", SoundRecipe::FilterType::HighPass},
    {"bandpass", SoundRecipe::FilterType::BandPass},
};

SoundRecipe::Waveform parse_waveform(const FieldReader& reader) {
    SoundRecipe::Waveform wave = SoundRecipe::Waveform::Sine;
    if (!reader.has("wave")) {
        throw RecipeError{reader.field("wave"), "is missing (sine, square, saw, triangle or noise)"};
    }
    if (!reader.reader().read_choice(reader.at("wave"), reader.field("wave"), wave,
                                     std::span<const NamedValue<SoundRecipe::Waveform>>(kWaveforms))) {
        throw RecipeError{};
    }
    return wave;
}

// "type" and "cutoff" must be given once a filter object is there; the rest have defaults.
SoundRecipe::Filter parse_filter(const FieldReader& reader) {
    reader.warn_unknown({"type", "cutoff", "cutoff_end", "q"});
    SoundRecipe::Filter filter;
    if (!reader.has("type")) {
        throw RecipeError{reader.field("type"), "is missing (lowpass, highpass or bandpass)"};
    }
    if (!reader.reader().read_choice(reader.at("type"), reader.field("type"), filter.type,
                                     std::span<const NamedValue<SoundRecipe::FilterType>>(kFilterTypes))) {
        throw RecipeError{};
    }
    filter.cutoff_hz = static_cast<float>(reader.required_number("cutoff", 20.0, 20000.0));
    // Left out, this is 0 and Filter::sweeps() is false; any value the file can give is at least
    // 20 and so makes the filter sweep.
    filter.cutoff_end_hz = static_cast<float>(reader.number("cutoff_end", 0.0, 20.0, 20000.0));
    filter.q = static_cast<float>(reader.number("q", 0.707, 0.1, 20.0));
    return filter;
}

SoundRecipe::Echo parse_echo(const FieldReader& reader) {
    reader.warn_unknown({"delay", "feedback", "mix"});
    SoundRecipe::Echo echo;
    echo.delay_seconds = static_cast<float>(reader.required_number("delay", 0.01, 2.0));
    // Feedback of 1 or more would never die away.
    echo.feedback = static_cast<float>(reader.number("feedback", 0.0, 0.0, 0.9));
    // A mix of 0 is accepted and switches the echo off, since Echo::active() needs a mix above 0.
    echo.mix = static_cast<float>(reader.number("mix", 0.5, 0.0, 1.0));
    return echo;
}

// The defaults come from the Envelope struct itself, so a change there also changes what an
// omitted field means.
SoundRecipe::Envelope parse_envelope(const FieldReader& reader) {
    reader.warn_unknown({"attack", "decay", "sustain", "release"});
    SoundRecipe::Envelope envelope;
    envelope.attack = static_cast<float>(reader.number("attack", envelope.attack, 0.0, 10.0));
    envelope.decay = static_cast<float>(reader.number("decay", envelope.decay, 0.0, 10.0));
    envelope.sustain = static_cast<float>(reader.number("sustain", envelope.sustain, 0.0, 1.0));
    envelope.release = static_cast<float>(reader.number("release", envelope.release, 0.0, 10.0));
    return envelope;
}

// Shared by vibrato and tremolo, whose depths have different units; the caller sets the limits to
// match, 12 semitones for vibrato and a share of 1 for tremolo. Both fields are required, but a 0
// in either leaves the wobble inactive.
SoundRecipe::Wobble parse_wobble(const FieldReader& reader, double max_rate, double max_depth) {
    reader.warn_unknown({"rate", "depth"});
    SoundRecipe::Wobble wobble;
    wobble.rate_hz = static_cast<float>(reader.required_number("rate", 0.0, max_rate));
    wobble.depth = static_cast<float>(reader.required_number("depth", 0.0, max_depth));
    return wobble;
}

// The layer's own pitch: "freq" in hertz or "note" as a name; empty when neither is given.
std::optional<float> parse_base_frequency(const FieldReader& reader) {
    if (reader.has("freq") && reader.has("note")) {
        throw RecipeError{reader.field("freq"), "give either freq or note, not both"};
    }
    if (reader.has("freq")) {
        return static_cast<float>(reader.number("freq", 0.0, 20.0, 20000.0));
    }
    if (reader.has("note")) {
        std::string name = reader.string("note");
        auto frequency = SoundRecipeParser::note_frequency(name);
        if (!frequency) {
            throw RecipeError{reader.field("note"), "\"" + name + "\" is not a note name (such as A4, C#5 or Bb3)"};
        }
        return frequency;
    }
    return std::nullopt;
}

// One step of a sequence: frequencies (empty for a rest), a velocity, and whether it holds the
// note before.
struct Step {
    std::vector<float> frequencies;
    float velocity = 1.0f;
    bool tie = false;
    bool rest = false;
};

// Reads one token. "C4+E4:0.5" gives two frequencies and a velocity of 0.5; "-" and "." return
// early with only their flag set. `base` is the layer's own pitch, which "x" stands for, and
// `field` is used for error messages only.
Step parse_step(std::string_view token, std::optional<float> base, const std::string& field, bool noise) {
    Step step;
    if (token == "-") {
        step.tie = true;
        return step;
    }
    if (token == ".") {
        step.rest = true;
        return step;
    }
    std::string_view pitches = token;
    if (auto colon = token.find(':'); colon != std::string_view::npos) {
        pitches = token.substr(0, colon);
        // strtod needs text that ends in a null character, which a string_view does not promise,
        // hence the copy.
        std::string velocity_text(token.substr(colon + 1));
        char* end = nullptr;
        double velocity = std::strtod(velocity_text.c_str(), &end);
        // Empty text must be tested on its own: strtod would stop at its start, which is also its
        // end, and "C4:" would pass as velocity 0. The end test refuses trailing characters as in
        // "0.5x", and the negated comparison also refuses NaN, for which every ordered comparison
        // is false.
        if (velocity_text.empty() || end != velocity_text.c_str() + velocity_text.size() || !(velocity >= 0.0) ||
            velocity > 1.0) {
            throw RecipeError{field, "step \"" + std::string(token) + "\": the velocity after ':' must be between 0 and 1"};
        }
        step.velocity = static_cast<float>(velocity);
    }
    std::size_t begin = 0;
    // The bound is <= so that an empty piece after a final '+' is still looked at: in "C4+" the
    // second round sees an empty pitch, which is no note name, and the step is refused instead of
    // quietly becoming C4.
    while (begin <= pitches.size()) {
        std::size_t plus = pitches.find('+', begin);
        std::string_view pitch = pitches.substr(begin, plus == std::string_view::npos ? std::string_view::npos : plus - begin);
        if (pitch == "x") {
            if (!base && !noise) {
                throw RecipeError{field, "step \"x\" needs the layer's freq or note"};
            }
            // Only a noise layer can get here without a base pitch; it gets 0 as a placeholder, as
            // noise ignores frequencies.
            step.frequencies.push_back(base.value_or(0.0f));
        } else if (auto frequency = SoundRecipeParser::note_frequency(pitch)) {
            step.frequencies.push_back(*frequency);
        } else {
            throw RecipeError{field, "step \"" + std::string(token) + "\" is not a note (C5, F#4, Bb3), x, a chord (C4+E4), - or ."};
        }
        if (plus == std::string_view::npos) {
            break;
        }
        begin = plus + 1;
    }
    return step;
}

// Expands the "notes" string into layer.notes and sets layer.end_seconds. It reads layer.wave, so
// the waveform must be parsed first. "step" is in beats: at tempo 120 a beat lasts 0.5 s, so a
// step of 0.5 lasts 0.25 s.
void parse_sequence(const FieldReader& reader, SoundRecipe::Layer& layer, double beat_seconds, std::optional<float> base) {
    std::string text = reader.string("notes");
    double step_seconds = reader.required_number("step", 1.0 / 64.0, 16.0) * beat_seconds;
    int repeat = static_cast<int>(reader.number("repeat", 1, 1, kMaxRepeat));
    double gate = reader.number("gate", 1.0, 0.01, 1.0);
    double start = reader.number("start", 0.0, 0.0, kMaxClipSeconds);
    const std::string field = reader.field("notes");
    const bool noise = layer.wave == SoundRecipe::Waveform::Noise;

    std::vector<Step> steps;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        // A bar line is for the eye only and takes no time. Tokens are split at white space, so it
        // has to stand apart from the notes around it.
        if (token == "|") {
            continue;
        }
        steps.push_back(parse_step(token, base, field, noise));
    }
    if (steps.empty()) {
        throw RecipeError{field, "has no steps"};
    }
    // With this ruled out, a tie that finds no note to hold can only follow a rest, and then it
    // just makes the rest longer.
    if (steps.front().tie) {
        throw RecipeError{field, "starts with \"-\", which holds a note that is not there"};
    }

    // Each pattern of the repeat becomes notes; a "-" lengthens the note before it by one step.
    double pattern_seconds = step_seconds * static_cast<double>(steps.size());
    for (int r = 0; r < repeat; ++r) {
        double pattern_start = start + r * pattern_seconds;
        // Set anew for each repeat, so a tie never reaches back into the pattern before. It is an
        // index because push_back may move the notes and leave a pointer dangling.
        int last_note = -1; // index into layer.notes of the note a tie lengthens, -1 after a rest
        int length_steps = 0;
        // A note's gate is known only once the next note or rest, or the end of the pattern, shows
        // how many steps it held. With 0.25 s steps and a gate of 0.8, "C4 - - E4" gives C4 a gate
        // of 3 * 0.25 * 0.8 = 0.6 s, and E4 starts at 0.75 s.
        auto close_note = [&] {
            if (last_note >= 0) {
                layer.notes[last_note].gate_seconds = length_steps * step_seconds * gate;
            }
        };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.tie) {
                if (last_note >= 0) {
                    ++length_steps;
                }
                continue;
            }
            close_note();
            last_note = -1;
            if (step.rest) {
                continue;
            }
            SoundRecipe::Note note;
            // Worked out from the step's index instead of by adding up steps, so rounding errors
            // do not pile up over a long pattern.
            note.start_seconds = pattern_start + static_cast<double>(i) * step_seconds;
            note.frequencies_hz = step.frequencies;
            note.velocity = step.velocity;
            layer.notes.push_back(std::move(note));
            // Tested after every note, so a sequence that is far too long stops at the limit and
            // is not built in full first.
            if (static_cast<int>(layer.notes.size()) > kMaxNotesPerLayer) {
                throw RecipeError{field, "makes more than " + std::to_string(kMaxNotesPerLayer) + " notes"};
            }
            last_note = static_cast<int>(layer.notes.size()) - 1;
            length_steps = 1;
        }
        // The last note of a pattern has no later step to close it.
        close_note();
    }
    // Counts whole steps whatever the gate or closing rests: "C4 . . ." in 0.25 s steps, played
    // twice, ends at 2 s although its last note starts at 1 s.
    layer.end_seconds = start + repeat * pattern_seconds;
}

// Builds a layer from either a "notes" sequence or a single note with "length". The waveform and
// the base pitch are read before the notes, because both decide which steps are valid.
SoundRecipe::Layer parse_layer(const FieldReader& reader, double beat_seconds) {
    reader.warn_unknown({"wave", "duty", "gain", "unison", "detune", "envelope", "pitch", "vibrato", "tremolo", "filter",
                         "echo", "freq", "note", "start", "length", "velocity", "notes", "step", "repeat", "gate",
                         "comment"});
    SoundRecipe::Layer layer;
    layer.wave = parse_waveform(reader);
    layer.duty = static_cast<float>(reader.number("duty", 0.5, 0.05, 0.95));
    layer.gain = static_cast<float>(reader.number("gain", 1.0, 0.0, 4.0));
    layer.unison = static_cast<int>(reader.number("unison", 1, 1, 8));
    layer.detune_cents = static_cast<float>(reader.number("detune", 0.0, 0.0, 100.0));
    if (reader.has("envelope")) layer.envelope = parse_envelope(reader.object("envelope"));
    if (reader.has("pitch")) {
        FieldReader pitch = reader.object("pitch");
        pitch.warn_unknown({"from", "to", "time"});
        layer.glide.from_semitones = static_cast<float>(pitch.number("from", 0.0, -48.0, 48.0));
        layer.glide.to_semitones = static_cast<float>(pitch.number("to", 0.0, -48.0, 48.0));
        // Left out, this is -1, which makes the glide last for the note's whole gate.
        layer.glide.seconds = static_cast<float>(pitch.number("time", -1.0, 0.001, kMaxClipSeconds));
    }
    if (reader.has("vibrato")) layer.vibrato = parse_wobble(reader.object("vibrato"), 50.0, 12.0);
    if (reader.has("tremolo")) layer.tremolo = parse_wobble(reader.object("tremolo"), 100.0, 1.0);
    if (reader.has("filter")) layer.filter = parse_filter(reader.object("filter"));
    if (reader.has("echo")) layer.echo = parse_echo(reader.object("echo"));

    std::optional<float> base = parse_base_frequency(reader);
    if (reader.has("notes")) {
        if (reader.has("length")) {
            throw RecipeError{reader.field("length"), "is for a single note; a sequence takes its lengths from step"};
        }
        parse_sequence(reader, layer, beat_seconds, base);
    } else {
        // Noise has no pitch, so it is the one waveform that may do without both freq and note.
        if (!base && layer.wave != SoundRecipe::Waveform::Noise) {
            throw RecipeError{reader.field("freq"), "is missing (give freq, note or notes)"};
        }
        SoundRecipe::Note note;
        note.start_seconds = reader.number("start", 0.0, 0.0, kMaxClipSeconds);
        note.gate_seconds = reader.required_number("length", 0.001, kMaxClipSeconds);
        note.velocity = static_cast<float>(reader.number("velocity", 1.0, 0.0, 1.0));
        note.frequencies_hz.push_back(base.value_or(0.0f));
        // The release and echo are not part of the end; parse_clip accounts for them in its tail.
        layer.end_seconds = note.start_seconds + note.gate_seconds;
        layer.notes.push_back(std::move(note));
    }
    return layer;
}

// How long an echo keeps sounding after its input stops: until a repeat is below -60 dB.
double echo_tail_seconds(const SoundRecipe::Echo& echo) {
    if (!echo.active()) {
        return 0.0;
    }
    int repeats = 1;
    if (echo.feedback > 0.0f) {
        // Repeat n has level mix * feedback^(n-1), so the count is found by solving mix *
        // feedback^n = 0.001, which is -60 dB. With mix and feedback both 0.5 that is ln(0.002) /
        // ln(0.5) = 8.97, so 9 repeats; at a delay of 0.25 s the tail is 2.25 s. Feedback is above
        // 0 and at most 0.9 here, so the divisor is never 0.
        repeats = static_cast<int>(std::ceil(std::log(0.001 / std::max(echo.mix, 0.001f)) / std::log(echo.feedback)));
        // A mix of 1 with feedback 0.9 would come to 66 repeats and is held at 64; a very quiet
        // echo still counts for one.
        repeats = std::clamp(repeats, 1, 64);
    }
    return repeats * echo.delay_seconds;
}

// Builds one recipe or throws; nothing reaches the result list unless the whole clip parsed.
SoundRecipe parse_clip(const std::string& name, const Json& json, int sample_rate, DataReader& data) {
    const std::string clip = DataReader::path("clips", name);
    if (!json.is_object()) {
        throw RecipeError{clip, "must be an object, not " + DataReader::describe(json)};
    }
    FieldReader reader(json, clip, data);
    reader.warn_unknown({"tempo", "loop", "duration", "peak", "seed", "layers", "filter", "echo", "comment"});

    SoundRecipe recipe;
    recipe.name = name;
    recipe.sample_rate = sample_rate;
    // Without a tempo a beat lasts one second, so "step" then reads as seconds. The lower limit of
    // 20 also keeps the division away from 0.
    double beat_seconds = 60.0 / reader.number("tempo", 60.0, 20.0, 400.0);
    recipe.loop = reader.boolean("loop", false);
    recipe.duration_seconds = reader.number("duration", 0.0, 0.0, kMaxClipSeconds);
    recipe.peak = static_cast<float>(reader.number("peak", 0.8, 0.01, 1.0));
    if (reader.has("seed")) {
        // The upper limit is the largest value a std::uint32_t holds, so the cast below cannot
        // overflow, and a double represents every whole number in this range exactly.
        double seed = reader.number("seed", 0.0, 0.0, 4294967295.0);
        if (seed != std::floor(seed)) {
            throw RecipeError{reader.field("seed"), "must be a whole number"};
        }
        recipe.seed = static_cast<std::uint32_t>(seed);
    } else {
        // FNV-1a of the name: every clip gets its own noise, the same on every run.
        std::uint32_t hash = 2166136261u;
        // Unsigned char keeps bytes of 128 and above from turning into negative numbers before the
        // XOR; the multiplication is meant to wrap at 32 bits. Renaming a clip without a given
        // seed therefore changes its noise.
        for (unsigned char c : name) {
            hash = (hash ^ c) * 16777619u;
        }
        recipe.seed = hash;
    }
    if (reader.has("filter")) recipe.filter = parse_filter(reader.object("filter"));
    if (reader.has("echo")) recipe.echo = parse_echo(reader.object("echo"));

    if (!reader.has("layers")) {
        throw RecipeError{reader.field("layers"), "is missing"};
    }
    const Json& layers = reader.at("layers");
    if (!layers.is_array() || layers.empty()) {
        throw RecipeError{reader.field("layers"), "must be a list of at least one layer"};
    }
    if (layers.size() > static_cast<std::size_t>(kMaxLayers)) {
        throw RecipeError{reader.field("layers"), "has more than " + std::to_string(kMaxLayers) + " layers"};
    }
    double end = 0.0;
    // Starts from the clip's own echo; each note below can only raise it.
    double tail = echo_tail_seconds(recipe.echo);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string path = DataReader::index(reader.field("layers"), i);
        if (!layers[i].is_object()) {
            throw RecipeError{path, "must be an object, not " + DataReader::describe(layers[i])};
        }
        recipe.layers.push_back(parse_layer(FieldReader(layers[i], path, data), beat_seconds));
        const SoundRecipe::Layer& layer = recipe.layers.back();
        end = std::max(end, layer.end_seconds);
        double layer_tail = layer.envelope.release + echo_tail_seconds(layer.echo);
        for (const auto& note : layer.notes) {
            // How far the note rings on past the end of its layer. A note at 1.75 s with a gate of
            // 0.2 s and a release of 0.3 s, in a layer that ends at 2 s without echo, gives 0.25
            // s. The result is negative when closing rests outlast the sound, and the maximum then
            // leaves the tail as it was.
            tail = std::max(tail, note.start_seconds + note.gate_seconds + layer_tail - layer.end_seconds);
        }
    }
    if (recipe.loop && recipe.duration_seconds <= 0.0 && end <= 0.0) {
        throw RecipeError{reader.field("duration"), "a loop needs a duration or a sequence to take its length from"};
    }
    // A given duration has been held to the limit already; this covers clips whose length follows
    // from their notes, which repeats and slow tempos can stretch far beyond it.
    if (recipe.duration_seconds <= 0.0 && end + tail > kMaxClipSeconds) {
        throw RecipeError{reader.field("layers"), "make the clip longer than " + format_number(kMaxClipSeconds) + " seconds"};
    }
    return recipe;
}

} // namespace

// Takes a capital letter, an optional # or b, and one octave digit; anything else gives nothing,
// and the caller words the error. "Bb3" is semitone 11 - 1 = 10, so MIDI note 12 * 4 + 10 = 58 and
// about 233.1 Hz.
std::optional<float> SoundRecipeParser::note_frequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) {
        return std::nullopt;
    }
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitoneOfLetter[letter - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Exactly one character must be left. The length test comes first because for "C#" pos is
    // already past the end and name[pos] must not be read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') {
        return std::nullopt;
    }
    int octave = name[pos] - '0';
    // MIDI numbering, with C4 at 60 and A4, the 440 Hz reference, at 69. An accidental may cross
    // the octave: "Cb4" gives 59, the same as "B3".
    int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Returns the clips that parsed, which may be none; problems go to the reader and are not thrown
// to the caller.
std::vector<SoundRecipe> SoundRecipeParser::parse(std::string_view json_text, std::string_view file_label) {
    std::vector<SoundRecipe> recipes;
    DataIssues issues;
    DataReader reader{std::string(file_label), issues};
    const std::optional<Json> root = reader.parse_object(json_text, "with a \"clips\" object");
    if (!root) return recipes;
    const Json* clips = reader.object(*root, "", "clips", Need::Required, "{\"click\": {...}}");
    if (!clips) return recipes;
    reader.unknown_keys(*root, "", {"sample_rate", "clips", "comment"});
    int sample_rate = 44100;
    // One rate serves all clips, and a bad one costs a warning, not the clips.
    if (!reader.whole(*root, "", "sample_rate", sample_rate, 8000, 96000)) {
        reader.warning("sample_rate", "using 44100");
    }
    // nlohmann::json keeps object keys sorted, so recipes come out in name order however the file
    // lists them. The same text thus gives the same order every time, which SoundLibrary's cache
    // relies on when it matches clips to recipes by position.
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        // The try sits inside the loop so that a failed clip does not end the reading of those
        // after it.
        try {
            recipes.push_back(parse_clip(it.key(), it.value(), sample_rate, reader));
        } catch (const RecipeError& error) {
            if (!error.problem.empty()) reader.error(error.field, error.problem);
            reader.warning(DataReader::path("clips", it.key()), "the clip is skipped");
        } catch (const Json::exception& error) {
            reader.error(DataReader::path("clips", it.key()), std::string(error.what()) + "; the clip is skipped");
        }
    }
    return recipes;
}

} // namespace engine
