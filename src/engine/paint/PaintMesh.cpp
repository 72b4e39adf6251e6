/*
 * Checks, joins and moves the triangle meshes of the painting kit and builds three simple shapes
 * as test or stand-alone content. The shapes fill the four arrays in step, one position, normal
 * and uv per vertex, and then add index triples that refer to those vertices. Joining and box
 * building both read the vertex count before they insert, since new indices must be offset by it.
 * The rule that ties it together is the winding: (b - a) x (c - a) points along the normals, and
 * the mirrored case of a transform has to restore it.
 */
#include "engine/paint/PaintMesh.h"

#include <cmath>
#include <numbers>

namespace engine::paint {

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Gives the quad four vertices of its own and splits it along the diagonal a-c. The normal is
// taken as given and not compared with the corner order, so a caller that passes the corners the
// other way round gets a face whose winding contradicts its normal.
void add_quad(PaintMesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& d, const glm::vec3& normal) {
    // a b c d wound so that (b - a) x (c - a) points along the normal; uvs a=(0,0) b=(1,0) c=(1,1) d=(0,1).
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
    mesh.normals.insert(mesh.normals.end(), 4, normal);
    mesh.uvs.insert(mesh.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

} // namespace

// Reports the first problem found. The counts are compared first because the last loop indexes
// normals and uvs with the position count. A mesh with no vertices and no indices passes.
// PaintSurface::create() puts "mesh." in front of the text, so each message starts with the name
// of the array.
std::string PaintMesh::validate() const {
    const std::size_t n = positions.size();
    if (normals.size() != n)
        return "normals: " + std::to_string(normals.size()) + " entries for " + std::to_string(n) + " positions";
    if (uvs.size() != n)
        return "uvs: " + std::to_string(uvs.size()) + " entries for " + std::to_string(n) + " positions";
    if (indices.size() % 3 != 0)
        return "indices: " + std::to_string(indices.size()) + " is not a whole number of triangles";
    // With 4 positions, index 3 passes and index 4 is refused. With no positions, any index is
    // refused and the message names vertex 0.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n)
            return "indices[" + std::to_string(i) + "]: " + std::to_string(indices[i]) + " is past the last vertex " +
                   std::to_string(n == 0 ? 0 : n - 1);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!finite(positions[i])) return "positions[" + std::to_string(i) + "]: not a finite number";
        if (!finite(normals[i])) return "normals[" + std::to_string(i) + "]: not a finite number";
        if (!finite(uvs[i])) return "uvs[" + std::to_string(i) + "]: not a finite number";
    }
    return {};
}

void PaintMesh::append(const PaintMesh& other) {
    // Must be read before the insertions below: with 4 vertices present, index 2 of the other mesh
    // becomes 6. The uvs are copied unchanged, so both meshes may address the same part of the
    // mask afterwards.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

PaintMesh PaintMesh::transformed(const glm::mat4& transform) const {
    PaintMesh out = *this;
    const glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0), while the plain matrix would give (2, 1, 0),
    // which leans off the surface.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(linear));
    for (auto& p : out.positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (auto& nrm : out.normals) {
        const glm::vec3 v = normal_matrix * nrm;
        const float len = glm::length(v);
        // A zero-length normal is kept as it is, since dividing by its length would make it NaN.
        nrm = len > 0.0f ? v / len : v;
    }
    // A negative determinant means the transform mirrors, which turns (b - a) x (c - a) against
    // the transformed normals. Swapping the last two indices, (0, 1, 2) to (0, 2, 1), turns it
    // back.
    if (glm::determinant(linear) < 0.0f) {
        for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);
    }
    return out;
}

