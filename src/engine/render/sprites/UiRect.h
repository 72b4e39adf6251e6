/*
 * Gives UI code a plain rectangle value; the methods are const and return new values, so none of
 * them changes the rectangle it is called on.
 */
#pragma once
// UiRect: an axis-aligned rectangle in canvas pixels, origin at the top-left, y growing down.

#include <glm/glm.hpp>

#include <algorithm>

namespace engine::render {

struct UiRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    [[nodiscard]] float right() const { return x + w; }
    [[nodiscard]] float bottom() const { return y + h; }
    [[nodiscard]] glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Written with negations so that a NaN size also counts as empty.
    [[nodiscard]] bool empty() const { return !(w > 0.0f) || !(h > 0.0f); }
    // The right and bottom edges are outside, so rectangles that only touch do not both claim a
    // point.
    [[nodiscard]] bool contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
    // Disjoint rectangles give a zero width or height, not a negative one.
    [[nodiscard]] UiRect intersected(const UiRect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    [[nodiscard]] UiRect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    [[nodiscard]] UiRect offset(const glm::vec2& d) const { return {x + d.x, y + d.y, w, h}; }
    bool operator==(const UiRect&) const = default;
};

} // namespace engine::render
