#pragma once
// Location: one place a race can be driven in, as the race scene holds it: the templates of the
// location's start, road and finish platforms, and under its own object the location's
// backdrop (ground, sea, far hills), which shows while the object is active. The track
// activates the location of the level it generates and leaves the others as they are.

#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "meta/race/TypeLocationEnum.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

class Location : public engine::Component {
public:
    TypeLocationEnum _typeLocation = TypeLocationEnum::Loc1;
    engine::TemplatePtr _startPlatform;  // makes a BasePlatform (a StartPlatform)
    engine::TemplatePtr _roadPlatform;   // makes a RoadPlatform
    engine::TemplatePtr _finishPlatform; // makes a FinishPlatform

    [[nodiscard]] TypeLocationEnum TypeLocation() const { return _typeLocation; }
    [[nodiscard]] const engine::TemplatePtr& StartPlatform() const { return _startPlatform; }
    [[nodiscard]] const engine::TemplatePtr& RoadPlatform() const { return _roadPlatform; }
    [[nodiscard]] const engine::TemplatePtr& FinishPlatform() const { return _finishPlatform; }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
