#include "engine/services/sound/SoundServiceBase.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// Volumes from callers are clamped to 0..1; a value that is not a number is a bug upstream, said
// once in the log, and taken as silence rather than full blast.
float clean_volume(float volume, const char* what) {
    if (!std::isfinite(volume)) {
        Log::warning(std::string("SoundService: ") + what + " is not a number; using 0.");
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

float clean_seconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

float clean_pitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f; }

// Moves a ramp by rate x dt and stops it at its end.
void advance_ramp(float& level, float& rate, float dt) {
    if (rate == 0.0f) {
        return;
    }
    level += rate * dt;
    if (level >= 1.0f) {
        level = 1.0f;
        rate = 0.0f;
    } else if (level <= 0.0f) {
        level = 0.0f;
        rate = 0.0f;
    }
}

} // namespace

// [SECTION] clips

bool SoundServiceBase::add_clip(std::string name, std::shared_ptr<const SoundClip> clip) {
    if (name.empty() || !clip || clip->sample_rate <= 0) {
        Log::warning("SoundService: add_clip needs a name and a clip with a sample rate; \"" + name + "\" is ignored.");
        return false;
    }
    if (clips_.count(name) != 0) {
        Log::warning("SoundService: a clip named \"" + name + "\" is already loaded; the new one is ignored.");
        return false;
    }
    auto& stored = clips_[name];
    stored = std::move(clip);
    output_clip_added(name, stored);
    return true;
}

bool SoundServiceBase::has_clip(std::string_view name) const { return clips_.count(std::string(name)) != 0; }

std::shared_ptr<const SoundClip> SoundServiceBase::clip_or_warn(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) {
        return it->second;
    }
    // Said once a name: a missing clip is skipped, and the spray would otherwise repeat it a lot.
    if (warned_missing_.insert(std::string(name)).second) {
        Log::warning("SoundService: no clip named \"" + std::string(name) +
                     "\"; it is not played. Is it in assets/sounds/recipes.json, and was it synthesised?");
    }
    return nullptr;
}

// [SECTION] starting

int SoundServiceBase::next_id() {
    // Ids start at 1 so that a zeroed int never names a voice; after INT_MAX starts they wrap,
    // skipping ids still in use.
    do {
        last_id_ = last_id_ == INT_MAX ? 1 : last_id_ + 1;
    } while (find_voice(last_id_) != nullptr);
    return last_id_;
}

