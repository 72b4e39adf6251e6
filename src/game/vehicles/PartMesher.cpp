/*
 * Builds the geometry of one described part and cuts it into pieces by face, so each face can
 * carry its own surface. Mesh drives the work: it generates the shape, finds its faces, places
 * them in the vehicle, looks up their surfaces and adds mirrored copies. An ordinary part is cut
 * into connected groups of triangles, which are named from their normals before placement; a split
 * part is placed first and then cut triangle by triangle. The face names given out here are the
 * keys matched against the part's own face list. Nothing is stored between calls.
 */
#include "game/vehicles/PartMesher.h"

#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace Common::BaseLogic::Game::Content {

namespace P = engine::render::primitives;
using engine::render::MeshData;

namespace {

// Mesh uses a name's position in this table as the index of its triangle group, so every name
// AxisFace can return has to be present here.
constexpr std::array<std::string_view, 6> kBoxFaces{"+x", "-x", "+y", "-y", "+z", "-z"};
constexpr std::array<std::string_view, 5> kWedgeFaces{"+x", "-x", "-y", "-z", "slope"};
constexpr std::array<std::string_view, 3> kCylinderFaces{"side", "top", "bottom"};
constexpr std::array<std::string_view, 2> kConeFaces{"side", "bottom"};
constexpr std::array<std::string_view, 1> kWholeFaces{"all"};

// Vertices joined by triangles form one face (a chart of the shape's uv layout).
std::vector<std::vector<std::uint32_t>> TrianglesByChart(const MeshData& mesh) {
    // Union-find over the vertices: each starts as its own group, and every triangle joins the
    // groups of its three corners. Triangles that touch only at equal positions, without sharing a
    // vertex index, stay apart.
    std::vector<std::uint32_t> parent(mesh.positions.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&](std::uint32_t v) {
        while (parent[v] != v) {
            // Pointing each visited vertex at its grandparent shortens the chain for later
            // lookups.
            parent[v] = parent[parent[v]];
            v = parent[v];
        }
        return v;
    };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 1; k < 3; ++k) {
            const std::uint32_t a = find(mesh.indices[t]), b = find(mesh.indices[t + static_cast<std::size_t>(k)]);
            // The lower index becomes the root, so a group's root is its lowest vertex. Triangles
            // (0,1,2) and (2,1,3) both end at root 0.
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
    }
    std::vector<int> chartOfRoot(mesh.positions.size(), -1);
    std::vector<std::vector<std::uint32_t>> charts;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t root = find(mesh.indices[t]);
        if (chartOfRoot[root] < 0) {
            chartOfRoot[root] = static_cast<int>(charts.size());
            charts.emplace_back();
        }
        // Stores the triangle's number, not its offset in the index list; Extract multiplies it by
        // three again.
        charts[static_cast<std::size_t>(chartOfRoot[root])].push_back(static_cast<std::uint32_t>(t / 3));
    }
    return charts;
}

// Copies the chosen triangles into a mesh of their own, keeping only the vertices they use and
// numbering them by first use: a first triangle 7, 3, 9 becomes 0, 1, 2. UINT32_MAX marks a vertex
// not copied yet. Normals and uvs must be as long as positions.
MeshData Extract(const MeshData& mesh, const std::vector<std::uint32_t>& triangles) {
    MeshData out;
    std::vector<std::uint32_t> remap(mesh.positions.size(), UINT32_MAX);
    for (std::uint32_t tri : triangles) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.indices[static_cast<std::size_t>(tri) * 3 + static_cast<std::size_t>(k)];
            if (remap[v] == UINT32_MAX) {
                remap[v] = static_cast<std::uint32_t>(out.positions.size());
                out.positions.push_back(mesh.positions[v]);
                out.normals.push_back(mesh.normals[v]);
                out.uvs.push_back(mesh.uvs[v]);
            }
            out.indices.push_back(remap[v]);
        }
    }
    return out;
}

