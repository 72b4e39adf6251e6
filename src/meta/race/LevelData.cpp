#include "meta/race/LevelData.h"

#include "meta/race/TrackMath.h"

#include <cmath>

namespace Common::BaseLogic::MetaRace::LevelSystem {

int LevelData::CountMoney(Utilities::IRandomSource& random) const {
    // Far beyond any road; the cap only keeps a broken number from overflowing the int.
    constexpr float kLargest = 1.0e6f;
    const float drawn = TrackMath::RandomBetween(random, _countMoney.x, _countMoney.y);
    return static_cast<int>(std::trunc(TrackMath::ClampBetween(drawn, -kLargest, kLargest)));
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
