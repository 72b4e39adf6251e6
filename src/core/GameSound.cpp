/*
 * Passes sound requests to the running engine's sound service, which each call looks up afresh
 * through Service(). With no engine the calls do nothing, and the play calls return -1, as they
 * also do for an empty clip name. Callers keep the returned id to stop that sound later.
 */
#include "core/GameSound.h"

#include "engine/runtime/Engine.h"

namespace Common::BaseLogic {

namespace {
// Checks has_current() first, so calls made before the engine exists or after it is gone get null.
engine::SoundService* Service() { return engine::Engine::has_current() ? &engine::Engine::current().sound() : nullptr; }
} // namespace

int GameSound::PlayMusic(const std::string& clip, float volume, bool loop, bool keepAcrossScenes, float fadeIn,
                         float fadeOut) {
    auto* s = Service();
    if (!s || clip.empty()) {
        return -1;
    }
    return s->play_music(clip, engine::MusicOptions{.volume = volume,
                                                    .loop = loop,
                                                    .keep_across_scenes = keepAcrossScenes,
                                                    .fade_in_seconds = fadeIn,
                                                    .fade_out_seconds = fadeOut});
}

int GameSound::PlaySound(const std::string& clip, float volume) {
    auto* s = Service();
    return s && !clip.empty() ? s->play_sound(clip, engine::SoundOptions{.volume = volume}) : -1;
}

// Differs from PlaySound only in the loop flag, so keep the id to end it with Stop.
int GameSound::PlayLoop(const std::string& clip, float volume) {
    auto* s = Service();
    return s && !clip.empty() ? s->play_sound(clip, engine::SoundOptions{.volume = volume, .loop = true}) : -1;
}

void GameSound::Stop(int id) {
    // Skips the -1 of a failed play, so callers can pass a stored id unchecked.
    if (auto* s = Service(); s && id > 0) {
        s->stop(id);
    }
}

void GameSound::StopAllSounds() {
    if (auto* s = Service()) {
        s->stop_all_sounds();
    }
}

void GameSound::SetSoundVolume(float volume) {
    if (auto* s = Service()) {
        s->set_sound_volume(volume);
    }
}

void GameSound::SetMusicVolume(float volume) {
    if (auto* s = Service()) {
        s->set_music_volume(volume);
    }
}

} // namespace Common::BaseLogic
