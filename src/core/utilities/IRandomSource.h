#pragma once
// IRandomSource: where the game's random numbers come from. The weighted draw and the shuffles
// take one so that a test can hand them a source that returns chosen values (for example
// exactly 0.25); the game passes Random::Shared(), the one seedable source of the run.

namespace Utilities {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;

    // A float drawn uniformly from [0, 1], both ends included.
    virtual float Value() = 0;

    // An int drawn uniformly from [minInclusive, maxExclusive); minInclusive when that range is
    // empty (maxExclusive <= minInclusive).
    virtual int Range(int minInclusive, int maxExclusive) = 0;
};

} // namespace Utilities
