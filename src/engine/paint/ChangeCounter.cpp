/*
 * Reads the watched surface's own tallies on each call and keeps no copy; a null surface reads as
 * zero everywhere, which the ratios rely on.
 */
#include "engine/paint/ChangeCounter.h"

#include "engine/paint/PaintSurface.h"

namespace engine::paint {

std::size_t ChangeCounter::counted() const { return surface_ ? surface_->counted_texels() : 0; }

std::size_t ChangeCounter::differing() const { return surface_ ? surface_->differing_texels() : 0; }

float ChangeCounter::ratio() const {
    const std::size_t n = counted();
    return n == 0 ? 0.0f : static_cast<float>(differing()) / static_cast<float>(n);
}

float ChangeCounter::group_ratio(std::span<const ChangeCounter> counters) {
    std::size_t counted_sum = 0, differing_sum = 0;
    for (const ChangeCounter& c : counters) {
        counted_sum += c.counted();
        differing_sum += c.differing();
    }
    // Dividing the sums weighs by size: 50 of 100 and 0 of 900 give 0.05, not 0.25.
    return counted_sum == 0 ? 0.0f : static_cast<float>(static_cast<double>(differing_sum) / counted_sum);
}

} // namespace engine::paint
