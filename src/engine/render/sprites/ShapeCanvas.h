#pragma once
// ShapeCanvas: a small RGBA image that UI sprites and icons are drawn into from code, with
// anti-aliased edges from signed distances. A shape is a function giving the signed distance in
// pixels from a point to its edge (negative inside); the static helpers build the usual ones and
// combine them. Colours composite "over" what is there. The result is premultiplied RGBA8, the
// form the UI atlas and its shader use (it filters and mip-maps without dark fringes).
// Coordinates are pixels from the top-left, pixel centres at +0.5.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::render {

class ShapeCanvas {
public:
    using Sdf = std::function<float(glm::vec2)>;
    using Paint = std::function<glm::vec4(glm::vec2)>; // straight-alpha colour at a point

    ShapeCanvas(int width, int height);

    // Fills the inside of a shape; `feather` widens the soft edge (1 = one pixel, crisp).
    void fill(const Sdf& shape, const glm::vec4& color, float feather = 1.0f);
    void fill(const Sdf& shape, const Paint& paint, float feather = 1.0f);
    // A soft shadow: full inside, fading over `blur` pixels outside the edge.
    void fill_soft(const Sdf& shape, const glm::vec4& color, float blur);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::vector<std::uint8_t> to_rgba8() const; // premultiplied
    [[nodiscard]] glm::vec4 at(int x, int y) const;            // premultiplied

    // [SECTION] shapes (distances in pixels)
    static Sdf circle(glm::vec2 center, float radius);
    static Sdf rounded_rect(glm::vec2 center, glm::vec2 half_size, float radius);
    static Sdf segment(glm::vec2 a, glm::vec2 b, float half_thickness);
    static Sdf polygon(std::vector<glm::vec2> points);
    static Sdf ring(glm::vec2 center, float radius, float half_thickness);
    static Sdf star(glm::vec2 center, int points, float outer_radius, float inner_radius, float rotation_degrees = 0);
    // [SECTION] combinations
    static Sdf unite(Sdf a, Sdf b);
    static Sdf subtract(Sdf a, Sdf b);   // a without b
    static Sdf intersect(Sdf a, Sdf b);
    static Sdf round(Sdf a, float radius); // grows and rounds corners
    static Sdf offset(Sdf a, float distance); // positive grows
    static Sdf rotate(Sdf a, glm::vec2 center, float degrees);
    // [SECTION] paints
    static Paint vertical_gradient(float y_top, const glm::vec4& top, float y_bottom, const glm::vec4& bottom);

private:
    void blend(int x, int y, const glm::vec4& straight, float coverage);

    int width_;
    int height_;
    std::vector<glm::vec4> pixels_; // premultiplied
};

} // namespace engine::render
