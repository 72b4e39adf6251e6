/*
 * Builds a binary tree of bounding boxes over a mesh's triangles and walks it to find the nearest
 * hit along a segment. build() copies the triangles with area as a corner and two edges, and
 * build_node() splits them recursively, reordering them so that a leaf is one contiguous range.
 * Nodes are stored parent first with the left child directly after it, and cast() relies on that
 * layout. The cast shortens the segment to the best hit so far, which prunes boxes farther away.
 */
#include "engine/paint/TriangleBvh.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace engine::paint {

namespace {

constexpr std::uint32_t kLeafSize = 4;
constexpr int kMaxDepth = 48;  // the cast's stack holds twice this many nodes

// Slab test of the segment against a box; true when it overlaps [0, t_max].
bool hits_box(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& start, const glm::vec3& delta,
              const glm::vec3& inv, float t_max) {
    float t0 = 0.0f, t1 = t_max;
    for (int k = 0; k < 3; ++k) {
        // A segment parallel to this pair of planes never crosses them, so the start alone
        // decides.
        if (delta[k] == 0.0f) {
            if (start[k] < lo[k] || start[k] > hi[k]) return false;
            continue;
        }
        float a = (lo[k] - start[k]) * inv[k];
        float b = (hi[k] - start[k]) * inv[k];
        // A negative delta meets the high plane first, so entry and exit trade places.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // Equal values still count as a hit, which a flat box needs: a triangle lying in an axis
        // plane has lo equal to hi there.
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

void TriangleBvh::build(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices) {
    nodes_.clear();
    std::vector<Triangle> tris;
    std::vector<glm::vec3> centres;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        const glm::vec3& b = positions[indices[t + 1]];
        const glm::vec3& c = positions[indices[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (!(glm::dot(n, n) > 0.0f)) continue;
        // The id is the triangle's place in the index list, so it stays right after degenerate
        // triangles are dropped and the rest are reordered.
        tris.push_back(Triangle{a, b - a, c - a, static_cast<std::uint32_t>(t / 3)});
        centres.push_back((a + b + c) / 3.0f);
    }
    tris_.clear();
    if (tris.empty()) return;
    nodes_.reserve(2 * tris.size() / kLeafSize + 1);
    build_node(tris, centres, 0, static_cast<std::uint32_t>(tris.size()), 0);
    // Moved only now because build_node() reorders the local array, and the leaves' ranges refer
    // to that final order.
    tris_ = std::move(tris);
}

std::uint32_t TriangleBvh::build_node(std::vector<Triangle>& tris, std::vector<glm::vec3>& centres,
                                      std::uint32_t begin, std::uint32_t end, int depth) {
    // Kept as an index, not a reference: the recursive calls append to nodes_ and may reallocate
    // it.
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    glm::vec3 clo = lo, chi = hi;
    for (std::uint32_t i = begin; i < end; ++i) {
        const Triangle& t = tris[i];
        for (const glm::vec3& v : {t.v0, t.v0 + t.e1, t.v0 + t.e2}) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        clo = glm::min(clo, centres[i]);
        chi = glm::max(chi, centres[i]);
    }
    nodes_[index].lo = lo;
    nodes_[index].hi = hi;
    const glm::vec3 spread = chi - clo;
    // A leaf can exceed kLeafSize when the depth limit is reached or when all centres coincide and
    // leave no axis to split on.
    if (end - begin <= kLeafSize || depth >= kMaxDepth || !(std::max({spread.x, spread.y, spread.z}) > 0.0f)) {
        nodes_[index].first = begin;
        nodes_[index].count = end - begin;
        return index;
    }
    // Median split along the widest spread of the triangle centres.
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // At least five triangles get here, so both halves are non-empty (5 gives 2 and 3). That
    // matters because a count of 0 marks an inner node.
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::vector<std::uint32_t> order(end - begin);
    std::iota(order.begin(), order.end(), begin);
    // Index positions are partitioned rather than triangles, so that triangles and centres can
    // then be put in the same order.
    std::nth_element(order.begin(), order.begin() + (mid - begin), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    std::vector<Triangle> t_sorted;
    std::vector<glm::vec3> c_sorted;
    t_sorted.reserve(order.size());
    c_sorted.reserve(order.size());
    for (std::uint32_t i : order) {
        t_sorted.push_back(tris[i]);
        c_sorted.push_back(centres[i]);
    }
    std::copy(t_sorted.begin(), t_sorted.end(), tris.begin() + begin);
    std::copy(c_sorted.begin(), c_sorted.end(), centres.begin() + begin);

    // The left half must be built first, straight after the parent was added, so that its node
    // lands at index + 1.
    build_node(tris, centres, begin, mid, depth + 1);
    const std::uint32_t right = build_node(tris, centres, mid, end, depth + 1);
    nodes_[index].first = right;
    nodes_[index].count = 0;
    return index;
}

std::optional<TriangleHit> TriangleBvh::cast(const glm::vec3& start, const glm::vec3& delta) const {
    if (nodes_.empty()) return std::nullopt;
    const glm::vec3 inv(delta.x != 0.0f ? 1.0f / delta.x : 0.0f, delta.y != 0.0f ? 1.0f / delta.y : 0.0f,
                        delta.z != 0.0f ? 1.0f / delta.z : 0.0f);
    constexpr float kEdge = 1e-6f;  // a jet through a shared edge must not slip between its triangles
    float best = std::numeric_limits<float>::infinity();
    std::uint32_t best_id = 0;

    // An inner node takes one entry off and puts two on, a net gain of one per level. With inner
    // nodes at depths 0 to 47 the stack holds at most 49 entries.
    std::uint32_t stack[2 * kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        if (!hits_box(node.lo, node.hi, start, delta, inv, std::min(best, 1.0f))) continue;
        if (node.count == 0) {
            const auto self = static_cast<std::uint32_t>(&node - nodes_.data());
            // The right child goes on first, so the left one is visited first; the order affects
            // speed and ties, not the nearest t.
            stack[top++] = node.first;
            stack[top++] = self + 1;
            continue;
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            // Moeller-Trumbore, two-sided.
            const Triangle& tri = tris_[i];
            const glm::vec3 p = glm::cross(delta, tri.e2);
            const float det = glm::dot(tri.e1, p);
            // A zero determinant means the segment runs parallel to the triangle's plane. Either
            // sign is accepted, which makes the test two-sided.
            if (det == 0.0f) continue;
            const float inv_det = 1.0f / det;
            const glm::vec3 s = start - tri.v0;
            const float u = glm::dot(s, p) * inv_det;
            if (u < -kEdge || u > 1.0f + kEdge) continue;
            const glm::vec3 q = glm::cross(s, tri.e1);
            const float v = glm::dot(delta, q) * inv_det;
            if (v < -kEdge || u + v > 1.0f + kEdge) continue;
            const float t = glm::dot(tri.e2, q) * inv_det;
            if (t < 0.0f || t > 1.0f || t >= best) continue;
            best = t;
            best_id = tri.id;
        }
    }
    // Accepted hits have t of at most 1, so a larger best is still the initial infinity.
    if (best > 1.0f) return std::nullopt;
    return TriangleHit{best, best_id};
}

} // namespace engine::paint