// Area-weighted mean normal of a chart (a box face's normal; near zero for a cylinder's side).
glm::vec3 MeanNormal(const MeshData& chart) {
    glm::vec3 sum(0.0f);
    for (std::size_t t = 0; t + 2 < chart.indices.size(); t += 3) {
        const std::uint32_t a = chart.indices[t], b = chart.indices[t + 1], c = chart.indices[t + 2];
        const float area = 0.5f * glm::length(glm::cross(chart.positions[b] - chart.positions[a],
                                                          chart.positions[c] - chart.positions[a]));
        sum += (chart.normals[a] + chart.normals[b] + chart.normals[c]) * (area / 3.0f);
    }
    // Charts of zero area (a box of zero thickness) still have their vertex normals.
    if (glm::length(sum) < 1e-12f) {
        for (const glm::vec3& n : chart.normals) sum += n;
    }
    return sum;
}

// Picks the axis with the largest absolute component. Ties go to x before y before z and zero
// counts as positive, so (0.7, 0.7, 0) and the zero vector both give "+x". The input need not have
// unit length.
std::string_view AxisFace(const glm::vec3& n) {
    const glm::vec3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z) return n.x >= 0.0f ? "+x" : "-x";
    if (a.y >= a.z) return n.y >= 0.0f ? "+y" : "-y";
    return n.z >= 0.0f ? "+z" : "-z";
}

// Names a chart from its normals in the part's own frame. The results have to stay within what
// FaceNames lists for the shape, or a surface given for that face would not be found.
std::string_view ClassifyFace(PrimitiveShape shape, const MeshData& chart) {
    const glm::vec3 sum = MeanNormal(chart);
    const float len = glm::length(sum);
    // A sum of exactly zero would turn into NaN when divided by its length, so it stays a zero
    // vector.
    const glm::vec3 n = len > 0.0f ? sum / len : glm::vec3(0.0f);
    switch (shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::RoundedBox:
        return AxisFace(n);
    case PrimitiveShape::Wedge:
        // Tested before AxisFace, which would call the slope "+y" or "+z", names a wedge does not
        // offer.
        if (n.y > 0.01f) return "slope";  // the only face of a wedge that faces upwards
        return AxisFace(n);
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone: {
        // A cap's normals all point along the axis; a side's point outwards (and up, on a cone).
        float axial = 0.0f, up = 0.0f;
        for (const glm::vec3& v : chart.normals) {
            axial += std::abs(v.y);
            up += v.y;
        }
        const float count = static_cast<float>(std::max<std::size_t>(chart.normals.size(), 1));
        // The mean of |y| is 1 for a flat cap and 0 for a cylinder's side. A very flat cone, say
        // radius 1 and height 0.2, has side normals with y near 0.98 and passes this test too;
        // since they point up, it still falls through to "side".
        if (axial / count > 0.95f) {
            if (up < 0.0f) return "bottom";
            if (shape == PrimitiveShape::Cylinder) return "top";
        }
        return "side";
    }
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Plane:
    case PrimitiveShape::Torus:
        break;
    }
    return "all";
}

// The first entry with the face's name wins, even if its surface is empty, so a single face can be
// made plain on a part that has a surface.
std::string SurfaceOfFace(const PartDescription& part, std::string_view face) {
    for (const auto& [name, surface] : part.faces) {
        if (name == face) return surface;
    }
    return part.surface;
}

std::string ReplaceWord(const std::string& text, std::string_view from, std::string_view to, std::size_t at) {
    std::string out = text;
    out.replace(at, from.size(), to);
    return out;
}

} // namespace

std::span<const std::string_view> PartMesher::FaceNames(PrimitiveShape shape, bool split) {
    // Splitting replaces the shape's own faces, so the shape no longer matters here.
    if (split) return kBoxFaces;
    switch (shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::RoundedBox:
        return kBoxFaces;
    case PrimitiveShape::Wedge:
        return kWedgeFaces;
    case PrimitiveShape::Cylinder:
        return kCylinderFaces;
    case PrimitiveShape::Cone:
        return kConeFaces;
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Plane:
    case PrimitiveShape::Torus:
        break;
    }
    return kWholeFaces;
}

