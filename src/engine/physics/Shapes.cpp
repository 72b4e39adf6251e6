#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {
// Added to the absolute rotation terms of the box test, so that two boxes with parallel edges
// (a cross product close to zero) are not declared apart by rounding.
constexpr float kParallelSlack = 1e-6f;
} // namespace

Aabb bounds(const Obb& box) {
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i) {
        extent += glm::abs(box.axis[i]) * box.half[i];
    }
    return Aabb{box.center - extent, box.center + extent};
}

Aabb bounds(const Sphere& sphere) {
    glm::vec3 r(sphere.radius);
    return Aabb{sphere.center - r, sphere.center + r};
}

bool overlap(const Sphere& a, const Sphere& b) {
    glm::vec3 d = b.center - a.center;
    float reach = a.radius + b.radius;
    return glm::dot(d, d) <= reach * reach;
}

bool overlap(const Obb& box, const Sphere& sphere) {
    // Closest point of the box to the sphere's centre, found in the box's own axes.
    glm::vec3 d = sphere.center - box.center;
    glm::vec3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        float along = std::clamp(glm::dot(d, box.axis[i]), -box.half[i], box.half[i]);
        closest += along * box.axis[i];
    }
    glm::vec3 gap = sphere.center - closest;
    return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

bool overlap(const Obb& a, const Obb& b) {
    // r[i][j]: b's axis j in a's frame; t: b's centre in a's frame.
    float r[3][3];
    float ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            ar[i][j] = std::fabs(r[i][j]) + kParallelSlack;
        }
    }
    glm::vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;

    // a's face normals.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    // b's face normals.
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + eb[j]) {
            return false;
        }
    }
    // Cross products of an edge of a (axis i) with an edge of b (axis j). With i1, i2 the other
    // two axes of a and j1, j2 those of b, the axis is a_i x b_j and, in a's frame:
    //   distance  = |t[i2] r[i1][j] - t[i1] r[i2][j]|
    //   a's reach = ea[i1] ar[i2][j] + ea[i2] ar[i1][j]
    //   b's reach = eb[j1] ar[i][j2] + eb[j2] ar[i][j1]
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            if (dist > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

std::optional<RayContact> ray_cast(const Ray& ray, const Obb& box, float max_distance) {
    // Slabs in the box's own axes.
    glm::vec3 d = ray.origin - box.center;
    float t_enter = 0.0f;
    float t_exit = max_distance;
    int enter_axis = -1;
    float enter_sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float o = glm::dot(d, box.axis[i]);
        float dir = glm::dot(ray.direction, box.axis[i]);
        if (std::fabs(dir) < 1e-12f) {
            if (o < -box.half[i] || o > box.half[i]) {
                return std::nullopt; // parallel to this slab and outside it
            }
            continue;
        }
        float inv = 1.0f / dir;
        float t0 = (-box.half[i] - o) * inv;
        float t1 = (box.half[i] - o) * inv;
        // The face met first along the ray; its outward normal points against the ray.
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > t_enter) {
            t_enter = t0;
            enter_axis = i;
            enter_sign = sign;
        }
        t_exit = std::min(t_exit, t1);
        if (t_enter > t_exit) {
            return std::nullopt;
        }
    }
    RayContact hit;
    hit.distance = t_enter;
    hit.point = ray.origin + ray.direction * t_enter;
    hit.normal = enter_axis < 0 ? -ray.direction : box.axis[enter_axis] * enter_sign;
    return hit;
}

std::optional<RayContact> ray_cast(const Ray& ray, const Sphere& sphere, float max_distance) {
    glm::vec3 m = ray.origin - sphere.center;
    float c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c <= 0.0f) {
        return RayContact{0.0f, ray.origin, -ray.direction}; // starts inside
    }
    float b = glm::dot(m, ray.direction);
    if (b > 0.0f) {
        return std::nullopt; // outside and pointing away
    }
    float disc = b * b - c;
    if (disc < 0.0f) {
        return std::nullopt;
    }
    float t = -b - std::sqrt(disc);
    if (t > max_distance) {
        return std::nullopt;
    }
    t = std::max(t, 0.0f);
    RayContact hit;
    hit.distance = t;
    hit.point = ray.origin + ray.direction * t;
    glm::vec3 n = hit.point - sphere.center;
    float len = glm::length(n);
    hit.normal = len > 0.0f ? n / len : -ray.direction;
    return hit;
}

std::optional<RayContact> ray_cast(const Ray& ray, const Aabb& box, float max_distance) {
    Obb as_box;
    as_box.center = (box.min + box.max) * 0.5f;
    as_box.half = (box.max - box.min) * 0.5f;
    return ray_cast(ray, as_box, max_distance);
}

} // namespace engine::physics
