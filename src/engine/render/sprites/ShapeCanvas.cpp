/*
 * Paints shapes into a float image with premultiplied alpha. A shape is a function from a point to
 * a signed distance, negative inside; the builders return such functions, and the combinators wrap
 * them into new ones. fill and fill_soft evaluate a shape at each pixel centre, turn the distance
 * into coverage and blend over what is already there, so the order of calls is the stacking order.
 * to_rgba8 converts the result to bytes.
 */
#include "engine/render/sprites/ShapeCanvas.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {

// Members are initialised in the order of their declaration, and pixels_ reads the clamped width_
// and height_, so both must be declared before it.
ShapeCanvas::ShapeCanvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, glm::vec4(0.0f)) {}

// Source-over with premultiplied colours: white at coverage 0.5 on an empty pixel gives 0.5 in all
// channels, and a second pass gives 0.5 + 0.5 * 0.5 = 0.75. x and y are not checked and must lie
// on the canvas.
void ShapeCanvas::blend(int x, int y, const glm::vec4& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    glm::vec4& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
    dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
}

void ShapeCanvas::fill(const Sdf& shape, const glm::vec4& color, float feather) {
    fill(shape, [color](glm::vec2) { return color; }, feather);
}

void ShapeCanvas::fill(const Sdf& shape, const Paint& paint, float feather) {
    const float f = std::max(0.25f, feather);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float d = shape(p);
            // The edge itself gets half coverage, and the ramp is f pixels wide around it: with f
            // = 1, a distance of -0.5 is full, 0.25 gives 0.25 and 0.5 gives none. The lower limit
            // on f prevents a division by zero.
            const float coverage = std::clamp(0.5f - d / f, 0.0f, 1.0f);
            if (coverage > 0.0f) blend(x, y, paint(p), coverage);
        }
    }
}

void ShapeCanvas::fill_soft(const Sdf& shape, const glm::vec4& color, float blur) {
    const float b = std::max(0.5f, blur);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float d = shape({x + 0.5f, y + 0.5f});
            // A gaussian-like fall-off outside the edge.
            float coverage = 1.0f;
            if (d > 0.0f) {
                const float t = d / b;
                // The halo falls to about 0.08 at a distance of b and is practically gone at twice
                // that.
                coverage = std::exp(-2.5f * t * t);
            }
            blend(x, y, color, coverage);
        }
    }
}

std::vector<std::uint8_t> ShapeCanvas::to_rgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const glm::vec4 c = glm::clamp(pixels_[i], 0.0f, 1.0f);
        // Colours stay premultiplied: white at half coverage comes out as 128 in all four bytes.
        for (int k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
    }
    return out;
}

glm::vec4 ShapeCanvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

ShapeCanvas::Sdf ShapeCanvas::circle(glm::vec2 c, float r) {
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}

ShapeCanvas::Sdf ShapeCanvas::rounded_rect(glm::vec2 c, glm::vec2 half, float r) {
    // A radius beyond the shorter half side would break the shape; half (10, 4) with r = 6 is cut
    // to 4, giving a pill.
    r = std::clamp(r, 0.0f, std::min(half.x, half.y));
    return [=](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - c) - half + r;
        // The first term measures points outside the inner box and rounds the corners; the second
        // is negative only inside it. With half (10, 4) and r = 0 the centre gives -4, the
        // distance to the nearest side.
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

ShapeCanvas::Sdf ShapeCanvas::segment(glm::vec2 a, glm::vec2 b, float h) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        // Clamping t to the ends gives round caps. The small minimum lets a equal b, which yields
        // a circle of radius h.
        const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * t) - h;
    };
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed, so
// concave outlines and both winding directions work. Fewer than three points give a huge distance,
// which paints nothing.
ShapeCanvas::Sdf ShapeCanvas::polygon(std::vector<glm::vec2> v) {
    return [v = std::move(v)](glm::vec2 p) {
        if (v.size() < 3) return 1e9f;
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i], w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

ShapeCanvas::Sdf ShapeCanvas::ring(glm::vec2 c, float r, float h) {
    // h is half the thickness: r = 10 and h = 2 cover radii 8 to 12.
    return [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - h; };
}

ShapeCanvas::Sdf ShapeCanvas::star(glm::vec2 c, int points, float outer, float inner, float rotation_degrees) {
    std::vector<glm::vec2> v;
    points = std::clamp(points, 3, 32);
    // Tips and notches alternate, starting with a tip towards smaller y. Five points make ten
    // vertices, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::radians(rotation_degrees) + glm::pi<float>() * static_cast<float>(i) / points;
        const float r = (i % 2 == 0) ? outer : inner;
        v.emplace_back(c.x + std::sin(a) * r, c.y - std::cos(a) * r);
    }
    return polygon(std::move(v));
}

ShapeCanvas::Sdf ShapeCanvas::unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

ShapeCanvas::Sdf ShapeCanvas::subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside. Near cut corners the result can be less than the
    // true distance, which makes a fill_soft halo stronger there.
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

ShapeCanvas::Sdf ShapeCanvas::intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

ShapeCanvas::Sdf ShapeCanvas::round(Sdf a, float r) {
    // Moves the edge outwards by r, or inwards when r is negative.
    return [a = std::move(a), r](glm::vec2 p) { return a(p) - r; };
}

ShapeCanvas::Sdf ShapeCanvas::offset(Sdf a, float d) { return round(std::move(a), d); }

ShapeCanvas::Sdf ShapeCanvas::rotate(Sdf a, glm::vec2 c, float degrees) {
    // The sample point is turned the opposite way, which makes the shape itself appear turned by
    // +degrees.
    const float r = glm::radians(-degrees);
    const float cs = std::cos(r), sn = std::sin(r);
    return [a = std::move(a), c, cs, sn](glm::vec2 p) {
        const glm::vec2 q = p - c;
        return a(c + glm::vec2(q.x * cs - q.y * sn, q.x * sn + q.y * cs));
    };
}

ShapeCanvas::Paint ShapeCanvas::vertical_gradient(float y0, const glm::vec4& top, float y1, const glm::vec4& bottom) {
    return [=](glm::vec2 p) {
        // From y0 = 10 to y1 = 30, y = 15 gives 0.25. If y1 is not above y0, the minimum turns the
        // gradient into a sharp step at y0.
        const float t = std::clamp((p.y - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f);
        return glm::mix(top, bottom, t);
    };
}

} // namespace engine::render
