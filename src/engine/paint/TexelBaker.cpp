/*
 * Lays each triangle's uvs over a width by height texel grid and turns the triangle that wins a
 * texel into an object-space position and normal. A first pass over the triangles fills two
 * per-texel arrays, the winner and its distance. A second pass walks the texels in row order and
 * interpolates the winner's vertices with barycentric weights. A last pass sums the area of the
 * triangles that gave at least one texel. Uvs are scaled to texel units first, so distances and
 * the dilation count texels on both axes.
 */
#include "engine/paint/TexelBaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::paint {

namespace {

float cross2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Closest point of segment ab to p.
glm::vec2 closest_on_segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length keeps t at 0 and returns a, which avoids dividing 0 by 0.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + t * ab;
}

} // namespace

BakeResult TexelBaker::bake(const PaintMesh& mesh, int width, int height, float dilation_texels) {
    BakeResult result;
    const std::size_t texel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // A negative, infinite or NaN dilation becomes 0, so the box bounds below don't turn infinite
    // or NaN because of it.
    const float dilation = std::max(0.0f, std::isfinite(dilation_texels) ? dilation_texels : 0.0f);

    // owner[i]: the triangle that texel i shows; best[i]: its uv distance (texels) to that triangle.
    std::vector<std::int32_t> owner(texel_count, -1);
    std::vector<float> best(texel_count, std::numeric_limits<float>::infinity());
    std::vector<bool> triangle_used(mesh.triangle_count(), false);

    const glm::vec2 scale(static_cast<float>(width), static_cast<float>(height));
    for (std::size_t t = 0; t < mesh.triangle_count(); ++t) {
        const glm::vec2 a = mesh.uvs[mesh.indices[3 * t]] * scale;
        const glm::vec2 b = mesh.uvs[mesh.indices[3 * t + 1]] * scale;
        const glm::vec2 c = mesh.uvs[mesh.indices[3 * t + 2]] * scale;
        const float area = cross2(b - a, c - a);
        // Written as a negated test so that a NaN area is skipped too. The second pass divides by
        // this same area, so a triangle that owns texels must have passed here.
        if (!(std::abs(area) > 1e-12f)) continue;
        // Multiplying by the sign makes the three edge values non-negative inside the triangle for
        // either winding, so mirrored uvs are covered as well.
        const float sign = area > 0.0f ? 1.0f : -1.0f;

        // The box grows by the dilation, otherwise texels outside the triangle but within its
        // reach would not be visited.
        const glm::vec2 lo = glm::min(a, glm::min(b, c)) - dilation;
        const glm::vec2 hi = glm::max(a, glm::max(b, c)) + dilation;
        // Texels whose centre x + 0.5 lies in [lo, hi].
        const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x - 0.5f)));
        // For example lo.y = 2.3 gives ceil(1.8) = 2, the first row whose centre (2.5) is inside.
        // The clamps to 0 and to the last row or column cut off uvs outside 0..1 rather than
        // wrapping them; a box fully outside leaves an empty loop.
        const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y - 0.5f)));
        const int x1 = std::min(width - 1, static_cast<int>(std::floor(hi.x - 0.5f)));
        const int y1 = std::min(height - 1, static_cast<int>(std::floor(hi.y - 0.5f)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x);
                if (best[i] == 0.0f) continue;  // already inside an earlier triangle
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float w0 = cross2(b - a, p - a) * sign;
                const float w1 = cross2(c - b, p - b) * sign;
                const float w2 = cross2(a - c, p - c) * sign;
                float distance = 0.0f;
                // An edge value of exactly 0 counts as inside, so a centre on the border gets
                // distance 0.
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                    if (dilation <= 0.0f) continue;
                    const glm::vec2 q0 = closest_on_segment(p, a, b);
                    const glm::vec2 q1 = closest_on_segment(p, b, c);
                    const glm::vec2 q2 = closest_on_segment(p, c, a);
                    distance = std::sqrt(std::min({glm::dot(p - q0, p - q0), glm::dot(p - q1, p - q1),
                                                   glm::dot(p - q2, p - q2)}));
                    if (distance > dilation) continue;
                }
                // The strict comparison leaves ties with the lower triangle index. A later
                // triangle that contains the centre still replaces one that only reached it by
                // dilation: 0 beats 0.8.
                if (distance < best[i]) {
                    best[i] = distance;
                    owner[i] = static_cast<std::int32_t>(t);
                }
            }
        }
    }

    result.texels.reserve(texel_count / 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (owner[i] < 0) continue;
            const auto t = static_cast<std::size_t>(owner[i]);
            const std::uint32_t ia = mesh.indices[3 * t], ib = mesh.indices[3 * t + 1], ic = mesh.indices[3 * t + 2];
            const glm::vec2 a = mesh.uvs[ia] * scale, b = mesh.uvs[ib] * scale, c = mesh.uvs[ic] * scale;
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (best[i] > 0.0f) {
                // A dilated texel shows the triangle's nearest point, so it stays on the surface.
                const glm::vec2 q0 = closest_on_segment(p, a, b);
                const glm::vec2 q1 = closest_on_segment(p, b, c);
                const glm::vec2 q2 = closest_on_segment(p, c, a);
                const float d0 = glm::dot(p - q0, p - q0), d1 = glm::dot(p - q1, p - q1), d2 = glm::dot(p - q2, p - q2);
                p = d0 <= d1 && d0 <= d2 ? q0 : (d1 <= d2 ? q1 : q2);
            }
            const float area = cross2(b - a, c - a);
            // Each weight is the signed area opposite its vertex over the whole signed area, so
            // the winding cancels out. With a = (0,0), b = (4,0), c = (0,4) and p = (1,1) the area
            // is 16, wa = 8 / 16, wb = 4 / 16 and wc the remaining 0.25. The clamps absorb
            // rounding when p lies on an edge.
            const float wa = std::clamp(cross2(b - p, c - p) / area, 0.0f, 1.0f);
            const float wb = std::clamp(cross2(c - p, a - p) / area, 0.0f, 1.0f);
            const float wc = std::max(0.0f, 1.0f - wa - wb);
            const glm::vec3 position = wa * mesh.positions[ia] + wb * mesh.positions[ib] + wc * mesh.positions[ic];
            glm::vec3 normal = wa * mesh.normals[ia] + wb * mesh.normals[ib] + wc * mesh.normals[ic];
            // Vertex normals that are zero or cancel out give no direction, so the face normal
            // from the index winding takes over.
            if (!(glm::dot(normal, normal) > 1e-12f)) {
                normal = glm::cross(mesh.positions[ib] - mesh.positions[ia], mesh.positions[ic] - mesh.positions[ia]);
                // Skipping here also leaves triangle_used unset, so a triangle with no usable
                // normal on its texels adds no area.
                if (!(glm::dot(normal, normal) > 1e-24f)) continue;
            }
            normal = glm::normalize(normal);
            BakedTexel texel;
            texel.position = position;
            // The scale is 127 on both sides, so opposite normals stay exact negatives; 0.5
            // becomes 63.5 and rounds to 64.
            for (int k = 0; k < 3; ++k)
                texel.normal[k] = static_cast<std::int8_t>(std::lround(std::clamp(normal[k], -1.0f, 1.0f) * 127.0f));
            texel.x = static_cast<std::uint16_t>(x);
            texel.y = static_cast<std::uint16_t>(y);
            result.texels.push_back(texel);
            triangle_used[t] = true;
        }
    }

    // A used triangle counts with its full area even if others won some of its texels; one that
    // won none counts as nothing.
    for (std::size_t t = 0; t < mesh.triangle_count(); ++t) {
        if (!triangle_used[t]) continue;
        const glm::vec3& a = mesh.positions[mesh.indices[3 * t]];
        const glm::vec3& b = mesh.positions[mesh.indices[3 * t + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[3 * t + 2]];
        result.object_area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return result;
}

} // namespace engine::paint
