#pragma once
// ShowResult: how one rewarded-video request ended: no video could be shown, the player closed it
// before the reward, or the player watched it to the end and earned the reward.

#include <cstdint>

namespace Ads {

enum class ShowResult : std::int32_t {
    Failed = 0,
    Skipped = 1,
    Finished = 2,
};

} // namespace Ads
