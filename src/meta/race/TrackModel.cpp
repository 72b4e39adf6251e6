/*
 * Turns a list of described parts into a few shared meshes, one for each material used, with
 * bounds around them all. Build does the merging once; AddTo then only hands the finished meshes
 * to an object, so many copies can use one model.
 */
#include "meta/race/TrackModel.h"

#include "engine/render/RenderMath.h"
#include "engine/render/SceneComponents.h"
#include "game/vehicles/PartMesher.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>

namespace Common::BaseLogic::MetaRace::LevelSystem {

using Game::Content::MaterialKind;
using Game::Content::PartDescription;

std::shared_ptr<const TrackModel> TrackModel::Build(const std::vector<PartDescription>& parts, bool mirrored) {
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    // Matrices apply from right to left: a part is placed first and flipped across x = 0
    // afterwards. A part at x = 2 with `mirror` appears at 2 and -2. If the whole model is
    // mirrored too, the first lands at -2 and the second, flipped twice, back at 2.
    const glm::mat4 whole = mirrored ? flip : glm::mat4(1.0f);
    std::map<MaterialKind, engine::render::MeshData> merged;
    for (const PartDescription& part : parts) {
        engine::render::MeshData shape = Game::Content::PartMesher::Shape(part);
        // The colour goes into the mesh data itself, so parts of different colours can share a
        // mesh as long as their material kind is the same.
        shape.set_color(part.color);
        const glm::mat4 place =
            engine::render::trs(part.position, engine::render::euler_degrees(part.rotation), part.scale);
        engine::render::MeshData& into = merged[part.material];
        into.append(shape, whole * place);
        if (part.mirror) into.append(shape, whole * flip * place);
    }
    auto model = std::make_shared<TrackModel>();
    for (auto& [kind, mesh] : merged) {
        // A kind whose parts gave no triangles gets no piece and does not touch the bounds.
        if (mesh.indices.empty()) continue;
        // Has to be read before the mesh is moved from below.
        const engine::render::Aabb bounds = mesh.bounds();
        model->_bounds.expand(bounds.min);
        model->_bounds.expand(bounds.max);
        model->_pieces.push_back({std::make_shared<const engine::render::Mesh>(std::move(mesh)), MaterialFor(kind)});
    }
    return model;
}

// Adds one renderer per material. The meshes are shared by pointer and not copied, and each call
// adds a further set of renderers.
void TrackModel::AddTo(engine::GameObject& object) const {
    for (const Piece& piece : _pieces) {
        auto* renderer = object.add_component<engine::render::MeshRenderer>();
        renderer->mesh = piece.mesh;
        renderer->material = piece.material;
    }
}

std::size_t TrackModel::TriangleCount() const {
    std::size_t triangles = 0;
    for (const Piece& piece : _pieces) triangles += piece.mesh->triangle_count();
    return triangles;
}

// Each kind changes only what differs from a default Material. Rubber leaves shininess alone,
// since with a gloss of 0 there is no highlight to shape, and Light only turns lighting off.
engine::render::Material TrackModel::MaterialFor(MaterialKind kind) {
    engine::render::Material m;
    switch (kind) {
    case MaterialKind::Paint: // painted walls, signs, boards
        m.gloss = 0.3f;
        m.shininess = 36.0f;
        break;
    case MaterialKind::Glass: // windows, the sea
        m.gloss = 0.9f;
        m.shininess = 90.0f;
        break;
    case MaterialKind::Rubber: // asphalt, earth, sand: no highlight
        m.gloss = 0.0f;
        break;
    case MaterialKind::Chrome:
        m.gloss = 0.8f;
        m.shininess = 120.0f;
        break;
    case MaterialKind::Light: // lamps, neon, the coins' glow
        m.unlit = true;
        break;
    case MaterialKind::Plastic: // foliage, awnings, rocks
        m.gloss = 0.12f;
        m.shininess = 20.0f;
        break;
    case MaterialKind::Metal: // posts, rails, gold
        m.gloss = 0.6f;
        m.shininess = 60.0f;
        break;
    }
    return m;
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
