/*
 * Keeps the silent device as a map from voice id to its latest state: starting a voice writes the
 * entry, gain and pause changes edit it, stopping erases it, and the queries read it.
 */
#include "engine/backend/headless/HeadlessSoundService.h"

#include <algorithm>

namespace engine {

int HeadlessSoundService::count_calls(std::string_view op, std::string_view clip) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const SoundCall& call) {
        return call.op == op && (clip.empty() || call.clip == clip);
    }));
}

const HeadlessSoundService::OutputVoice* HeadlessSoundService::output(int id) const {
    auto it = outputs_.find(id);
    return it != outputs_.end() ? &it->second : nullptr;
}

bool HeadlessSoundService::output_start(const Voice& voice, float gain, bool paused) {
    // Assignment replaces an entry already held under this id.
    outputs_[voice.id] = OutputVoice{voice.clip_name, voice.music, voice.loop, voice.pitch, gain, paused};
    return true;
}

void HeadlessSoundService::output_set_gain(const Voice& voice, float gain) {
    // A change for an id not held is ignored; operator[] here would create a voice that was never
    // started.
    if (auto it = outputs_.find(voice.id); it != outputs_.end()) {
        it->second.gain = gain;
    }
}

void HeadlessSoundService::output_set_paused(const Voice& voice, bool paused) {
    if (auto it = outputs_.find(voice.id); it != outputs_.end()) {
        it->second.paused = paused;
    }
}

void HeadlessSoundService::output_stop(const Voice& voice) { outputs_.erase(voice.id); }

} // namespace engine
