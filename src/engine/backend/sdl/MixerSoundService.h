#pragma once
// MixerSoundService: the audible sound backend, on SDL2_mixer. Every voice, music included, is a
// Mix_Chunk on a mixer channel of its own; fades and volumes are the base class's and reach the
// mixer as channel volumes, so music and effects share one code path.
//
// Construction opens the audio device (and SDL's audio subsystem). When that fails, or another
// MixerSoundService already holds the device, the service says so once in the log and runs
// silent: every call still works and returns ids, and clips end after their length of update()
// time, as in the headless backend.
//
// SDL_mixer reports finished channels on its audio thread. That callback only bumps a counter per
// channel; update() reads the counters on the main thread, so no game code ever runs on the
// audio thread. Only one instance may hold the device at a time, because SDL_mixer's callback
// is global.

#include "engine/services/sound/SoundServiceBase.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class MixerSoundService : public SoundServiceBase {
public:
    struct Settings {
        int frequency = 44100;
        int channels = 32;        // mixer channels: the most voices heard at once (at most 64)
        int buffer_samples = 1024; // device buffer: about 23 ms at 44.1 kHz
        std::string driver;        // SDL audio driver to ask for ("dummy" in tests); empty: SDL's choice
    };

    MixerSoundService();
    explicit MixerSoundService(const Settings& settings);
    ~MixerSoundService() override;

    [[nodiscard]] bool has_output() const override { return open_; }

protected:
    bool output_start(const Voice& voice, float gain, bool paused) override;
    void output_set_gain(const Voice& voice, float gain) override;
    void output_set_paused(const Voice& voice, bool paused) override;
    void output_stop(const Voice& voice) override;
    void output_clip_added(const std::string& name, const std::shared_ptr<const SoundClip>& clip) override;
    void output_collect_ended(std::vector<int>& ids) override;
    [[nodiscard]] bool output_reports_endings() const override { return open_; }

private:
    // A clip converted to the device's format, at one pitch. The mixer reads pcm, so it lives as
    // long as the chunk.
    struct ConvertedClip {
        std::unique_ptr<std::uint8_t[]> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        int voice_id = -1;      // -1: free
        bool stealable = false; // a one-shot effect, which may give way when every channel is busy
        Mix_Chunk* chunk = nullptr;
        float gain = 0.0f;
        bool paused = false;
        std::uint32_t seen_endings = 0; // the channel's end counter when it was last bound or freed
    };

    void open(const Settings& settings);
    void fail_silently(const std::string& reason);
    [[nodiscard]] Mix_Chunk* chunk_for(const Voice& voice);
    [[nodiscard]] bool convert(const SoundClip& clip, float pitch, ConvertedClip& out) const;
    [[nodiscard]] int channel_of(int voice_id) const;
    [[nodiscard]] int free_channel() const;
    int steal_channel();
    void release_channel(int channel);
    void drop_unused_pitched_clips();

    bool open_ = false;
    bool owns_device_ = false;
    bool warned_full_ = false;
    int device_frequency_ = 0;
    std::uint16_t device_format_ = 0;
    int device_channels_ = 0;
    std::vector<Channel> channels_;
    std::vector<int> stolen_; // voices whose channel was taken, reported as ended at the next update
    // Converted clips by clip and pitch in hundredths.
    std::map<std::pair<const SoundClip*, int>, ConvertedClip> converted_;
};

} // namespace engine
