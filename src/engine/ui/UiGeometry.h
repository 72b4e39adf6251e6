#pragma once
// UiGeometry: the two small value types the UI canvas computes with.
//
// Canvas space is the canvas's own: units of the reference resolution (a 1080 x 1920 canvas is
// 1080 units wide whatever the window), origin at the bottom-left corner, y up, like the screen
// coordinates the Input reports. The render layer's QuadBatch wants y down; the canvas flips when
// it batches, nowhere else.
//
//   Rect     an axis-aligned rectangle given by its min (bottom-left) and max (top-right) corners
//   Affine2  a 2D placement (rotation, scale, translation) from an element's own space to canvas
//            space; an element's own space has the element's pivot at its origin

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    [[nodiscard]] static Rect from_size(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
    [[nodiscard]] glm::vec2 size() const { return max - min; }
    [[nodiscard]] float width() const { return max.x - min.x; }
    [[nodiscard]] float height() const { return max.y - min.y; }
    [[nodiscard]] glm::vec2 center() const { return (min + max) * 0.5f; }
    // A point at a fraction of the rect (0,0 the bottom-left corner, 1,1 the top-right).
    [[nodiscard]] glm::vec2 point_at(glm::vec2 t) const { return min + size() * t; }
    [[nodiscard]] bool empty() const { return !(max.x > min.x) || !(max.y > min.y); }
    // Half-open like pixels: the min edges belong to the rect, the max edges do not.
    [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    [[nodiscard]] Rect intersected(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    [[nodiscard]] Rect grown(float d) const { return {min - glm::vec2(d), max + glm::vec2(d)}; }
    bool operator==(const Rect&) const = default;
};

struct Affine2 {
    glm::vec2 x_axis{1.0f, 0.0f}; // where the unit x of the element's space lands
    glm::vec2 y_axis{0.0f, 1.0f};
    glm::vec2 origin{0.0f};

    [[nodiscard]] static Affine2 translation(glm::vec2 t) { return {{1, 0}, {0, 1}, t}; }
    // Counter-clockwise rotation in degrees (y up), then scale, about the origin.
    [[nodiscard]] static Affine2 make(glm::vec2 t, float degrees, glm::vec2 scale) {
        const float a = glm::radians(degrees);
        const float c = std::cos(a), s = std::sin(a);
        return {glm::vec2(c, s) * scale.x, glm::vec2(-s, c) * scale.y, t};
    }

    [[nodiscard]] glm::vec2 apply(glm::vec2 p) const { return origin + x_axis * p.x + y_axis * p.y; }
    [[nodiscard]] glm::vec2 apply_vector(glm::vec2 v) const { return x_axis * v.x + y_axis * v.y; }
    [[nodiscard]] Affine2 operator*(const Affine2& local) const {
        return {apply_vector(local.x_axis), apply_vector(local.y_axis), apply(local.origin)};
    }
    [[nodiscard]] float determinant() const { return x_axis.x * y_axis.y - x_axis.y * y_axis.x; }
    // The inverse placement; a collapsed one (a scale of 0) gives one that maps everything far away.
    [[nodiscard]] Affine2 inverse() const {
        const float d = determinant();
        if (std::abs(d) < 1e-12f) {
            return {{0, 0}, {0, 0}, glm::vec2(1e30f)};
        }
        const float k = 1.0f / d;
        const glm::vec2 ix(y_axis.y * k, -x_axis.y * k);
        const glm::vec2 iy(-y_axis.x * k, x_axis.x * k);
        Affine2 inv{ix, iy, {0, 0}};
        inv.origin = -inv.apply_vector(origin);
        return inv;
    }
    // True when the element's axes stay parallel to the canvas axes (no rotation or shear), so
    // its rects map to axis-aligned rects.
    [[nodiscard]] bool axis_aligned() const {
        return std::abs(x_axis.y) < 1e-5f * (std::abs(x_axis.x) + 1e-6f) && std::abs(y_axis.x) < 1e-5f * (std::abs(y_axis.y) + 1e-6f);
    }
    // Bounding rect of a rect of the element's space, in canvas space.
    [[nodiscard]] Rect bounds(const Rect& r) const {
        const glm::vec2 a = apply(r.min), b = apply({r.max.x, r.min.y}), c = apply(r.max), d = apply({r.min.x, r.max.y});
        return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
    }
    bool operator==(const Affine2&) const = default;
};

} // namespace engine::ui
