#pragma once
// GameSound: the game's one gateway to the sound service (music, effects, global volumes), so
// that game code does not depend on which backend runs (the mixer on the desktop, the silent
// recorder headless). Every call is safe without a sound service: it does nothing and returns -1.

#include <string>

namespace Common::BaseLogic {

class GameSound {
public:
    // Starts a clip as music; returns its id or -1.
    static int PlayMusic(const std::string& clip, float volume, bool loop, bool keepAcrossScenes,
                         float fadeIn = 0.0f, float fadeOut = 0.0f);
    static int PlaySound(const std::string& clip, float volume = 1.0f);
    static int PlayLoop(const std::string& clip, float volume = 1.0f);
    static void Stop(int id);
    static void SetSoundVolume(float volume);
    static void SetMusicVolume(float volume);
};

} // namespace Common::BaseLogic
