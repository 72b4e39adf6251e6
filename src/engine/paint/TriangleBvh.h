#pragma once
// TriangleBvh: a bounding-volume hierarchy over one surface's triangles in object space, for the
// jet's segment casts. Built once from the surface mesh; casts never allocate.
//
// Casts are two-sided (a jet hits a triangle from either side) and report the nearest hit along
// the segment as a fraction t of it, which stays the same in world and object space because the
// object-to-world matrix is affine: the painter can compare hits on surfaces with different
// matrices by t alone.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine::paint {

struct TriangleHit {
    float t = 0.0f;              // 0 at the segment's start, 1 at its end
    std::uint32_t triangle = 0;  // index into the mesh's triangles (indices / 3)
};

class TriangleBvh {
public:
    // Degenerate triangles (zero area) are left out; indices must be in range.
    void build(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices);

    // Nearest hit of the segment start + t * delta, 0 <= t <= 1, or none.
    [[nodiscard]] std::optional<TriangleHit> cast(const glm::vec3& start, const glm::vec3& delta) const;

    [[nodiscard]] bool empty() const { return nodes_.empty(); }
    [[nodiscard]] glm::vec3 bounds_min() const { return nodes_.empty() ? glm::vec3(0.0f) : nodes_[0].lo; }
    [[nodiscard]] glm::vec3 bounds_max() const { return nodes_.empty() ? glm::vec3(0.0f) : nodes_[0].hi; }

private:
    struct Node {
        glm::vec3 lo;
        std::uint32_t first = 0;  // leaf: first triangle in tris_; inner: index of the right child
        glm::vec3 hi;
        std::uint32_t count = 0;  // triangles in a leaf; 0 for an inner node (left child follows it)
    };
    struct Triangle {
        glm::vec3 v0, e1, e2;
        std::uint32_t id;
    };

    std::uint32_t build_node(std::vector<Triangle>& tris, std::vector<glm::vec3>& centres, std::uint32_t begin,
                             std::uint32_t end, int depth);

    std::vector<Node> nodes_;
    std::vector<Triangle> tris_;
};

} // namespace engine::paint
