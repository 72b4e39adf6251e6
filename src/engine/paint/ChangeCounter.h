#pragma once
// ChangeCounter: watches one PaintSurface and reads how much of it still differs from the clean
// look: the covered texels above the surface's clean threshold. The surface keeps the count up to
// date as it is painted, so every read is O(1). A counter names the surface it watches, so the
// game can flash it (finish_replace) when the counter says it is clean enough.
//
// A counter is a plain value holding the surface's address; the surface must outlive it. A
// default-constructed counter watches nothing and counts nothing.

#include <cstddef>
#include <span>

namespace engine::paint {

class PaintSurface;

class ChangeCounter {
public:
    ChangeCounter() = default;
    explicit ChangeCounter(PaintSurface* surface) : surface_(surface) {}

    [[nodiscard]] PaintSurface* surface() const { return surface_; }
    [[nodiscard]] std::size_t counted() const;    // texels counted (0 when watching nothing)
    [[nodiscard]] std::size_t differing() const;  // of those, still dirty
    [[nodiscard]] float ratio() const;            // differing / counted, 0 when nothing is counted

    // The dirty share of a group of counters: the sum of their differing texels over the sum of
    // their counted texels, so a big surface weighs more than a small one; 0 when nothing is
    // counted (an empty group reads as clean).
    [[nodiscard]] static float group_ratio(std::span<const ChangeCounter> counters);

private:
    PaintSurface* surface_ = nullptr;
};

} // namespace engine::paint
