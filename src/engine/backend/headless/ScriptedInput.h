#pragma once
// ScriptedInput: taps and drags that a run makes by itself, at given frame numbers, written into
// the Input as a finger on the glass would make them. The command line's --tap and --drag are
// scripts of this kind; the platform runner feeds the script after the backend's own events in
// every frame, so a window run can follow a script too (the screenshot runs do).
//
// Positions are window pixels from the top-left corner, as a person reads a screenshot; the
// Input counts from the bottom-left, so the window's height is needed to turn them.

#include "engine/input/Input.h"

#include <vector>

namespace engine {

// The primary pointer goes down at (x, y) on `frame` and up on the next one.
struct ScriptedTap {
    int x = 0;
    int y = 0;
    long long frame = 0;
};
// The primary pointer goes down at (x0, y0) on `from`, moves in a straight line to (x1, y1) by
// `to`, and goes up on the frame after.
struct ScriptedDrag {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long from = 0, to = 0;
};

class ScriptedInput {
public:
    ScriptedInput() = default;
    ScriptedInput(std::vector<ScriptedTap> taps, std::vector<ScriptedDrag> drags)
        : taps_(std::move(taps)), drags_(std::move(drags)) {}

    // Writes what the script does on `frame` into `input`; `window_height` in pixels.
    void feed(Input& input, long long frame, int window_height) const;
    // The first frame after which the script does nothing more (0 for an empty script).
    [[nodiscard]] long long end_frame() const;
    // Whether the script still does something on `frame` or a later one.
    [[nodiscard]] bool acts_from(long long frame) const { return end_frame() > frame; }
    [[nodiscard]] bool empty() const { return taps_.empty() && drags_.empty(); }

private:
    std::vector<ScriptedTap> taps_;
    std::vector<ScriptedDrag> drags_;
};

} // namespace engine
