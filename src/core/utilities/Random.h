#pragma once
// Random: the game's seedable random source, a Mersenne Twister (mt19937) with its own
// unbiased range reduction, so a seed gives the same numbers with every compiler and standard
// library. Random::Shared() is the one source of the run (seeded from the clock at start-up
// unless InitState is called); tests make their own instance with a fixed seed.
//
// Not thread-safe: the game draws on the main thread only.

#include "core/utilities/IRandomSource.h"

#include <cstdint>
#include <random>

namespace Utilities {

class Random final : public IRandomSource {
public:
    explicit Random(std::uint32_t seed);

    // A source seeded from the clock, for the places that want a fresh generator every call.
    [[nodiscard]] static Random FromTime();
    // The run's shared source.
    [[nodiscard]] static Random& Shared();

    void InitState(std::uint32_t seed);

    // Multiples of 2^-24 from 0 to 1, both ends included, all equally likely.
    float Value() override;
    int Range(int minInclusive, int maxExclusive) override;

    // A 32-bit value drawn uniformly from [0, bound); 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);

private:
    std::mt19937 _engine;
};

} // namespace Utilities
