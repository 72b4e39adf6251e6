/*
 * Turns the description of a hose skin into two templates, one for the hose in the bay and one for
 * the shop preview. Merge places every wanted part relative to the hose's tip and joins the parts
 * of one material kind into one mesh. Build hands these meshes to the templates, and AddPieces
 * makes one child object per mesh when a template is instantiated. The preview differs in three
 * ways: it can leave parts out, it has no fog, and it is centred and scaled to a common size.
 */
#include "skins/SkinHoseModelConfig.h"

#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SceneComponents.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/PartMesher.h"
#include "skins/SkinsHoseConfig.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Common::BaseLogic::Skins {

namespace {

using Game::Content::MaterialKind;
using engine::render::Material;
using engine::render::MeshData;

// How each material kind shines on a hose; the part's colour rides on the vertex colours.
struct Finish {
    MaterialKind kind;
    float gloss;
    float shininess;
    bool unlit;
};
// Looked up by kind, so the order of the rows does not matter. Light is the one unlit kind here.
constexpr std::array<Finish, 7> kFinishes{{
    {MaterialKind::Paint, 0.8f, 60.0f, false},
    {MaterialKind::Glass, 1.0f, 110.0f, false},
    {MaterialKind::Rubber, 0.1f, 14.0f, false},
    {MaterialKind::Chrome, 1.0f, 150.0f, false},
    {MaterialKind::Light, 0.0f, 1.0f, true},
    {MaterialKind::Plastic, 0.35f, 32.0f, false},
    {MaterialKind::Metal, 0.6f, 44.0f, false},
}};

} // namespace

// A kind without a row keeps the default gloss, shininess and unlit of Material. No colour is set,
// since PlacePart writes it into the vertices; that is what lets parts of different colours share
// a mesh.
Material MaterialFinish(MaterialKind kind, bool fog) {
    Material m;
    for (const Finish& f : kFinishes) {
        if (f.kind != kind) continue;
        m.gloss = f.gloss;
        m.shininess = f.shininess;
        m.unlit = f.unlit;
    }
    m.fog = fog;
    return m;
}

namespace {

// One mesh of the model: the parts of one material kind, merged.
struct Piece {
    MaterialKind kind;
    // Shared and const, so the instances of a template use the same mesh instead of copying it.
    std::shared_ptr<const engine::render::Mesh> mesh;
};

void AddPieces(engine::GameObject& parent, const std::vector<Piece>& pieces, bool fog) {
    for (const Piece& piece : pieces) {
        auto* go = engine::GameObject::create(std::string(Game::Content::MaterialName(piece.kind)), &parent);
        auto* renderer = go->add_component<engine::render::MeshRenderer>();
        renderer->mesh = piece.mesh;
        renderer->material = MaterialFinish(piece.kind, fog);
    }
}

} // namespace

// Makes the tip the origin of the model: with the tip at z 0.8, a part at z 0.5 ends up at z -0.3.
// Rotation and scale act about the part's own origin.
MeshData PlacePart(const Game::Content::PartDescription& part, const glm::vec3& tip) {
    MeshData placed;
    placed.append(Game::Content::PartMesher::Shape(part),
                  engine::render::trs(part.position - tip, engine::render::euler_degrees(part.rotation), part.scale));
    // Set after the append, because appending to an empty mesh does not carry colours over.
    placed.set_color(part.color);
    return placed;
}

namespace {

// The parts' meshes merged by material kind, and their bounds; `showcaseOnly` leaves out the
// parts the shop does not show.
std::vector<Piece> Merge(const SkinModelDescription& description, bool showcaseOnly, engine::render::Aabb& bounds) {
    // A vector rather than a map, so the pieces keep the order in which their kinds first appear
    // in the description.
    std::vector<std::pair<MaterialKind, MeshData>> merged;
    for (std::size_t i = 0; i < description.parts.size(); ++i) {
        // Parts beyond the end of inShowcase count as shown: with five parts and three flags, the
        // last two are kept, and an empty list keeps them all.
        if (showcaseOnly && i < description.inShowcase.size() && !description.inShowcase[i]) continue;
        const auto& part = description.parts[i];
        MeshData placed = PlacePart(part, description.tip);
        // Has to run before the mesh is moved into the merged list.
        for (const glm::vec3& p : placed.positions) bounds.expand(p);
        auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& m) { return m.first == part.material; });
        // Appending to an empty mesh would drop its colours, so a kind's first part is taken whole.
        if (it == merged.end()) merged.emplace_back(part.material, std::move(placed));
        else it->second.append(placed);
    }
    std::vector<Piece> pieces;
    for (auto& [kind, data] : merged) pieces.push_back({kind, std::make_shared<const engine::render::Mesh>(std::move(data))});
    return pieces;
}

} // namespace

std::shared_ptr<const SkinHoseModelConfig> SkinHoseModelConfig::Build(const SkinModelDescription& description) {
    auto config = std::make_shared<SkinHoseModelConfig>();
    config->_skin = description.skin;
    const std::vector<Piece> hose = Merge(description, false, config->_bounds);
    // Measured apart from the whole hose, so parts left out of the preview do not shift or shrink
    // it.
    engine::render::Aabb shown;
    const std::vector<Piece> preview = Merge(description, true, shown);
    const std::string name(SkinName(description.skin));
    config->_skinHoseModelData._washObjectTransform =
        std::make_shared<const engine::Template>("Hose" + name, [hose](engine::GameObject& root) { AddPieces(root, hose, true); });
    // The preview turns about its middle: a pivot child carries the centred, fitted model.
    const glm::vec3 centre = shown.empty() ? glm::vec3(0.0f) : shown.center();
    const float radius = shown.empty() ? 0.0f : glm::length(shown.extents());
    // Scales the shown parts to kPreviewRadius: a model with twice that radius gets 0.5. The limit
    // avoids dividing by a radius near zero; an empty or point-sized model keeps scale 1.
    const float fit = radius > 1e-4f ? kPreviewRadius / radius : 1.0f;
    config->_skinHoseModelData._skinViewModel = std::make_shared<const engine::Template>(
        "Preview" + name, [preview, centre, fit](engine::GameObject& root) {
            root.add_component<SkinHoseViewModel>();
            auto* pivot = engine::GameObject::create("Pivot", &root);
            pivot->transform().set_local_scale(glm::vec3(fit));
            // The scale applies before the offset, so the offset is scaled as well: a vertex v
            // lands at (v - centre) * fit. With the centre at z -0.4 and a fit of 2, the pivot
            // sits at z 0.8 and the centre lands on 0.
            pivot->transform().set_local_position(-centre * fit);
            AddPieces(*pivot, preview, false);
        });
    return config;
}

} // namespace Common::BaseLogic::Skins
