#pragma once
// TrackModel: a piece of the race track's look (a floor, a kerb, a building, a coin) built from
// primitive parts, described the way the vehicles are (Content::PartDescription: shape, size,
// place, turn, colour, material). The parts are merged into one mesh a material kind, made once
// when the content loads and shared by every copy the track makes.
//
// A model may be built mirrored across x = 0: the right-hand twin of an object designed to stand
// on the left of the road.

#include "engine/object/GameObject.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/vehicles/VehicleDescription.h"

#include <memory>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class TrackModel {
public:
    [[nodiscard]] static std::shared_ptr<const TrackModel> Build(const std::vector<Game::Content::PartDescription>& parts,
                                                                 bool mirrored = false);

    // Adds one mesh renderer a material kind to `object` (none for an empty model).
    void AddTo(engine::GameObject& object) const;

    [[nodiscard]] bool Empty() const { return _pieces.empty(); }
    [[nodiscard]] std::size_t TriangleCount() const;
    // Bounds in the model's own space (empty for an empty model).
    [[nodiscard]] const engine::render::Aabb& Bounds() const { return _bounds; }

    // How each material kind lights on the track: scenery is seen from afar and in the sun, so
    // it shines less than a car's paint.
    [[nodiscard]] static engine::render::Material MaterialFor(Game::Content::MaterialKind kind);

private:
    struct Piece {
        std::shared_ptr<const engine::render::Mesh> mesh;
        engine::render::Material material;
    };
    std::vector<Piece> _pieces;
    engine::render::Aabb _bounds;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
