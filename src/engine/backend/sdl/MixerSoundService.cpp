/*
 * Turns the voices of a sound service into SDL_mixer playback, and carries on silently when no
 * audio device can be opened. A clip is converted to the device's format, cached under its pointer
 * and rounded pitch, and played on a channel whose slot in channels_ remembers the voice. The
 * audio thread shares only per-channel end counters with the rest. Each slot keeps the count it
 * has already seen, and output_collect_ended reports a voice as finished once the counter has
 * moved past it. A change to a slot therefore has to keep seen_endings in step with its channel.
 */
#include "engine/backend/sdl/MixerSoundService.h"

#include "engine/services/Log.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Also the size of the end counter array, so open() clamps the channel count to it and endings_of
// can index without a check.
constexpr int kMaxChannels = 64;
// Pitched copies of clips are made on demand; past this many, the unused ones are dropped.
constexpr std::size_t kMaxPitchedClips = 48;

// Written by SDL_mixer's audio thread (or inside Mix_HaltChannel), read by the main thread.
std::array<std::atomic<std::uint32_t>, kMaxChannels> g_channel_endings{};
// The mixer device, its finished callback and the counters above are process-wide, so one service
// at a time may hold them.
std::atomic<bool> g_device_taken{false};

// Runs on the audio thread with the mixer locked: it must do nothing but count.
void on_channel_finished(int channel) {
    if (channel >= 0 && channel < kMaxChannels) {
        g_channel_endings[static_cast<std::size_t>(channel)].fetch_add(1, std::memory_order_release);
    }
}

std::uint32_t endings_of(int channel) {
    return g_channel_endings[static_cast<std::size_t>(channel)].load(std::memory_order_acquire);
}

// Gain 0.5 gives 64 of SDL_mixer's 128 steps; gain 1.5 would give 192 and is clamped to 128.
int mix_volume(float gain) { return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

// Pitch in whole hundredths, the cache key: 1.237 becomes 124, and 1.004 becomes 100, which counts
// as unpitched.
int pitch_key(float pitch) { return static_cast<int>(std::lround(pitch * 100.0f)); }

} // namespace

MixerSoundService::MixerSoundService() : MixerSoundService(Settings{}) {}

MixerSoundService::MixerSoundService(const Settings& settings) { open(settings); }

void MixerSoundService::open(const Settings& settings) {
    // Test and set in one step. The loser returns before owns_device_ is set, so its destructor
    // leaves the winner's claim alone.
    if (g_device_taken.exchange(true)) {
        fail_silently("another MixerSoundService already holds the audio device");
        return;
    }
    owns_device_ = true;
    if (!settings.driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, settings.driver.c_str(), SDL_HINT_OVERRIDE);
    }
    bool subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    std::string reason = subsystem ? "" : SDL_GetError();
    if (subsystem && Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, 2, settings.buffer_samples) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
    }
    if (!settings.driver.empty()) {
        // The driver override is meant for this one open, so it is lifted whether the open worked
        // or not.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!subsystem) {
        // Gives the claim back, so a later service can try the device again.
        owns_device_ = false;
        g_device_taken = false;
        fail_silently(reason);
        return;
    }
    // The device may have opened with other values than those asked for; convert() must target the
    // real ones.
    Mix_QuerySpec(&device_frequency_, &device_format_, &device_channels_);
    int count = Mix_AllocateChannels(std::clamp(settings.channels, 1, kMaxChannels));
    channels_.assign(static_cast<std::size_t>(count), Channel{});
    for (int c = 0; c < count; ++c) {
        // The counters outlive a service, so a new one starts from their present values. Starting
        // from zero could make a channel's first voice look finished at once.
        channels_[static_cast<std::size_t>(c)].seen_endings = endings_of(c);
    }
    Mix_ChannelFinished(&on_channel_finished);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info("Sound: audio device open (" + std::string(driver ? driver : "?") + ", " +
              std::to_string(device_frequency_) + " Hz, " + std::to_string(device_channels_) + " channels, " +
              std::to_string(count) + " mixer channels).");
}

void MixerSoundService::fail_silently(const std::string& reason) {
    // The one line a silent run gets; every later call quietly does nothing audible.
    Log::warning("Sound: no audio device (" + reason + "); the game runs silent.");
}