MeshData PartMesher::Shape(const PartDescription& part) {
    // Zero or a negative segment count means the shape's default.
    auto detail = [&](int fallback) { return part.segments > 0 ? part.segments : fallback; };
    switch (part.shape) {
    case PrimitiveShape::Box:
        return P::box(part.size);
    case PrimitiveShape::RoundedBox:
        return P::rounded_box(part.size, part.radius, detail(4));
    case PrimitiveShape::Cylinder:
        return P::cylinder(part.radius, part.height, detail(24));
    case PrimitiveShape::Cone:
        return P::cone(part.radius, part.height, detail(24));
    case PrimitiveShape::Sphere:
        // The second count follows from the first in integer arithmetic: 24 gives 16, while 4
        // would give 2 and is raised to 4. The torus works alike, with 32 giving 12 and a minimum
        // of 6.
        return P::sphere(part.radius, detail(24), std::max(4, detail(24) * 2 / 3));
    case PrimitiveShape::Wedge:
        return P::wedge(part.size);
    case PrimitiveShape::Plane:
        return P::plane({part.size.x, part.size.z}, 1);
    case PrimitiveShape::Torus:
        return P::torus(part.radius, part.tube, detail(32), std::max(6, detail(32) * 3 / 8));
    }
    return {};
}

std::vector<PartPiece> PartMesher::Mesh(const PartDescription& part) {
    const MeshData shape = Shape(part);
    const glm::mat4 place =
        engine::render::trs(part.position, engine::render::euler_degrees(part.rotation), part.scale);
    // Negates x in vehicle space, so it has to be applied after placement: a point at x = 0.8 gets
    // its copy at x = -0.8.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

    // Faces: (name, mesh in vehicle space). A split part is cut by the side each triangle faces
    // once placed; otherwise each chart of the shape is a face, named in the part's own frame.
    std::vector<std::pair<std::string_view, MeshData>> faces;
    if (part.split) {
        MeshData placed;
        placed.append(shape, place);
        std::vector<std::vector<std::uint32_t>> bySide(kBoxFaces.size());
        for (std::size_t t = 0; t + 2 < placed.indices.size(); t += 3) {
            // The sum is left unnormalised because AxisFace only compares the components. Each
            // triangle goes whole to one side and is never cut.
            const glm::vec3 n = placed.normals[placed.indices[t]] + placed.normals[placed.indices[t + 1]] +
                                placed.normals[placed.indices[t + 2]];
            const std::string_view side = AxisFace(n);
            const auto at = std::find(kBoxFaces.begin(), kBoxFaces.end(), side) - kBoxFaces.begin();
            bySide[static_cast<std::size_t>(at)].push_back(static_cast<std::uint32_t>(t / 3));
        }
        for (std::size_t i = 0; i < kBoxFaces.size(); ++i) {
            // Sides that no triangle faces give no face, so a split part can have fewer than six.
            if (!bySide[i].empty()) faces.emplace_back(kBoxFaces[i], Extract(placed, bySide[i]));
        }
    } else {
        for (const std::vector<std::uint32_t>& triangles : TrianglesByChart(shape)) {
            // The chart is cut out before placement because ClassifyFace needs its unrotated
            // normals; after a quarter turn, a box's "+x" face would otherwise get another side's
            // name.
            const MeshData chart = Extract(shape, triangles);
            MeshData placed;
            placed.append(chart, place);
            faces.emplace_back(ClassifyFace(part.shape, chart), std::move(placed));
        }
    }

    std::vector<PartPiece> pieces;
    for (auto& [face, mesh] : faces) {
        const std::string surface = SurfaceOfFace(part, face);
        // Each face's mirrored copy directly follows its original. The copy swaps left and right
        // in the surface name but keeps the original's face name, so a mirrored "+x" piece is
        // still called "+x".
        for (int copy = 0; copy < (part.mirror ? 2 : 1); ++copy) {
            PartPiece piece;
            if (copy == 0) piece.mesh = mesh;
            else piece.mesh.append(mesh, mirror);
            piece.mesh.set_color(part.color);
            piece.surface = copy == 0 ? surface : MirrorSurfaceName(surface);
            piece.material = part.material;
            piece.face = std::string(face);
            piece.mirrored = copy == 1;
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

std::string PartMesher::MirrorSurfaceName(const std::string& name) {
    // Only the first match is replaced, and "left" is looked for first, so a name holding both
    // words has its "left" changed. The search is case-sensitive, and an empty name stays empty.
    if (const std::size_t at = name.find("left"); at != std::string::npos) return ReplaceWord(name, "left", "right", at);
    if (const std::size_t at = name.find("right"); at != std::string::npos) return ReplaceWord(name, "right", "left", at);
    return name;
}

} // namespace Common::BaseLogic::Game::Content
