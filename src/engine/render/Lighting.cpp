/*
 * Computes the lit colour of one surface point and measures how far apart two colours look. The
 * two halves are independent: lit_color() adds diffuse, ambient, highlight and rim light without
 * clamping the sum, while color_difference() takes both colours through to_lab(), which clamps
 * them to 0..1 first.
 */
#include "engine/render/Lighting.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

glm::vec3 lit_color(const SurfacePoint& p, const Environment& env) {
    const glm::vec3 n = glm::normalize(p.normal);
    const glm::vec3 to_eye = glm::normalize(p.to_eye);
    // Negated to point from the surface towards the light. A zero direction is replaced by
    // straight down, as it cannot be normalised.
    const glm::vec3 light_dir =
        -glm::normalize(glm::length(env.light.direction) > 0.0f ? env.light.direction : glm::vec3(0.0f, -1.0f, 0.0f));
    const glm::vec3 light = env.light.color * env.light.intensity;
    const float ndl = std::max(glm::dot(n, light_dir), 0.0f);
    // The normal's height picks the blend: facing up gives all env.ambient, sideways half of each,
    // down all ground_ambient.
    const glm::vec3 ambient = glm::mix(env.ground_ambient, env.ambient, n.y * 0.5f + 0.5f);
    glm::vec3 color = p.albedo * (ambient + light * ndl);
    const glm::vec3 h = glm::normalize(light_dir + to_eye);
    const float spec = ndl > 0.0f ? std::pow(std::max(glm::dot(n, h), 0.0f), p.shininess) : 0.0f;
    // The rim is 0 when seen head on and rises to 1 at a grazing angle.
    const float fresnel = std::pow(1.0f - std::max(glm::dot(n, to_eye), 0.0f), 4.0f);
    color += (light * spec + env.ambient * fresnel * 0.6f) * p.gloss * p.clean;
    return color;
}

namespace {

glm::vec3 to_lab(glm::vec3 c) {
    c = glm::clamp(c, 0.0f, 1.0f);
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const glm::vec3 l(linear(c.r), linear(c.g), linear(c.b));
    const glm::vec3 xyz(0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b, 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                        0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b);
    const glm::vec3 white(0.95047f, 1.0f, 1.08883f);
    // The straight piece avoids the cube root's steep slope near black; both give about 0.207 at
    // the threshold.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const glm::vec3 r = xyz / white;
    const float fx = f(r.x), fy = f(r.y), fz = f(r.z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

} // namespace

float color_difference(const glm::vec3& a, const glm::vec3& b) { return glm::distance(to_lab(a), to_lab(b)); }

} // namespace engine::render