MixerSoundService::~MixerSoundService() {
    if (open_) {
        // The callback goes first, so closing does not count endings for channels nobody owns.
        Mix_ChannelFinished(nullptr);
        // Playback stops before the chunks and their samples are freed, as the audio thread reads
        // them while a channel plays.
        Mix_HaltChannel(-1);
        for (auto& [key, converted] : converted_) {
            Mix_FreeChunk(converted.chunk);
        }
        converted_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (owns_device_) {
        g_device_taken = false;
    }
}

// [SECTION] clips

bool MixerSoundService::convert(const SoundClip& clip, float pitch, ConvertedClip& out) const {
    // Pitch by resampling: a clip played at pitch p is read p samples a step (linear interpolation).
    std::vector<float> source;
    const std::vector<float>* samples = &clip.samples;
    // At pitch key 100 the clip's own samples are used without a copy. Otherwise 300 samples at
    // pitch 1.5 become 200, and output 3 reads position 4.5, halfway between samples 4 and 5.
    if (pitch_key(pitch) != 100 && !clip.samples.empty()) {
        auto count = static_cast<std::size_t>(static_cast<double>(clip.samples.size()) / pitch);
        source.resize(std::max<std::size_t>(1, count));
        for (std::size_t i = 0; i < source.size(); ++i) {
            double x = static_cast<double>(i) * pitch;
            auto j = static_cast<std::size_t>(x);
            double f = x - static_cast<double>(j);
            float a = clip.samples[std::min(j, clip.samples.size() - 1)];
            // The neighbour past the end is the first sample for a seamless loop, which keeps the
            // seam smooth, and the last sample otherwise. With 100 samples at pitch 0.5, output
            // 199 reads 99.5 and so blends sample 99 with sample 0, or with itself.
            float b = clip.loops_seamlessly ? clip.samples[(j + 1) % clip.samples.size()]
                                            : clip.samples[std::min(j + 1, clip.samples.size() - 1)];
            source[i] = static_cast<float>(a + (b - a) * f);
        }
        samples = &source;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sample_rate, device_format_,
                          static_cast<Uint8>(device_channels_), device_frequency_) < 0) {
        Log::error(std::string("Sound: cannot convert a clip to the device's format: ") + SDL_GetError());
        return false;
    }
    auto bytes = static_cast<int>(samples->size() * sizeof(float));
    cvt.len = bytes;
    // SDL converts in place and may need len_mult times the source size along the way, so the
    // buffer is sized for that and not for the result.
    std::size_t capacity = static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult));
    out.pcm = std::make_unique<std::uint8_t[]>(capacity);
    std::memcpy(out.pcm.get(), samples->data(), static_cast<std::size_t>(bytes));
    int length = bytes;
    if (cvt.needed) {
        cvt.buf = out.pcm.get();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::error(std::string("Sound: clip conversion failed: ") + SDL_GetError());
            return false;
        }
        length = cvt.len_cvt;
    }
    // The chunk points into pcm and does not copy it, so pcm must outlive the chunk. Moving a
    // ConvertedClip is fine, because the heap block stays where it is.
    out.chunk = Mix_QuickLoad_RAW(out.pcm.get(), static_cast<Uint32>(length));
    if (out.chunk == nullptr) {
        Log::error(std::string("Sound: SDL_mixer refused a clip: ") + Mix_GetError());
        return false;
    }
    return true;
}

void MixerSoundService::output_clip_added(const std::string& name, const std::shared_ptr<const SoundClip>& clip) {
    if (!open_) {
        return;
    }
    // Clips at their own pitch are converted up front, so the first play of a clip costs nothing.
    ConvertedClip converted;
    if (convert(*clip, 1.0f, converted)) {
        converted_.emplace(std::make_pair(clip.get(), 100), std::move(converted));
    } else {
        Log::error("Sound: clip \"" + name + "\" cannot be played on this device.");
    }
}

Mix_Chunk* MixerSoundService::chunk_for(const Voice& voice) {
    auto key = std::make_pair(voice.clip.get(), pitch_key(voice.pitch));
    if (auto it = converted_.find(key); it != converted_.end()) {
        return it->second.chunk;
    }
    if (key.second == 100) {
        return nullptr; // the conversion at add_clip failed and was logged
    }
    // This has to come before the new clip is cached: no channel holds it yet, so the sweep could
    // drop it as unused.
    drop_unused_pitched_clips();
    ConvertedClip converted;
    // Converts at the rounded pitch, so voices sharing a key sound the same whichever came first:
    // 1.237 plays at 1.24.
    if (!convert(*voice.clip, static_cast<float>(key.second) / 100.0f, converted)) {
        return nullptr;
    }
    return converted_.emplace(key, std::move(converted)).first->second.chunk;
}

