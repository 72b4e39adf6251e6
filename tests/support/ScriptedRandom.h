#pragma once
// ScriptedRandom: a random source that returns chosen values, for tests of draws and shuffles.
// Value() returns `value`; Range() returns what `pickRange` gives for the asked bounds (by
// default the lower bound) and records every call.

#include "core/utilities/IRandomSource.h"

#include <functional>
#include <utility>
#include <vector>

namespace test_support {

class ScriptedRandom final : public Utilities::IRandomSource {
public:
    explicit ScriptedRandom(float fixedValue = 0.0f) : value(fixedValue) {}

    float Value() override { return value; }
    int Range(int minInclusive, int maxExclusive) override {
        calls.emplace_back(minInclusive, maxExclusive);
        return pickRange ? pickRange(minInclusive, maxExclusive) : minInclusive;
    }

    float value;
    std::function<int(int, int)> pickRange;
    std::vector<std::pair<int, int>> calls;
};

} // namespace test_support
