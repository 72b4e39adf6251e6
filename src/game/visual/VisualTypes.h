#pragma once
// The effect types of the wash game and the callback through which the cameras ask the visual
// controller for an effect. Stored nowhere; the values only name entries of the effects list.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
}

namespace Common::BaseLogic::Game::VisualSystem {

enum class TypeEffectVisualEnum : std::int32_t {
    EffectFireworks = 0,
};

// Told the spawned effect's object right after it is placed (for example to parent it to a point
// of the camera rig).
using EffectSpawnedAction = std::function<void(engine::GameObject*)>;
// Spawns an effect of a type at a world position; VisualController::ShowEffect is the one the
// game passes.
using ShowEffectAction = std::function<void(TypeEffectVisualEnum, const glm::vec3&, EffectSpawnedAction)>;

} // namespace Common::BaseLogic::Game::VisualSystem
