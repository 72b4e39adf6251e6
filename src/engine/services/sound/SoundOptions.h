#pragma once
// SoundOptions: how SoundService::play_sound starts a sound effect:
//   sound.play_sound("spray_loop", {.volume = 0.7f, .loop = true});

namespace engine {

struct SoundOptions {
    float volume = 1.0f; // 0 to 1
    float pitch = 1.0f;  // playback speed factor, 0.25 to 4; 2 is an octave up and half as long
    bool loop = false;
};

} // namespace engine
