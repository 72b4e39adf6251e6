#pragma once
// SoundRecipe: the description of one synthesised clip, as read from assets/sounds/recipes.json
// by SoundRecipeParser and turned into samples by SoundSynth.
//
// A clip is a sum of layers. A layer is one instrument (an oscillator with its envelope, pitch
// glide, vibrato, tremolo, filter and echo) playing a list of notes; a note is a start time, a
// held (gate) time and one or more frequencies (several make a chord). After the layers are mixed
// the clip's own filter and echo apply, and the result is scaled so that its loudest sample has
// the clip's peak level.
//
// Units: times in seconds, frequencies in hertz, levels and gains as linear factors, pitch
// offsets in semitones. Times are measured from the start of the clip.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SoundRecipe {
    enum class Waveform { Sine, Square, Saw, Triangle, Noise };
    enum class FilterType { None, LowPass, HighPass, BandPass };

    // Attack rises linearly to 1, decay falls to the sustain level, which holds until the gate
    // ends; release then falls to silence.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.0f;
        float sustain = 1.0f;
        float release = 0.02f;
    };

    // A second-order filter. With cutoff_end_hz > 0 the cutoff glides from cutoff_hz to
    // cutoff_end_hz over each note (the filter then runs per note); otherwise one filter runs over
    // the whole layer, so it stays settled across the seam of a looping clip.
    struct Filter {
        FilterType type = FilterType::None;
        float cutoff_hz = 1000.0f;
        float cutoff_end_hz = 0.0f;
        float q = 0.707f;
        [[nodiscard]] bool active() const { return type != FilterType::None; }
        [[nodiscard]] bool sweeps() const { return active() && cutoff_end_hz > 0.0f; }
    };

    // A feedback delay: every repeat comes delay_seconds after the one before, feedback times as
    // loud; mix is the level of the first repeat against the dry sound.
    struct Echo {
        float delay_seconds = 0.0f;
        float feedback = 0.0f;
        float mix = 0.0f;
        [[nodiscard]] bool active() const { return delay_seconds > 0.0f && mix > 0.0f; }
    };

    // The pitch of each note glides from from_semitones to to_semitones over seconds (or over the
    // note's gate when seconds < 0) and stays there.
    struct Glide {
        float from_semitones = 0.0f;
        float to_semitones = 0.0f;
        float seconds = -1.0f;
        [[nodiscard]] bool active() const { return from_semitones != 0.0f || to_semitones != 0.0f; }
    };

    // A low-frequency wobble: vibrato depth in semitones, tremolo depth as the share of the level
    // it takes away at its lowest point.
    struct Wobble {
        float rate_hz = 0.0f;
        float depth = 0.0f;
        [[nodiscard]] bool active() const { return rate_hz > 0.0f && depth > 0.0f; }
    };

    struct Note {
        double start_seconds = 0.0;
        double gate_seconds = 0.0;
        std::vector<float> frequencies_hz; // several for a chord; ignored by noise
        float velocity = 1.0f;
    };

    struct Layer {
        Waveform wave = Waveform::Sine;
        float duty = 0.5f; // share of each period a square wave is high
        float gain = 1.0f;
        int unison = 1;           // voices per frequency, spread over detune_cents
        float detune_cents = 0.0f; // spread between the lowest and the highest unison voice
        Envelope envelope;
        Glide glide;
        Wobble vibrato;
        Wobble tremolo;
        Filter filter;
        Echo echo;
        std::vector<Note> notes;
        // Where the layer's notes end (a sequence ends after its last step, rests included).
        double end_seconds = 0.0;
    };

    std::string name;
    int sample_rate = 44100;
    bool loop = false;
    // Length of the clip; 0 means "until the last note and its echo have died away" for a one-shot
    // and "the length of the longest sequence" for a loop.
    double duration_seconds = 0.0;
    float peak = 0.8f; // level of the loudest sample after normalising, in (0, 1]
    std::uint32_t seed = 0; // noise seed; the parser derives it from the name unless one is given
    std::vector<Layer> layers;
    Filter filter;
    Echo echo;
};

} // namespace engine
