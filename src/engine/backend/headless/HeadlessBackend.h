#pragma once
// HeadlessBackend: the backend of runs without a window or a sound card (tests, benchmarks, the
// automatic player, CI): the null renderer, which does a real frame's CPU work and counts what
// it would draw; silent sound, which records every call; recording haptics and browser; a fixed
// clock; no events of its own (a script or a test feeds the input). The screen is the size it
// is given. The game runs on it exactly as in a window.
//
// Tests derive their double from it and add only what injects input or reads output.

#include "engine/backend/headless/FixedClock.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/runtime/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    struct Options {
        int width = 540;
        int height = 960;
        float frame_time = 1.0f / 60.0f;
    };

    HeadlessBackend() : HeadlessBackend(Options{}) {}
    explicit HeadlessBackend(const Options& options);

    [[nodiscard]] std::unique_ptr<SoundService> make_sound() override;
    [[nodiscard]] std::unique_ptr<Haptics> make_haptics() override;
    [[nodiscard]] std::unique_ptr<Browser> make_browser() override;

    [[nodiscard]] render::NullRenderer& renderer() override { return renderer_; }
    [[nodiscard]] FixedClock& clock() override { return clock_; }
    [[nodiscard]] glm::ivec2 window_size() const override { return size_; }
    [[nodiscard]] glm::ivec2 drawable_size() const override { return size_; }

    bool poll(Input&) override { return true; }
    void present() override {}
    [[nodiscard]] std::string description() const override { return "headless, null renderer"; }

private:
    glm::ivec2 size_;
    FixedClock clock_;
    render::NullRenderer renderer_;
};

} // namespace engine
