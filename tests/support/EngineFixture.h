#pragma once
// A running engine for tests: frames are stepped by hand at a fixed 1/60 s.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            engine_->tick(dt);
        }
    }
    // Steps until `done` is true or `max_frames` ran; returns whether it became true.
    template <class F>
    bool step_until(F&& done, int max_frames = 10000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) {
                return true;
            }
            engine_->tick(kFrame);
        }
        return done();
    }
    engine::Engine& eng() { return *engine_; }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessSoundService>());
};

} // namespace test
