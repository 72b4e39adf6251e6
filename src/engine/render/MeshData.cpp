/*
 * Checks, merges, colours and re-normals triangle meshes held as parallel arrays, where entry i of
 * each array belongs to vertex i. Code that adds vertices must therefore grow the arrays in step,
 * and valid() is the test that they still match. append() and recompute_normals() tolerate
 * incomplete input by filling in defaults or skipping triangles.
 */
#include "engine/render/MeshData.h"

namespace engine::render {

Aabb MeshData::bounds() const {
    Aabb box;
    for (const glm::vec3& p : positions) box.expand(p);
    return box;
}

bool MeshData::valid(const char** why) const {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    const std::size_t n = positions.size();
    if (normals.size() != n) return fail("normals: one a vertex expected");
    if (uvs.size() != n) return fail("uvs: one a vertex expected");
    if (!colors.empty() && colors.size() != n) return fail("colors: empty or one a vertex expected");
    if (indices.size() % 3 != 0) return fail("indices: not a whole number of triangles");
    for (std::uint32_t i : indices) {
        // With no vertices, n is 0 and any index at all is refused.
        if (i >= n) return fail("indices: index out of range");
    }
    return true;
}

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    // Taken before the vertices are added, since the new indices are shifted by it: with 4
    // vertices already here, index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling;
    // it needs a transform that can be inverted.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips the winding; swap two indices to keep the fronts outside.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Colours are kept when either side has them (an empty mesh has none to lose).
    const bool with_colors = !colors.empty() || !other.colors.empty();
    // Earlier vertices are padded with white first, or the appended colours would land in their
    // slots.
    if (with_colors && colors.size() < positions.size()) colors.resize(positions.size(), glm::vec4(1.0f));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        // Missing normals, uvs and colours get defaults, so each appended vertex adds an entry to
        // every array in use.
        const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec3 tn = normal_matrix * n;
        const float len = glm::length(tn);
        normals.push_back(len > 0.0f ? tn / len : glm::vec3(0, 1, 0));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
        if (with_colors) colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
    }
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const std::uint32_t a = other.indices[t], b = other.indices[t + 1], c = other.indices[t + 2];
        indices.push_back(base + a);
        // Mirrored, with a base of 4, triangle 0, 1, 2 becomes 4, 6, 5.
        indices.push_back(base + (mirrored ? c : b));
        indices.push_back(base + (mirrored ? b : c));
    }
}

void MeshData::set_color(const glm::vec4& color) { colors.assign(positions.size(), color); }

void MeshData::recompute_normals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised on purpose: its length is twice the triangle's area, which gives
        // larger triangles more weight in the sum.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose normals cancel out, gets straight up instead of
        // a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

} // namespace engine::render
