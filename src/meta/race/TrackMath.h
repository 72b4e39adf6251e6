#pragma once
// Small number helpers of the track generation that stay sound on any input: bounds given in
// either order, bounds that are not numbers, values that are not numbers. Data files are
// checked when they are read, but a level or a template made in code is not, and one broken
// number must never turn into NaN positions or an index out of range.

#include "core/utilities/IRandomSource.h"

namespace Common::BaseLogic::MetaRace::LevelSystem::TrackMath {

// `value` held between `a` and `b`, whichever of the two is smaller. A value that is not a
// number gives the lower bound; a bound that is not a number is left out.
[[nodiscard]] float ClampBetween(float value, float a, float b);

// A number drawn uniformly between `a` and `b`, both ends included, in either order
// (a + (b - a) * Value(): one draw). A bound that is not a number counts as the other one
// (as 0 when neither is).
[[nodiscard]] float RandomBetween(Utilities::IRandomSource& random, float a, float b);

} // namespace Common::BaseLogic::MetaRace::LevelSystem::TrackMath
