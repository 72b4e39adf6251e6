#pragma once
// SoundClipStats: levels and shape of a clip, for checking synthesised sounds without listening:
// the preview tool prints them and the tests hold every shipped clip to the limits below.
//
//   SoundClipStats stats = SoundClipStats::of(clip);
//   if (!stats.problems().empty()) ...
//
// Levels are linear sample values (1 is full scale).

#include "engine/services/sound/SoundClip.h"

#include <string>
#include <vector>

namespace engine {

struct SoundClipStats {
    float peak = 0.0f;        // loudest sample, absolute
    float rms = 0.0f;         // root mean square over the whole clip
    float dc = 0.0f;          // mean sample: an offset that only wastes headroom
    int clipped = 0;          // samples at or beyond full scale (|s| >= 0.999)
    // A rough "how high does it sound": the frequency of a sine with the same ratio of slope to
    // level (RMS of the sample steps over the RMS level). Soft pads sit in the hundreds of hertz,
    // hiss and clicks in the thousands.
    float brightness_hz = 0.0f;
    float first = 0.0f;       // first and last samples
    float last = 0.0f;
    // For loops: the jump from the last sample back to the first, and the largest step between
    // neighbouring samples on either side of that seam (the last and first 64 samples). A clean
    // seam jumps no more than the sound around it moves anyway.
    float seam_step = 0.0f;
    float steps_near_seam = 0.0f;

    [[nodiscard]] static SoundClipStats of(const SoundClip& clip);

    // True when playing the clip in a loop would click at the seam.
    [[nodiscard]] bool seam_clicks() const;
    // True when the clip ends close enough to silence not to click when it stops.
    [[nodiscard]] bool ends_in_silence() const;

    // What is wrong with a clip a player would hear in the game, as plain sentences; empty when
    // nothing is. Checks clipping, a clip so quiet it is not heard or so loud it dominates, a DC
    // offset, a click at the loop seam (loops) and a one-shot that does not end in silence.
    [[nodiscard]] std::vector<std::string> problems(bool loops) const;

    // The limits problems() holds a clip to.
    static constexpr float kMinRms = 0.02f;
    static constexpr float kMaxRms = 0.35f;
    static constexpr float kMaxDc = 0.02f;
    static constexpr float kMaxEndLevel = 0.01f;
    static constexpr float kSeamTolerance = 2.0f;   // seam_step may be this many times steps_near_seam
    static constexpr float kSeamQuietStep = 0.002f; // ... or this small, for near-silent seams
};

} // namespace engine
