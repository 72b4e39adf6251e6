#pragma once
// HeadlessSoundService: the silent sound backend, for tests, benchmarks and the automatic player.
// It behaves exactly like the audible one (ids, fades, volumes, suspension, clips ending after
// their length of update() time) but plays nothing, and records every call the game makes so a
// test can check what was asked for:
//   EXPECT_EQ(sound.count_calls("play_sound", "coin"), 1);
//
// What a voice would sound like right now (its gain, whether it is paused) is kept as the
// "silent device"; SoundServiceProbe in the tests reads it.

#include "engine/services/sound/SoundServiceBase.h"

#include <map>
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

protected:
    // One voice of the silent device.
    struct OutputVoice {
        std::string clip;
        bool music = false;
        bool loop = false;
        float pitch = 1.0f;
        float gain = 0.0f;
        bool paused = false;
    };

    [[nodiscard]] const std::map<int, OutputVoice>& outputs() const { return outputs_; }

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
