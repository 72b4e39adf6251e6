#pragma once
// Shapes: the world-space volumes the trigger pass and the ray casts work on, and the tests
// between them.
//
// Everything here is in world units and world axes. A box is an oriented box: a centre, three
// unit axes (right-handed or not does not matter, the box is symmetric) and the half extent
// along each axis. A sphere is a centre and a radius. Touching counts as overlapping, so two
// volumes that share only a face or a point overlap; this keeps a pickup lying exactly on the
// road edge from flickering in and out.

#include <glm/glm.hpp>

#include <optional>

namespace engine::physics {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    [[nodiscard]] bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

struct Obb {
    glm::vec3 center{0.0f};
    glm::vec3 axis[3] = {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}; // unit length
    glm::vec3 half{0.5f};                                                             // >= 0, per axis
};

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f; // >= 0
};

// A ray from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Where a ray meets a volume: `distance` along the ray, the point and the outward unit normal
// of the surface there. A ray that starts inside a volume meets it at distance 0, with the
// normal facing back along the ray.
struct RayContact {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

[[nodiscard]] Aabb bounds(const Obb& box);
[[nodiscard]] Aabb bounds(const Sphere& sphere);

[[nodiscard]] bool overlap(const Sphere& a, const Sphere& b);
[[nodiscard]] bool overlap(const Obb& box, const Sphere& sphere);
// Separating-axis test over the fifteen candidate axes of two boxes.
[[nodiscard]] bool overlap(const Obb& a, const Obb& b);

// The first contact within `max_distance` along the ray, or nothing.
[[nodiscard]] std::optional<RayContact> ray_cast(const Ray& ray, const Obb& box, float max_distance);
[[nodiscard]] std::optional<RayContact> ray_cast(const Ray& ray, const Sphere& sphere, float max_distance);
[[nodiscard]] std::optional<RayContact> ray_cast(const Ray& ray, const Aabb& box, float max_distance);

} // namespace engine::physics
