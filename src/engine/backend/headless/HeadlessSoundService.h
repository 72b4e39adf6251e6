#pragma once
// HeadlessSoundService: the silent sound backend, for tests, benchmarks and the automatic player.
// It behaves exactly like the audible one (ids, fades, volumes, the ads gain, pause_all, clips
// ending after their length of update() time) but plays nothing, and records every call the game
// makes so a test can check what was asked for:
//   EXPECT_EQ(sound.count_calls("play_sound", "coin"), 1);
//
// What each voice would sound like right now is kept as a silent device: output(id) gives the
// gain the speaker would get (every factor multiplied in) and whether it is paused, so a test can
// check what the player would hear:
//   EXPECT_FLOAT_EQ(sound.output(id)->gain, 0.0f); // muted by the advert
// Time moves only through update(dt), so fades and clip ends follow the test's own clock.

#include "engine/services/sound/SoundServiceBase.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HeadlessSoundService : public SoundServiceBase {
public:
    HeadlessSoundService() = default;
    ~HeadlessSoundService() override = default;

    [[nodiscard]] bool has_output() const override { return false; }

    // Every call made since construction or the last clear_calls(), oldest first.
    [[nodiscard]] const std::vector<SoundCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    // Calls of one operation, of one clip when clip is not empty.
    [[nodiscard]] int count_calls(std::string_view op, std::string_view clip = {}) const;

    // One voice of the silent device.
    struct OutputVoice {
        std::string clip;
        bool music = false;
        bool loop = false;
        float pitch = 1.0f;
        float gain = 0.0f;
        bool paused = false;
    };

    // The voice with this id as the device has it, or nullptr when the device holds no such voice
    // (never started, ended, stopped; a voice fading out is still there).
    [[nodiscard]] const OutputVoice* output(int id) const;
    // Every voice on the device, by id.
    [[nodiscard]] const std::map<int, OutputVoice>& outputs() const { return outputs_; }

protected:
    bool output_start(const Voice& voice, float gain, bool paused) override;
    void output_set_gain(const Voice& voice, float gain) override;
    void output_set_paused(const Voice& voice, bool paused) override;
    void output_stop(const Voice& voice) override;
    [[nodiscard]] bool output_reports_endings() const override { return false; }
    void record(const SoundCall& call) override { calls_.push_back(call); }

private:
    std::vector<SoundCall> calls_;
    std::map<int, OutputVoice> outputs_;
};

} // namespace engine
