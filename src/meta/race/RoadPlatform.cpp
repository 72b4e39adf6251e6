/*
 * Lays the road as a chain: _positionEnd is the point where the next piece goes, and it moves on
 * to each new piece's end marker. GenerateMoney scatters pickups up to wherever that point
 * stopped, which is why SetSize has to come first. A missing or unsuitable template is logged and
 * leaves a shorter or an empty road instead of stopping the race.
 */
#include "meta/race/RoadPlatform.h"

#include "engine/services/Log.h"
#include "meta/race/TrackMath.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::MetaRace::LevelSystem {

// _floorTransform must still be the template's own piece here; SetSize later moves it on to the
// last piece laid.
void RoadPlatform::Init(const glm::vec3& startPosition) {
    BasePlatform::Init(startPosition);
    _floors.clear();
    _floors.push_back(_floorTransform);
}

void RoadPlatform::SetSize(const glm::vec2& size) {
    // 3.7 gives 3 pieces; 0.5, a negative number, NaN or infinity gives 1. The limit is tested as
    // a float because casting a value too large for an int is undefined.
    const float pieces = std::isfinite(size.y) ? std::trunc(size.y) : 1.0f;
    int count = pieces < 1.0f ? 1 : (pieces > static_cast<float>(kMaxPieces) ? kMaxPieces : static_cast<int>(pieces));
    if (pieces > static_cast<float>(kMaxPieces)) {
        engine::Log::error("race road of " + std::to_string(static_cast<long long>(pieces)) + " pieces is laid with " +
                           std::to_string(kMaxPieces) + "; give a shorter road");
    }
    SizeFloors({_floorTransform}, size.x);
    if (count > 1 && !_floorTemplate) {
        engine::Log::error("race road '" + name() + "' has no template for its further pieces; it stays one piece long");
        count = 1;
    }
    // Starts at 1 because the template's piece is already laid: a count of 3 adds "Part Platform
    // (1)" and "(2)".
    for (int i = 1; i < count; ++i) {
        engine::GameObject* copy = _floorTemplate->instantiate(&game_object());
        auto* piece = copy->get_component<FloorRoadPlatform>();
        if (!piece) {
            engine::Log::error("race road piece template '" + _floorTemplate->name() +
                               "' makes no floor piece; the road stops after " + std::to_string(i) + " pieces");
            // The copy is not in _floors yet, so it can be removed without leaving a trace in the
            // list.
            engine::destroy(copy);
            break;
        }
        piece->SetSizeX(_sizeX);
        copy->transform().set_position(_positionEnd);
        copy->set_name("Part Platform (" + std::to_string(i) + ")");
        _floorTransform = piece;
        _floors.push_back(_floorTransform);
        const engine::GameObject* end = piece->EndTransform();
        if (!end) {
            engine::Log::error("race road piece '" + copy->name() + "' has no end marker; the road stops there");
            // This piece stays in the road, but _positionEnd remains at its beginning, so no
            // pickups are scattered on it.
            break;
        }
        _positionEnd = end->transform().position();
    }
}

void RoadPlatform::GenerateMoney(int count, Utilities::IRandomSource& random) {
    if (count <= 0) return;
    if (!_money) {
        engine::Log::error("race road '" + name() + "' has no money pickup template; the road stays empty");
        return;
    }
    if (count > kMaxMoney) {
        engine::Log::error("race road asked for " + std::to_string(count) + " pickups; laying " +
                           std::to_string(kMaxMoney));
        count = kMaxMoney;
    }
    // Half the road's width, less the margin (never below the middle).
    const float half = std::max(0.0f, FloorRoadPlatform::kHalfWidth * _sizeX - std::max(0.0f, _edgeMargin));
    for (int i = 1; i <= count; ++i) {
        // x is drawn before z; swapping the two would change the layout a given random sequence
        // produces.
        const float x = TrackMath::RandomBetween(random, _positionStart.x - half, _positionStart.x + half);
        const float z = TrackMath::RandomBetween(random, _positionStart.z, _positionEnd.z);
        engine::GameObject* money = _money->instantiate({x, _positionStart.y, z}, glm::quat(1, 0, 0, 0), &game_object());
        money->set_name("Money_" + std::to_string(i));
    }
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
