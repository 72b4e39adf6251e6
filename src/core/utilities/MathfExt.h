#pragma once
// MathfExt: rounding to steps, for prices and counters shown on screen. Each takes a value and a
// positive integer step; halves go to the even neighbour (25 by 10 gives 20, 35 by 10 gives 40).
//
// The integer forms saturate: a result beyond the int range gives the nearest int limit and a
// value that is not a number gives 0, instead of an undefined conversion. A step below 1 is a
// caller's mistake: it is logged and taken as 1.

namespace Utilities {

class MathfExt {
public:
    // value / step to the nearest integer, times step.
    [[nodiscard]] static int RoundBy(float value, int step);
    // value * step to the nearest integer, divided by step: rounding to steps of 1 / step.
    [[nodiscard]] static float RoundFloatBy(float value, int step);
    // ceiling of value / step, times step.
    [[nodiscard]] static int CeilBy(float value, int step);
    // ceiling of value * step, divided by step.
    [[nodiscard]] static float CeilFloatBy(float value, int step);
    // floor of value / step, times step.
    [[nodiscard]] static int FloorBy(float value, int step);

    // value to the nearest integer, halves to the even neighbour, whatever the rounding mode.
    [[nodiscard]] static float RoundHalfEven(float value);
};

} // namespace Utilities