namespace shapes {

PaintMesh plane(float size_x, float size_z, int segments) {
    // At least one segment, which also keeps the divisions by `segments` below away from zero. Two
    // segments give 3 x 3 = 9 vertices and 8 triangles.
    segments = std::max(1, segments);
    PaintMesh mesh;
    const float hx = size_x * 0.5f;
    const float hz = size_z * 0.5f;
    for (int j = 0; j <= segments; ++j) {
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float v = static_cast<float>(j) / static_cast<float>(segments);
            mesh.positions.emplace_back(-hx + u * size_x, 0.0f, -hz + v * size_z);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.uvs.emplace_back(u, v);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // The vertex at column i of row j; adding `row` steps to the next row, at greater z.
            // With 2 segments `row` is 3, so the cell i = 1, j = 0 gets the triangles 1 4 5 and 1
            // 5 2.
            const std::uint32_t a = j * row + i;
            // Counter-clockwise seen from +Y: x grows to the right, z grows towards the viewer.
            mesh.indices.insert(mesh.indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    return mesh;
}

PaintMesh box(const glm::vec3& size) {
    // Corners are repeated per face, 24 vertices in all, because each face needs its own normal
    // and its own full uv square. On the four upright faces the corners start at the bottom, so v
    // grows with y.
    const glm::vec3 h = size * 0.5f;
    PaintMesh mesh;
    // +X, -X, +Y, -Y, +Z, -Z; each quad wound to face outwards.
    add_quad(mesh, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    add_quad(mesh, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    add_quad(mesh, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    add_quad(mesh, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    add_quad(mesh, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    add_quad(mesh, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    return mesh;
}

PaintMesh cylinder(float radius, float height, int segments, bool caps) {
    // Three sides are the fewest that enclose a volume.
    segments = std::max(3, segments);
    PaintMesh mesh;
    const float hy = height * 0.5f;
    const auto n = static_cast<std::uint32_t>(segments);
    // Side: a ring of n + 1 columns (the seam column is doubled so u runs 0..1 without wrapping).
    for (std::uint32_t i = 0; i <= n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        const float a = u * 2.0f * std::numbers::pi_v<float>;
        // The minus sign makes a growing angle turn from +X towards -Z, counter-clockwise seen
        // from +Y. The index order of the side and of the caps depends on this direction.
        const glm::vec3 dir(std::cos(a), 0.0f, -std::sin(a));
        for (int k = 0; k < 2; ++k) {
            mesh.positions.push_back(dir * radius + glm::vec3(0.0f, k == 0 ? -hy : hy, 0.0f));
            mesh.normals.push_back(dir);
            mesh.uvs.emplace_back(u, static_cast<float>(k));
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        // Columns are stored as bottom, top pairs, so column i is at 2i and 2i + 1. The last quad,
        // i = n - 1, reaches 2n + 1, the top vertex of the doubled seam column.
        const std::uint32_t b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * i + 2, t1 = 2 * i + 3;
        mesh.indices.insert(mesh.indices.end(), {b0, b1, t1, b0, t1, t0});
    }
    if (!caps) return mesh;
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? hy : -hy;
        const glm::vec3 normal(0.0f, side == 0 ? 1.0f : -1.0f, 0.0f);
        // The caps get new vertices, as their normals and uvs differ from the side's at the same
        // positions. Each is a fan of n triangles around this centre vertex.
        const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.emplace_back(0.0f, y, 0.0f);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(0.5f, 0.5f);
        for (std::uint32_t i = 0; i < n; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(n) * 2.0f * std::numbers::pi_v<float>;
            mesh.positions.emplace_back(std::cos(a) * radius, y, -std::sin(a) * radius);
            mesh.normals.push_back(normal);
            mesh.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t a = centre + 1 + i;
            // The modulo closes the fan: with n = 16, the last triangle (i = 15) returns to the
            // first ring vertex. No doubled seam is needed here, because the cap's uvs go round a
            // circle and meet again.
            const std::uint32_t b = centre + 1 + (i + 1) % n;
            // The ring runs counter-clockwise seen from +Y, so the top keeps it, the bottom flips it.
            if (side == 0) mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            else mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
    return mesh;
}

} // namespace shapes
} // namespace engine::paint
