#pragma once
// SoundCall: one call the game made on the sound service, as the headless backend records it, so
// tests can check what the game asked to play. Fields a call does not have keep their defaults.

#include <string>

namespace engine {

struct SoundCall {
    std::string op;      // the function's name: "play_music", "play_sound", "stop", "suspend", ...
    std::string clip;    // clip of a play call
    std::string holder;  // holder of suspend / release_suspend
    float volume = 0.0f; // volume of a play or volume call
    int id = -1;         // the id returned by a play call, or the id a call acted on
    bool loop = false;   // loop flag of a play call
};

} // namespace engine
