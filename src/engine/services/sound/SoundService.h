#pragma once
// SoundService: the game's one way to make sound. Music and sound effects are started from clips
// by name and then handled through the int id each start returns.
//
// Backends: MixerSoundService (SDL2_mixer, the desktop and phone build) and HeadlessSoundService
// (silent, records every call; tests and the automatic player). Both derive from
// SoundServiceBase, which holds everything but the device, so they behave the same.
//
// Call everything on the main thread. Time moves only through update(), which the frame loop calls
// once a frame with the unscaled frame time: fades and the end of clips follow it, so a frozen
// game time (time scale 0) does not freeze sound, and tests drive it by hand.
//
// Gains multiply: a voice sounds at its own volume x its fade x the global volume of its kind
// (music or sound effects, the player's settings) x the ads gain. The ads gain belongs to the
// advertisement code alone: it mutes the game while an advert plays without touching the player's
// settings, so the settings popup never shows a volume an advert has changed.
//
// pause_all(owner) holds every voice paused without touching any volume or any voice's own
// pause; it is held per owner ("ads", "settings", ...), and sound comes back only once every
// owner has let go, so an advert closing never lifts a pause something else still holds.
//
// In use (main picks the backend; the boot fills it from the recipes file):
//   std::unique_ptr<SoundService> sound = headless ? std::make_unique<HeadlessSoundService>()
//                                                  : std::make_unique<MixerSoundService>();
//   SoundLibrary::load_file(assets / "sounds" / "recipes.json", *sound);
//   int music = sound->play_music("music_menu", {.volume = 0.8f, .keep_across_scenes = true});
//   int spray = sound->play_sound("spray_loop", {.loop = true});
//   sound->set_sound_volume(0.0f);                        // the player's switch
//   sound->set_ads_gain(0.0f); sound->pause_all("ads");  // an advert opens ...
//   sound->set_ads_gain(1.0f); sound->resume_all("ads"); // ... and closes
//   sound->update(unscaled_dt);                           // every frame

#include "engine/services/sound/MusicOptions.h"
#include "engine/services/sound/SoundClip.h"
#include "engine/services/sound/SoundOptions.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SoundService {
public:
    virtual ~SoundService() = default;

    // [SECTION] clips
    // Hands over a clip under a name. A name can be given once; a second clip under the same name
    // is refused (false) so that a playing clip never changes under the listener.
    virtual bool add_clip(std::string name, std::shared_ptr<const SoundClip> clip) = 0;
    [[nodiscard]] virtual bool has_clip(std::string_view name) const = 0;

    // [SECTION] music
    // Starts a clip as music and returns its id, or -1 when the clip is unknown (logged once a
    // name). Only one music is heard at a time: starting music stops other music that is not kept
    // across scenes (with its fade-out); music kept across scenes is held silent under a newer,
    // scene-bound music and comes back when that one stops. Starting kept music replaces any
    // other music.
    virtual int play_music(std::string_view clip, const MusicOptions& options = {}) = 0;
    // Stops every music, each with its own fade-out.
    virtual void stop_music() = 0;

    // [SECTION] sound effects
    // Starts a one-shot or looping sound; returns its id, or -1 when the clip is unknown.
    virtual int play_sound(std::string_view clip, const SoundOptions& options = {}) = 0;
    // Stops every sound effect at once; music plays on.
    virtual void stop_all_sounds() = 0;
    // Stops every sound effect and every music (music with its fade-out).
    virtual void stop_all() = 0;

    // [SECTION] one voice, music or effect (unknown or finished ids are ignored)
    virtual void stop(int id) = 0; // with the voice's fade-out, if it has one
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void set_volume(int id, float volume) = 0; // 0 to 1, at once
    // True from the start until the voice ends, is stopped or is paused with pause(). pause_all()
    // or a newer music over kept music does not change it.
    [[nodiscard]] virtual bool is_playing(int id) const = 0;
    [[nodiscard]] virtual bool is_paused(int id) const = 0;

    // [SECTION] the player's volumes, 0 to 1, applied at once to everything playing
    virtual void set_sound_volume(float volume) = 0;
    virtual void set_music_volume(float volume) = 0;
    [[nodiscard]] virtual float sound_volume() const = 0;
    [[nodiscard]] virtual float music_volume() const = 0;

    // [SECTION] ads gain, 0 to 1 (1 at start), applied at once to everything playing
    // Multiplies every voice, music and effects alike, on top of the player's volumes.
    virtual void set_ads_gain(float gain) = 0;
    [[nodiscard]] virtual float ads_gain() const = 0;

    // [SECTION] pause of all game sound
    // While any owner holds it, every voice is paused (its time stands still) and sounds started
    // meanwhile start paused and wait. Owners are names ("ads"); holding twice under one name is
    // holding once (an advert that says "open" twice closes once), and resuming under a name
    // that does not hold does nothing, so one owner can never end another's pause.
    virtual void pause_all(std::string_view owner) = 0;
    virtual void resume_all(std::string_view owner) = 0;
    [[nodiscard]] virtual bool is_all_paused() const = 0;
    [[nodiscard]] virtual bool is_all_paused_by(std::string_view owner) const = 0;

    // [SECTION] frame and scene
    // Advances fades and clip ends by the unscaled frame time, in seconds. Call once a frame.
    virtual void update(float unscaled_dt_seconds) = 0;
    // Called by the engine when a new scene replaces the old one: music not kept across scenes
    // stops (with its fade-out) and looping effects stop, since whatever looped them is gone.
    // One-shots play to their end, so a button's click is not cut by the load it starts.
    virtual void on_scene_change() = 0;

    // False when nothing can be heard (headless, or no audio device): every call still works.
    [[nodiscard]] virtual bool has_output() const = 0;
};

} // namespace engine
