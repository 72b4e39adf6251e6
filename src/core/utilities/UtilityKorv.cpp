/*
 * Keeps no state of its own: the draw sums the caller's weights, rewrites them as shares with
 * running bounds, then searches those bounds for a random target.
 */
#include "core/utilities/UtilityKorv.h"

#include "engine/services/Log.h"

#include <cmath>
#include <cstdint>

namespace Utilities {

std::optional<int> UtilityKorv::GenerateIdReward(std::vector<RandomInfo>& randomInfos, IRandomSource& random) {
    if (randomInfos.empty()) {
        engine::Log::error("UtilityKorv.GenerateIdReward: the list of entries is empty, nothing to draw; "
                           "callers must offer at least one entry");
        return std::nullopt;
    }
    // float arithmetic in list order, as the bounds the game has always shown were computed.
    float sum = 0.0f;
    for (const RandomInfo& info : randomInfos) {
        sum += info.OriginalChance();
    }
    float bound = 0.0f;
    // The share is stored before the bound that adds it. Weights 1 and 3 become shares 25 and 75
    // with bounds 25 and 100; a random value of 0.5 makes target 50, which picks the second entry.
    for (RandomInfo& info : randomInfos) {
        info.SetOriginalChance(100.0f / sum * info.OriginalChance());
        info.SetChanceOffset(bound + info.OriginalChance());
        bound = info.ChanceOffset();
    }
    const float target = 100.0f * random.Value();
    for (const RandomInfo& info : randomInfos) {
        if (info.ChanceOffset() >= target) {
            return info.Id();
        }
    }
    return randomInfos.back().Id();
}

float UtilityKorv::GetAngle(const glm::vec3& form, const glm::vec3& to) {
    return GetAngle(glm::vec2(form.x, form.y), glm::vec2(to.x, to.y));
}

float UtilityKorv::GetAngle(const glm::vec2& form, const glm::vec2& to) {
    const float dx = to.x - form.x;
    const float dy = to.y - form.y;
    if (dx == 0.0f && dy == 0.0f) {
        return 0.0f;
    }
    // A vertical line divides to an infinity and gives 90 or -90. Opposite directions share one
    // angle: (1, 1) and (-1, -1) both give 45.
    return RadToDegree(std::atan(dy / dx));
}

float UtilityKorv::RadToDegree(float radius) { return radius * 180.0f / 3.1415927f; }

bool UtilityKorv::Contains(int mask, int layer) {
    // The remainder of a negative layer is negative, so 32 is added and folded again: -1 becomes
    // 31, and 32 becomes 0.
    const int bit = ((layer % 32) + 32) % 32;
    return ((static_cast<std::uint32_t>(mask) >> bit) & 1u) != 0;
}

} // namespace Utilities
