#pragma once
// SceneryBackdrop: builds the wash bay of a scenery out of primitives: the tiled floor with the
// yellow frame of the washing place, and the props of the scenery's data (walls, hedges, lamps,
// cones, buckets, palm or pine trees, snow piles, ...), each a small tree of MeshRenderers under
// one object placed, turned and scaled as the data says.
//
// Meshes of the same shape are shared between props and sceneries. Main thread only.

#include "game/visual/VisualConfig.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

namespace engine::render {
class MeshRenderer;
}

namespace Common::BaseLogic::Game::VisualSystem {

class SceneryBackdrop {
public:
    // The floor under `parent`: a tiled plane (its renderer is returned, the ground of the scene)
    // and the bay's frame stripes. Without a ground look a plain light floor is made.
    static engine::render::MeshRenderer* BuildGround(engine::GameObject& parent);
    // Gives the floor renderer the look (a tile texture, colour and gloss) and lays the stripes in
    // the look's stripe colour (the stripe renderers are the floor object's children).
    static void ApplyGround(engine::render::MeshRenderer& ground, const GroundLook& look);
    // One prop under `parent`; returns its root object.
    static engine::GameObject* BuildProp(engine::GameObject& parent, const SceneryProp& prop);
    // Every prop of the data under `parent`.
    static void BuildProps(engine::GameObject& parent, const VisualInformationData& data);
};

} // namespace Common::BaseLogic::Game::VisualSystem
