#pragma once
// SoundRecipeParser: reads the sound recipes file (assets/sounds/recipes.json) into SoundRecipes.
//
// The file is one JSON object: {"sample_rate": 44100, "clips": {"click": {...}, ...}}. Every
// clip is checked on its own; a clip with a data error is reported in the log with the file, the
// clip and the field (for example `layers[1].envelope.sustain`) and left out, and the others are
// still read. Unknown fields are reported as warnings and ignored. The format of a clip:
//
//   tempo     beats per minute for the "step" of sequences (default 60: one beat a second)
//   loop      true for clips played in a loop; the synthesiser makes their seam click-free
//   duration  seconds; optional (see SoundRecipe::duration_seconds)
//   peak      level of the loudest sample, (0, 1], default 0.8
//   seed      noise seed, optional
//   layers    array of layers (below), at least one
//   filter    {type: lowpass|highpass|bandpass, cutoff, cutoff_end, q} over the mixed clip
//   echo      {delay, feedback, mix} over the mixed clip
//
// A layer: wave (sine|square|saw|triangle|noise), duty, gain, unison, detune (cents), envelope
// {attack, decay, sustain, release}, pitch {from, to, time} (semitones), vibrato {rate, depth},
// tremolo {rate, depth}, filter, echo, and either one note (freq in Hz or note such as "A4",
// start, length, velocity) or a sequence: notes (a string of steps), step (beats a step), repeat,
// gate (share of each note that is held), start (seconds), with freq/note giving the pitch of "x".
// Steps are separated by spaces: a note name ("C5", "F#4", "Bb3"), "x" (the layer's own pitch),
// a chord joined by "+" ("C4+E4+G4"), any of them with ":velocity" ("x:0.4"); "-" holds the step
// before one step longer, "." is a rest and "|" (a bar line) is skipped.

#include "engine/services/sound/SoundRecipe.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class SoundRecipeParser {
public:
    // Parses a whole recipes file; file_label names the file in log messages.
    [[nodiscard]] static std::vector<SoundRecipe> parse(std::string_view json_text, std::string_view file_label);

    // Frequency in hertz of a note name such as "A4" (440), "C#5" or "Bb3"; empty when the text
    // is not a note name. Octaves 0 to 9.
    [[nodiscard]] static std::optional<float> note_frequency(std::string_view name);
};

} // namespace engine
