#pragma once
// SurfaceAtlas: lays the faces (charts) of one paintable surface out in its dirt mask with the
// same texel size everywhere, so a long body side gets as many texels per metre as a small wheel
// cap and the grime pattern keeps one scale over the whole vehicle.
//
// A chart is a set of triangles joined by shared vertices (a face of a primitive). Each chart's
// size in metres is measured along its own u and v directions; charts are placed on shelves,
// tallest first, each inside a gutter of empty texels, and the largest texel density at which all
// of them fit is searched for. A chart of no area (a box of zero thickness seen edge-on) gets no
// room: its uvs collapse to a point and it covers no texel.
//
// The kit's AtlasPacker gives every chart an equal cell instead, which suits a handful of charts
// of similar size; vehicle surfaces mix large and tiny faces.

#include "engine/render/MeshData.h"

namespace Common::BaseLogic::Game::Content {

struct SurfaceAtlasResult {
    bool ok = false;
    float texelsPerMetre = 0.0f;  // the density the charts were laid out at
    int charts = 0;
    float usedShare = 0.0f;       // share of the mask's texels inside charts (gutters excluded)
};

class SurfaceAtlas {
public:
    // Summed area of the mesh's triangles, square metres.
    [[nodiscard]] static float Area(const engine::render::MeshData& mesh);

    // The room the mesh's charts take in an atlas, square metres: the sum of each chart's extent
    // along u times its extent along v. At least Area(); more for charts that do not fill their
    // uv box (a disc, the band of a split sphere).
    [[nodiscard]] static float LayoutArea(const engine::render::MeshData& mesh);

    // Power-of-two mask side for charts taking `area` square metres (see LayoutArea) at about
    // `texelsPerMetre`, clamped to minSide..maxSide.
    [[nodiscard]] static int ChooseMaskSide(float area, float texelsPerMetre, int minSide, int maxSide);

    // Rewrites the uvs of `mesh` so that its charts share a width x height mask without overlap,
    // `gutter` texels apart from each other and from the mask's edges (each chart keeps `gutter`
    // empty texels on every side). Fails, leaving the uvs unchanged, when the charts cannot fit.
    [[nodiscard]] static SurfaceAtlasResult Pack(engine::render::MeshData& mesh, int width, int height, int gutter);
};

} // namespace Common::BaseLogic::Game::Content
