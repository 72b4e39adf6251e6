#pragma once
// SoundServiceBase: everything a sound backend shares: clips by name, voices and their ids,
// fades, the player's volumes, the ads gain, the cover of kept music by scene music, the owners of
// pause_all and scene changes. A backend adds only the device, through the output_* hooks below, which the base
// calls on the main thread whenever what a voice should sound like changes.
//
// A voice is one started music or sound effect. Its output gain is
//   volume x fade x cover x global volume of its kind (music or sound effects) x ads gain,
// and its output is paused while pause(id) holds it, while any owner holds pause_all, or while it
// is kept music fully covered by a newer music. Time (fades, and the end of clips for outputs that
// cannot tell) moves only in update(), and stands still for a voice whose output is paused.

#include "engine/services/sound/SoundCall.h"
#include "engine/services/sound/SoundService.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SoundServiceBase : public SoundService {
public:
    ~SoundServiceBase() override = default;
    SoundServiceBase(const SoundServiceBase&) = delete;
    SoundServiceBase& operator=(const SoundServiceBase&) = delete;

    bool add_clip(std::string name, std::shared_ptr<const SoundClip> clip) override;
    [[nodiscard]] bool has_clip(std::string_view name) const override;

    int play_music(std::string_view clip, const MusicOptions& options = {}) override;
    void stop_music() override;
    int play_sound(std::string_view clip, const SoundOptions& options = {}) override;
    void stop_all_sounds() override;
    void stop_all() override;

    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void set_volume(int id, float volume) override;
    [[nodiscard]] bool is_playing(int id) const override;
    [[nodiscard]] bool is_paused(int id) const override;

    void set_sound_volume(float volume) override;
    void set_music_volume(float volume) override;
    [[nodiscard]] float sound_volume() const override { return sound_volume_; }
    [[nodiscard]] float music_volume() const override { return music_volume_; }

    void set_ads_gain(float gain) override;
    [[nodiscard]] float ads_gain() const override { return ads_gain_; }

    void pause_all(std::string_view owner) override;
    void resume_all(std::string_view owner) override;
    [[nodiscard]] bool is_all_paused() const override { return !pause_owners_.empty(); }
    [[nodiscard]] bool is_all_paused_by(std::string_view owner) const override;

    void update(float unscaled_dt_seconds) override;
    void on_scene_change() override;

protected:
    SoundServiceBase() = default;

    struct Voice {
        int id = -1;
        bool music = false;
        std::string clip_name;
        std::shared_ptr<const SoundClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool keep_across_scenes = false;
        float fade_in_seconds = 0.0f;
        float fade_out_seconds = 0.0f;

        float fade = 1.0f;      // 0..1
        float fade_rate = 0.0f; // per second; > 0 rises to 1, < 0 falls to 0
        bool stopping = false;  // asked to stop; ends when the fade reaches 0
        bool paused = false;    // pause(id)
        bool covered = false;   // kept music under a newer music
        float cover = 1.0f;     // 1 uncovered .. 0 silent under the newer music
        float cover_rate = 0.0f;
        double played_seconds = 0.0; // time its output has been running (not paused)
        bool ended = false;

        float sent_gain = 0.0f; // what the output was last told
        bool sent_paused = false;
    };

    // [SECTION] output hooks, for backends
    // Starts the voice's output at the given gain, paused or not. False when the output cannot
    // take it (the play call then returns -1).
    virtual bool output_start(const Voice& voice, float gain, bool paused) = 0;
    virtual void output_set_gain(const Voice& voice, float gain) = 0;
    virtual void output_set_paused(const Voice& voice, bool paused) = 0;
    // Ends the voice's output; not called for voices the output reported as ended.
    virtual void output_stop(const Voice& voice) = 0;
    virtual void output_clip_added(const std::string& name, const std::shared_ptr<const SoundClip>& clip);
    // Appends the ids of voices whose output has ended by itself since the last call.
    virtual void output_collect_ended(std::vector<int>& ids);
    // True when the output reports the end of clips through output_collect_ended; false when the
    // base should end a non-looping voice itself once its clip's time has run (silent outputs).
    [[nodiscard]] virtual bool output_reports_endings() const = 0;
    // Every call the game makes, for backends that record them.
    virtual void record(const SoundCall& call);

    [[nodiscard]] float gain_of(const Voice& voice) const;
    [[nodiscard]] bool output_paused_of(const Voice& voice) const;
    [[nodiscard]] const Voice* find_voice(int id) const;
    [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }

private:
    [[nodiscard]] Voice* live_voice(int id);
    [[nodiscard]] std::shared_ptr<const SoundClip> clip_or_warn(std::string_view name);
    int start_voice(Voice voice);
    void begin_stop(Voice& voice);
    void end_voice(Voice& voice, bool tell_output);
    void refresh_cover();
    void sync(Voice& voice);
    // Applies what the last call changed: the music cover, every voice's output, and drops ended
    // voices. Called at the end of every operation, never in the middle of a walk over voices_.
    void settle();
    int next_id();

    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::set<std::string, std::less<>> warned_missing_;
    std::vector<Voice> voices_; // in start order
    std::vector<std::string> pause_owners_;
    std::vector<int> ended_scratch_;
    float sound_volume_ = 1.0f;
    float music_volume_ = 1.0f;
    float ads_gain_ = 1.0f;
    int last_id_ = 0;
    bool music_changed_ = false;
};

} // namespace engine
