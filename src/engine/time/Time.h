#pragma once
// Time: the clock of the running frame. Values are read at any point of a frame and change only
// when the next frame begins, so everything in a frame sees the same time.
//
// Game time (delta, time) is scaled by time_scale and stops at 0; real time (unscaled_*) keeps
// running. In headless runs real time is the fixed frame time as well, so runs are repeatable.

#include <cstdint>

namespace engine {

class Time {
public:
    [[nodiscard]] float delta_time() const { return delta_; }
    [[nodiscard]] float unscaled_delta_time() const { return unscaled_delta_; }
    // Seconds of game time since start, at the beginning of this frame.
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] double unscaled_time() const { return unscaled_time_; }
    [[nodiscard]] double realtime_since_startup() const { return unscaled_time_; }
    [[nodiscard]] float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] std::int64_t frame_count() const { return frame_count_; }

    [[nodiscard]] float fixed_delta_time() const { return fixed_delta_; }
    void set_fixed_delta_time(float dt) { fixed_delta_ = dt > 0.0f ? dt : fixed_delta_; }
    // A frame longer than this counts as this long in game time (a stall never jumps the game).
    [[nodiscard]] float maximum_delta_time() const { return max_delta_; }
    void set_maximum_delta_time(float dt) { max_delta_ = dt > 0.0f ? dt : max_delta_; }

    // Frames per second the game asks for; -1 (or 0) leaves it to the platform.
    [[nodiscard]] int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    // The platform's frame rate, held when the game asks for none (as a phone's display does).
    static constexpr int kPlatformFrameRate = 60;
    // The frames per second the runner holds: the target, or the platform's without one.
    [[nodiscard]] int paced_frame_rate() const { return target_frame_rate_ > 0 ? target_frame_rate_ : kPlatformFrameRate; }

    // Starts a new frame of the given real duration (seconds).
    void begin_frame(float unscaled_dt) {
        if (!(unscaled_dt >= 0.0f)) {
            unscaled_dt = 0.0f;
        }
        ++frame_count_;
        unscaled_delta_ = unscaled_dt;
        unscaled_time_ += unscaled_dt;
        float capped = unscaled_dt > max_delta_ ? max_delta_ : unscaled_dt;
        delta_ = capped * time_scale_;
        time_ += delta_;
    }

private:
    float delta_ = 0.0f;
    float unscaled_delta_ = 0.0f;
    double time_ = 0.0;
    double unscaled_time_ = 0.0;
    float time_scale_ = 1.0f;
    std::int64_t frame_count_ = 0;
    float fixed_delta_ = 0.02f;
    float max_delta_ = 1.0f / 3.0f;
    int target_frame_rate_ = -1;
};

} // namespace engine
