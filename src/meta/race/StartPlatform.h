#pragma once
// StartPlatform: the platform the race car starts on: floor pieces like the road's, laid in the
// template, and the start's own dressing (gantry, stands). It takes the road's width so that the
// road does not narrow or widen where it begins; its length is that of the template.

#include "meta/race/BasePlatform.h"
#include "meta/race/FloorRoadPlatform.h"

#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class StartPlatform : public BasePlatform {
public:
    std::vector<engine::Ref<FloorRoadPlatform>> _floorTransforms;

    // Every floor gets the width scale max(1, size.x); size.y is ignored.
    void SetSize(const glm::vec2& size) override { SizeFloors(_floorTransforms, size.x); }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