void MixerSoundService::drop_unused_pitched_clips() {
    std::size_t pitched = 0;
    for (const auto& [key, converted] : converted_) {
        pitched += key.second != 100 ? 1 : 0;
    }
    // Below the limit nothing is dropped. At 48 with 5 in use, 43 go; with all 48 in use none go
    // and the cache grows past the limit.
    if (pitched < kMaxPitchedClips) {
        return;
    }
    for (auto it = converted_.begin(); it != converted_.end();) {
        // A voice that has ended but is not yet collected still counts as using its chunk.
        bool in_use = std::any_of(channels_.begin(), channels_.end(),
                                  [&](const Channel& c) { return c.voice_id >= 0 && c.chunk == it->second.chunk; });
        if (it->first.second != 100 && !in_use) {
            // Frees only the chunk's header; the samples belong to pcm and go with the erase, so
            // the chunk must be freed first.
            Mix_FreeChunk(it->second.chunk);
            it = converted_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] channels

int MixerSoundService::channel_of(int voice_id) const {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].voice_id == voice_id) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

// A slot is free when its voice_id is -1. A channel that has finished playing stays taken until
// output_collect_ended releases it.
int MixerSoundService::free_channel() const { return channel_of(-1); }

int MixerSoundService::steal_channel() {
    // The oldest one-shot effect gives way; loops and music are never cut for a new sound.
    int oldest = -1;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        const Channel& channel = channels_[c];
        // The lowest voice id is taken as the oldest.
        if (channel.voice_id >= 0 && channel.stealable &&
            (oldest < 0 || channel.voice_id < channels_[static_cast<std::size_t>(oldest)].voice_id)) {
            oldest = static_cast<int>(c);
        }
    }
    if (oldest >= 0) {
        // The id is saved before release_channel clears the slot, so the next output_collect_ended
        // can still report the voice as ended.
        stolen_.push_back(channels_[static_cast<std::size_t>(oldest)].voice_id);
        Mix_HaltChannel(oldest);
        release_channel(oldest);
    }
    return oldest;
}

// Call this once the channel has stopped. If seen_endings was 4 and the halt raised the counter to
// 5, the slot stores 5 and its next voice does not look finished.
void MixerSoundService::release_channel(int channel) {
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    slot = Channel{};
    // Whatever ending was counted so far belongs to the voice that just left.
    slot.seen_endings = endings_of(channel);
}

// [SECTION] output hooks

bool MixerSoundService::output_start(const Voice& voice, float gain, bool paused) {
    if (!open_) {
        return true; // silent: the base keeps the voice and its time
    }
    Mix_Chunk* chunk = chunk_for(voice);
    if (chunk == nullptr) {
        return false;
    }
    int channel = free_channel();
    if (channel < 0) {
        channel = steal_channel();
    }
    if (channel < 0) {
        if (!warned_full_) {
            warned_full_ = true;
            Log::warning("Sound: every mixer channel holds music or a loop; \"" + voice.clip_name +
                         "\" is not played. Stop loops that are no longer heard, or raise Settings::channels.");
        }
        return false;
    }
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    // The channel is idle, so its end counter stands still until the chunk below ends.
    slot.seen_endings = endings_of(channel);
    // The channel starts before Mix_Pause can reach it, so a voice that begins paused starts at
    // volume 0 to keep that gap inaudible. output_set_paused restores the volume from slot.gain.
    Mix_Volume(channel, paused ? 0 : mix_volume(gain));
    // A loop count of -1 repeats until halted; 0 plays the chunk once.
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
        Log::warning("Sound: \"" + voice.clip_name + "\" could not start: " + Mix_GetError());
        slot.seen_endings = endings_of(channel);
        return false;
    }
    if (paused) {
        Mix_Pause(channel);
    }
    slot.voice_id = voice.id;
    slot.stealable = !voice.music && !voice.loop;
    slot.chunk = chunk;
    slot.gain = gain;
    slot.paused = paused;
    return true;
}

void MixerSoundService::output_set_gain(const Voice& voice, float gain) {
    int channel = open_ ? channel_of(voice.id) : -1;
    if (channel < 0) {
        return;
    }
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    slot.gain = gain;
    // While paused, the gain is only stored; resuming applies it.
    if (!slot.paused) {
        Mix_Volume(channel, mix_volume(gain));
    }
}

void MixerSoundService::output_set_paused(const Voice& voice, bool paused) {
    int channel = open_ ? channel_of(voice.id) : -1;
    if (channel < 0) {
        return;
    }
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    slot.paused = paused;
    if (paused) {
        Mix_Pause(channel);
    } else {
        // The volume is set before resuming, so no sound comes out at the old level or at the 0 of
        // a paused start.
        Mix_Volume(channel, mix_volume(slot.gain));
        Mix_Resume(channel);
    }
}

void MixerSoundService::output_stop(const Voice& voice) {
    int channel = open_ ? channel_of(voice.id) : -1;
    if (channel < 0) {
        return;
    }
    // Mix_HaltChannel runs the finished callback before it returns; release_channel then takes
    // that ending as seen.
    Mix_HaltChannel(channel);
    release_channel(channel);
}

void MixerSoundService::output_collect_ended(std::vector<int>& ids) {
    ids.insert(ids.end(), stolen_.begin(), stolen_.end());
    stolen_.clear();
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        Channel& slot = channels_[c];
        // Testing for a difference, not for a larger value, still works when the 32-bit counter
        // wraps.
        if (slot.voice_id >= 0 && endings_of(static_cast<int>(c)) != slot.seen_endings) {
            ids.push_back(slot.voice_id);
            // Releasing the slot marks the ending as seen, so the voice is reported once and the
            // channel is free again.
            release_channel(static_cast<int>(c));
        }
    }
}

} // namespace engine
