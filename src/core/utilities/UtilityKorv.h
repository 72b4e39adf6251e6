#pragma once
// UtilityKorv: small stateless helpers of the games: the weighted random draw that picks the hose
// skin a paid unlock gives, in-place shuffles, angles, and the layer-mask test.
//
// Random draws come from an IRandomSource; callers leave it out to use the run's shared source,
// tests pass their own.

#include "core/utilities/IRandomSource.h"
#include "core/utilities/Random.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Utilities {

class UtilityKorv {
public:
    // One entry of a weighted draw. The draw rewrites OriginalChance with the entry's share of all
    // weights in percent and ChanceOffset with its cumulative upper bound in percent, in place.
    class RandomInfo {
    public:
        RandomInfo(int id, float originalChance, float chanceOffset)
            : _id(id), _originalChance(originalChance), _chanceOffset(chanceOffset) {}

        [[nodiscard]] int Id() const { return _id; }
        [[nodiscard]] float OriginalChance() const { return _originalChance; }
        void SetOriginalChance(float value) { _originalChance = value; }
        [[nodiscard]] float ChanceOffset() const { return _chanceOffset; }
        void SetChanceOffset(float value) { _chanceOffset = value; }

    private:
        int _id;
        float _originalChance;
        float _chanceOffset;
    };

    // The weighted draw: normalises the weights in place (see RandomInfo), draws r from [0, 1]
    // and returns the Id of the first entry whose bound is at least 100 * r; ties at a bound go
    // to the earlier entry. When no bound qualifies (rounding, or every weight 0) the last
    // entry's Id. An empty list has nothing to return: the result is empty and an error is
    // logged, so a caller must check it.
    [[nodiscard]] static std::optional<int> GenerateIdReward(std::vector<RandomInfo>& randomInfos,
                                                             IRandomSource& random = Random::Shared());

    // In-place shuffle: for i from 0, swap element i with one drawn from [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& objects, IRandomSource& random = Random::Shared()) {
        ShuffleSpan(std::span<T>(objects), random);
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& objects, IRandomSource& random = Random::Shared()) {
        ShuffleSpan(std::span<T>(objects), random);
    }
    template <class T, std::size_t N>
    static void Shuffle(T (&objects)[N], IRandomSource& random = Random::Shared()) {
        ShuffleSpan(std::span<T>(objects), random);
    }

    // Degrees of the line from form to to, atan(dy / dx) with the one-argument arc tangent, so
    // between -90 and 90; z is ignored. Two equal points give 0 rather than not-a-number.
    [[nodiscard]] static float GetAngle(const glm::vec3& form, const glm::vec3& to);
    [[nodiscard]] static float GetAngle(const glm::vec2& form, const glm::vec2& to);

    // Radians to degrees with pi = 3.1415927.
    [[nodiscard]] static float RadToDegree(float radius);

    // Whether the mask has the layer's bit set. The layer is taken modulo 32 (so 32 is layer 0
    // and -1 is layer 31), with no shift past the width of the mask.
    [[nodiscard]] static bool Contains(int mask, int layer);

private:
    template <class T>
    static void ShuffleSpan(std::span<T> objects, IRandomSource& random) {
        const int count = static_cast<int>(objects.size());
        for (int i = 0; i < count; ++i) {
            int j = random.Range(i, count);
            using std::swap;
            swap(objects[static_cast<std::size_t>(i)], objects[static_cast<std::size_t>(j)]);
        }
    }
};

} // namespace Utilities
