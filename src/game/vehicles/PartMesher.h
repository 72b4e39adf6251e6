#pragma once
// PartMesher: the meshes of one described part, split by the faces its shape offers, placed in the
// vehicle's object space (and, for a mirrored part, also its copy across x = 0), each tagged with
// the surface its face belongs to.
//
// Face names by shape, in the part's own frame (before its rotation):
//   box, rounded_box     +x -x +y -y +z -z (a rounded box's face takes half of each rounded edge)
//   wedge                +x -x -y -z slope (the slope rises from the front, +z, to the back)
//   cylinder             side top bottom   (axis along +y)
//   cone                 side bottom
//   sphere, plane, torus all               (one face: use the part's "surface")
//   any shape, "split"   +x -x +y -y +z -z in the VEHICLE's frame: each triangle goes to the
//                        side its normal faces most, after placement (a sphere becomes six caps)
// The faces are told apart by the direction their normals face, so they do not depend on the
// order in which the render layer's generators emit them.

#include "engine/render/MeshData.h"
#include "game/vehicles/VehicleDescription.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Game::Content {

struct PartPiece {
    engine::render::MeshData mesh;  // vehicle object space; vertex colours carry the part's colour
    std::string surface;            // "" when the face is plain
    MaterialKind material = MaterialKind::Paint;
    std::string face;               // the face's name
    bool mirrored = false;          // the copy of a mirrored part
};

class PartMesher {
public:
    // The face names `shape` offers (see the table above), or the six sides when split.
    [[nodiscard]] static std::span<const std::string_view> FaceNames(PrimitiveShape shape, bool split = false);

    // The part's own shape, centred on the origin, before placement (uvs of the render layer).
    [[nodiscard]] static engine::render::MeshData Shape(const PartDescription& part);

    // All pieces of the part: one a face, then the same for the mirrored copy when asked. Face
    // names the shape does not offer are the reader's concern; here they simply match nothing.
    [[nodiscard]] static std::vector<PartPiece> Mesh(const PartDescription& part);

    // "wheels_left" -> "wheels_right" and back; names without either are kept.
    [[nodiscard]] static std::string MirrorSurfaceName(const std::string& name);
};

} // namespace Common::BaseLogic::Game::Content