int SoundServiceBase::start_voice(Voice voice) {
    voice.id = next_id();
    float gain = gain_of(voice);
    bool paused = output_paused_of(voice);
    if (!output_start(voice, gain, paused)) {
        return -1;
    }
    voice.sent_gain = gain;
    voice.sent_paused = paused;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

int SoundServiceBase::play_music(std::string_view clip_name, const MusicOptions& options) {
    SoundCall call{"play_music", std::string(clip_name), {}, options.volume, -1, options.loop};
    auto clip = clip_or_warn(clip_name);
    if (!clip) {
        record(call);
        return -1;
    }
    Voice voice;
    voice.music = true;
    voice.clip_name = std::string(clip_name);
    voice.clip = std::move(clip);
    voice.volume = clean_volume(options.volume, "a music volume");
    voice.loop = options.loop;
    voice.keep_across_scenes = options.keep_across_scenes;
    voice.fade_in_seconds = clean_seconds(options.fade_in_seconds);
    voice.fade_out_seconds = clean_seconds(options.fade_out_seconds);
    if (voice.fade_in_seconds > 0.0f) {
        voice.fade = 0.0f;
        voice.fade_rate = 1.0f / voice.fade_in_seconds;
    }
    // The older music that this one replaces is stopped only once the new one has started, so a
    // failed start leaves the old music playing.
    std::size_t older = voices_.size();
    int id = start_voice(std::move(voice));
    if (id >= 0) {
        for (std::size_t i = 0; i < older; ++i) {
            Voice& other = voices_[i];
            if (other.music && !other.ended && !other.stopping &&
                (options.keep_across_scenes || !other.keep_across_scenes)) {
                begin_stop(other);
            }
        }
        music_changed_ = true;
    }
    call.id = id;
    record(call);
    settle();
    return id;
}

int SoundServiceBase::play_sound(std::string_view clip_name, const SoundOptions& options) {
    SoundCall call{"play_sound", std::string(clip_name), {}, options.volume, -1, options.loop};
    auto clip = clip_or_warn(clip_name);
    if (!clip) {
        record(call);
        return -1;
    }
    Voice voice;
    voice.clip_name = std::string(clip_name);
    voice.clip = std::move(clip);
    voice.volume = clean_volume(options.volume, "a sound volume");
    voice.pitch = clean_pitch(options.pitch);
    voice.loop = options.loop;
    call.id = start_voice(std::move(voice));
    record(call);
    settle();
    return call.id;
}

// [SECTION] stopping

void SoundServiceBase::begin_stop(Voice& voice) {
    if (voice.ended || voice.stopping) {
        return;
    }
    voice.stopping = true;
    if (voice.music) {
        music_changed_ = true;
    }
    // A fade-out only makes sense while the voice is heard: a paused or covered voice
    // would never get through it, so it ends at once.
    if (voice.fade_out_seconds <= 0.0f || voice.fade <= 0.0f || output_paused_of(voice)) {
        end_voice(voice, true);
        return;
    }
    // The fade-out runs from wherever the fade stands, at the rate of a full fade-out.
    voice.fade_rate = -1.0f / voice.fade_out_seconds;
}

void SoundServiceBase::end_voice(Voice& voice, bool tell_output) {
    if (voice.ended) {
        return;
    }
    voice.ended = true;
    voice.stopping = true;
    if (voice.music) {
        music_changed_ = true;
    }
    if (tell_output) {
        output_stop(voice);
    }
}

void SoundServiceBase::stop(int id) {
    record({"stop", {}, {}, 0.0f, id, false});
    if (Voice* voice = live_voice(id)) {
        begin_stop(*voice);
    }
    settle();
}

void SoundServiceBase::stop_music() {
    record({"stop_music", {}, {}, 0.0f, -1, false});
    for (Voice& voice : voices_) {
        if (voice.music) {
            begin_stop(voice);
        }
    }
    settle();
}

void SoundServiceBase::stop_all_sounds() {
    record({"stop_all_sounds", {}, {}, 0.0f, -1, false});
    for (Voice& voice : voices_) {
        if (!voice.music) {
            end_voice(voice, true);
        }
    }
    settle();
}

void SoundServiceBase::stop_all() {
    record({"stop_all", {}, {}, 0.0f, -1, false});
    for (Voice& voice : voices_) {
        if (voice.music) {
            begin_stop(voice);
        } else {
            end_voice(voice, true);
        }
    }
    settle();
}

void SoundServiceBase::on_scene_change() {
    record({"on_scene_change", {}, {}, 0.0f, -1, false});
    for (Voice& voice : voices_) {
        if (voice.music && !voice.keep_across_scenes) {
            begin_stop(voice);
        } else if (!voice.music && voice.loop) {
            end_voice(voice, true);
        }
    }
    settle();
}

// [SECTION] one voice

SoundServiceBase::Voice* SoundServiceBase::live_voice(int id) {
    for (Voice& voice : voices_) {
        if (voice.id == id) {
            return voice.ended || voice.stopping ? nullptr : &voice;
        }
    }
    return nullptr;
}

const SoundServiceBase::Voice* SoundServiceBase::find_voice(int id) const {
    for (const Voice& voice : voices_) {
        if (voice.id == id && !voice.ended) {
            return &voice;
        }
    }
    return nullptr;
}

void SoundServiceBase::pause(int id) {
    record({"pause", {}, {}, 0.0f, id, false});
    if (Voice* voice = live_voice(id)) {
        voice->paused = true;
    }
    settle();
}

void SoundServiceBase::resume(int id) {
    record({"resume", {}, {}, 0.0f, id, false});
    if (Voice* voice = live_voice(id)) {
        voice->paused = false;
    }
    settle();
}

void SoundServiceBase::set_volume(int id, float volume) {
    record({"set_volume", {}, {}, volume, id, false});
    if (Voice* voice = live_voice(id)) {
        voice->volume = clean_volume(volume, "a voice volume");
    }
    settle();
}

bool SoundServiceBase::is_playing(int id) const {
    const Voice* voice = find_voice(id);
    return voice != nullptr && !voice->stopping && !voice->paused;
}

bool SoundServiceBase::is_paused(int id) const {
    const Voice* voice = find_voice(id);
    return voice != nullptr && !voice->stopping && voice->paused;
}

// [SECTION] volumes, ads gain and pause of everything

void SoundServiceBase::set_sound_volume(float volume) {
    record({"set_sound_volume", {}, {}, volume, -1, false});
    sound_volume_ = clean_volume(volume, "the sound volume");
    settle();
}

void SoundServiceBase::set_music_volume(float volume) {
    record({"set_music_volume", {}, {}, volume, -1, false});
    music_volume_ = clean_volume(volume, "the music volume");
    settle();
}

void SoundServiceBase::set_ads_gain(float gain) {
    record({"set_ads_gain", {}, {}, gain, -1, false});
    ads_gain_ = clean_volume(gain, "the ads gain");
    settle();
}

void SoundServiceBase::pause_all(std::string_view owner) {
    record({"pause_all", {}, std::string(owner), 0.0f, -1, false});
    if (owner.empty()) {
        Log::warning("SoundService: pause_all needs an owner name (such as \"ads\") so that only that owner lifts it; ignored.");
        return;
    }
    if (!is_all_paused_by(owner)) {
        pause_owners_.emplace_back(owner);
    }
    settle();
}

void SoundServiceBase::resume_all(std::string_view owner) {
    record({"resume_all", {}, std::string(owner), 0.0f, -1, false});
    auto it = std::find(pause_owners_.begin(), pause_owners_.end(), owner);
    if (it != pause_owners_.end()) {
        pause_owners_.erase(it);
    }
    settle();
}

bool SoundServiceBase::is_all_paused_by(std::string_view owner) const {
    return std::find(pause_owners_.begin(), pause_owners_.end(), owner) != pause_owners_.end();
}

float SoundServiceBase::gain_of(const Voice& voice) const {
    return voice.volume * voice.fade * voice.cover * (voice.music ? music_volume_ : sound_volume_) * ads_gain_;
}

bool SoundServiceBase::output_paused_of(const Voice& voice) const {
    return voice.paused || !pause_owners_.empty() || (voice.covered && voice.cover <= 0.0f);
}

// [SECTION] frame

void SoundServiceBase::update(float unscaled_dt_seconds) {
    float dt = std::isfinite(unscaled_dt_seconds) && unscaled_dt_seconds > 0.0f ? unscaled_dt_seconds : 0.0f;
    const bool output_tells_endings = output_reports_endings();
    if (output_tells_endings) {
        ended_scratch_.clear();
        output_collect_ended(ended_scratch_);
        for (int id : ended_scratch_) {
            for (Voice& voice : voices_) {
                if (voice.id == id) {
                    end_voice(voice, false);
                }
            }
        }
    }
    for (Voice& voice : voices_) {
        if (voice.ended || output_paused_of(voice)) {
            continue; // a paused voice's time stands still
        }
        voice.played_seconds += dt;
        advance_ramp(voice.fade, voice.fade_rate, dt);
        advance_ramp(voice.cover, voice.cover_rate, dt);
        if (voice.stopping && voice.fade <= 0.0f) {
            end_voice(voice, true);
        } else if (!output_tells_endings && !voice.loop && voice.clip &&
                   voice.played_seconds * voice.pitch >= voice.clip->duration_seconds()) {
            end_voice(voice, true);
        }
    }
    settle();
}

void SoundServiceBase::refresh_cover() {
    // The newest music still wanted is heard; every other such music (only kept music survives a
    // newer start) is held under it, and comes back when it goes.
    const Voice* top = nullptr;
    const Voice* leaving = nullptr; // the newest music on its way out
    for (const Voice& voice : voices_) {
        if (!voice.music || voice.ended) {
            continue;
        }
        (voice.stopping ? leaving : top) = &voice;
    }
    for (Voice& voice : voices_) {
        if (!voice.music || voice.ended || voice.stopping) {
            continue;
        }
        bool under = &voice != top;
        if (under && !voice.covered) {
            voice.covered = true;
            if (top->fade_in_seconds > 0.0f) {
                voice.cover_rate = -1.0f / top->fade_in_seconds; // cross-fade with the new music
            } else {
                voice.cover = 0.0f;
                voice.cover_rate = 0.0f;
            }
        } else if (!under && voice.covered) {
            voice.covered = false;
            // It rises while the music over it fades out, so the two cross; with no fade-out to
            // follow, it takes its own fade-in.
            float seconds = voice.fade_in_seconds;
            if (leaving != nullptr && leaving->fade_rate < 0.0f) {
                seconds = leaving->fade / -leaving->fade_rate;
            }
            if (seconds > 0.0f) {
                voice.cover_rate = 1.0f / seconds;
            } else {
                voice.cover = 1.0f;
                voice.cover_rate = 0.0f;
            }
        }
    }
}

void SoundServiceBase::sync(Voice& voice) {
    if (voice.ended) {
        return;
    }
    bool paused = output_paused_of(voice);
    float gain = gain_of(voice);
    // Pause before a gain change and set the gain before resuming, so nothing is heard at a
    // stale level.
    if (paused && !voice.sent_paused) {
        output_set_paused(voice, true);
        voice.sent_paused = true;
    }
    if (gain != voice.sent_gain) {
        output_set_gain(voice, gain);
        voice.sent_gain = gain;
    }
    if (!paused && voice.sent_paused) {
        output_set_paused(voice, false);
        voice.sent_paused = false;
    }
}

void SoundServiceBase::settle() {
    if (music_changed_) {
        music_changed_ = false;
        refresh_cover();
    }
    for (Voice& voice : voices_) {
        sync(voice);
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }), voices_.end());
}

void SoundServiceBase::output_clip_added(const std::string&, const std::shared_ptr<const SoundClip>&) {}

void SoundServiceBase::output_collect_ended(std::vector<int>&) {}

void SoundServiceBase::record(const SoundCall&) {}

} // namespace engine
