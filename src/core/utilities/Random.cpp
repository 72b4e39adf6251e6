#include "core/utilities/Random.h"

#include <chrono>

namespace Utilities {

Random::Random(std::uint32_t seed) : _engine(seed) {}

Random Random::FromTime() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return Random(static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32));
}

Random& Random::Shared() {
    static Random shared = FromTime();
    return shared;
}

void Random::InitState(std::uint32_t seed) { _engine.seed(seed); }

std::uint32_t Random::Below(std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Rejection keeps every value equally likely: draws at or above the largest multiple of
    // bound that fits in 2^32 are thrown away.
    const std::uint32_t limit = static_cast<std::uint32_t>(0x100000000ull - (0x100000000ull % bound));
    for (;;) {
        std::uint32_t draw = static_cast<std::uint32_t>(_engine());
        if (limit == 0 || draw < limit) {
            return draw % bound;
        }
    }
}

float Random::Value() {
    constexpr std::uint32_t steps = 1u << 24; // floats represent k / 2^24 exactly for k <= 2^24
    return static_cast<float>(Below(steps + 1)) / static_cast<float>(steps);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

} // namespace Utilities
