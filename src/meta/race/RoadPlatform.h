#pragma once
// RoadPlatform: the road between the start and the finish: a number of floor pieces laid end to
// end, all alike, and the money pickups scattered over it.
//
// The template holds the first piece (_floorTransform) and the template the pieces are made
// from (_floorTemplate); its end marker is the first piece's end. SetSize lays the further
// pieces, each a new copy sized like the one before and placed where that one ends, so the road
// is `count` pieces long; GenerateMoney then scatters the pickups between its start and its end.
//
// Calling order: Init(start), SetSize(size), GenerateMoney(count), Path().

#include "core/utilities/IRandomSource.h"
#include "engine/object/Template.h"
#include "meta/race/BasePlatform.h"
#include "meta/race/FloorRoadPlatform.h"

#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class RoadPlatform : public BasePlatform {
public:
    // Most pieces and pickups a road makes, whatever it is asked for (the level file allows 200).
    static constexpr int kMaxPieces = 1000;
    static constexpr int kMaxMoney = 1000;

    // The last piece laid (the template's own piece before SetSize).
    engine::Ref<FloorRoadPlatform> _floorTransform;
    // What the further pieces are made from.
    engine::TemplatePtr _floorTemplate;
    engine::TemplatePtr _money;
    // Every piece in order, the template's first.
    std::vector<engine::Ref<FloorRoadPlatform>> _floors;
    // Pickups keep this far (metres) inside the road's edges, so that all of them can be driven
    // through; 0 lets them lie out to the very edge.
    float _edgeMargin = 0.0f;

    void Init(const glm::vec3& startPosition) override;
    // x: width scale (below 1 counts as 1); y: pieces, its whole part (below 1 counts as 1).
    void SetSize(const glm::vec2& size) override;
    // `count` pickups (none when count <= 0), each at a random x across the road (drawn first)
    // and a random z between the road's start and end (drawn second), on the road's height, under
    // the road, named "Money_1", "Money_2", ... Pickups may overlap.
    void GenerateMoney(int count, Utilities::IRandomSource& random);
    // One point a metre from the road's start to its end.
    [[nodiscard]] std::vector<glm::vec3> Path() const override { return Sample(_positionStart, _positionEnd); }

    [[nodiscard]] const std::vector<engine::Ref<FloorRoadPlatform>>& Floors() const { return _floors; }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
