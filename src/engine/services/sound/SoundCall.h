#pragma once
// SoundCall: one call the game made on the sound service, as the headless backend records it, so
// tests can check what the game asked to play. Fields a call does not have keep their defaults.

#include <string>

namespace engine {

struct SoundCall {
    std::string op;      // the function's name: "play_music", "play_sound", "stop", "pause_all", ...
    std::string clip;    // clip of a play call
    std::string owner;   // owner of pause_all / resume_all
    float volume = 0.0f; // volume of a play or volume call, the gain of set_ads_gain
    int id = -1;         // the id returned by a play call, or the id a call acted on
    bool loop = false;   // loop flag of a play call
};

} // namespace engine
