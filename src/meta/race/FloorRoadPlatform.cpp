/*
 * Sets one road piece's width by stretching the floor and moving its two edges.
 */
#include "meta/race/FloorRoadPlatform.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

void FloorRoadPlatform::SetSizeX(float size) {
    // Scaling only x keeps length and height; at size 1.5 the edges stand at +15 and -15.
    if (engine::GameObject* floor = _floorTransform.get()) floor->transform().set_local_scale({size, 1.0f, 1.0f});
    if (engine::GameObject* left = _leftTransform.get()) left->transform().set_local_position({kHalfWidth * size, 0.0f, 0.0f});
    if (engine::GameObject* right = _rightTransform.get()) {
        right->transform().set_local_position({-kHalfWidth * size, 0.0f, 0.0f});
    }
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
