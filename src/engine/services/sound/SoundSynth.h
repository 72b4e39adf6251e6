#pragma once
// SoundSynth: turns a SoundRecipe into a SoundClip.
//
// Rendering is deterministic: the same recipe gives the same samples on every run (noise comes
// from a hash of the clip's seed and the sample index, never from a global generator). The result
// is normalised to the recipe's peak level and never leaves [-1, 1].
//
// Looping clips are rendered so that their seam does not click: the notes are repeated one loop
// earlier, the render starts that much before the clip so that releases, echoes and filters
// carry over the seam, noise repeats with the loop, and pitches and wobble rates are rounded to a
// whole number of periods per loop (at most half a period per loop off, which nobody hears).

#include "engine/services/sound/SoundClip.h"
#include "engine/services/sound/SoundRecipe.h"

namespace engine {

class SoundSynth {
public:
    [[nodiscard]] static SoundClip render(const SoundRecipe& recipe);
};

} // namespace engine
