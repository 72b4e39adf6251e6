#pragma once
// SoundClip: one piece of audio the game can play, as mono floating-point samples in [-1, 1] at
// its own sample rate. Clips are synthesised at start-up (SoundSynth) and handed to the sound
// service by name; once handed over they never change, so backends may keep converted copies.

#include <cstddef>
#include <vector>

namespace engine {

struct SoundClip {
    int sample_rate = 44100;   // samples per second
    std::vector<float> samples; // mono, one float a sample
    // True when the last sample runs on into the first without a click, so the clip loops cleanly.
    bool loops_seamlessly = false;

    [[nodiscard]] double duration_seconds() const {
        return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
    }

    // A clip of silence of the given length; tests use it as a stand-in of known duration.
    [[nodiscard]] static SoundClip silence(double seconds, int sample_rate = 44100) {
        SoundClip clip;
        clip.sample_rate = sample_rate;
        clip.samples.assign(seconds > 0 ? static_cast<std::size_t>(seconds * sample_rate + 0.5) : 0, 0.0f);
        return clip;
    }
};

} // namespace engine
