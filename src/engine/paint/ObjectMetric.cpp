#include "engine/paint/ObjectMetric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine::paint {

namespace {

// Smallest eigenvalue of a symmetric 3x3 matrix (closed form through the characteristic cubic).
double smallest_eigenvalue(const glm::dmat3& m) {
    const double p1 = m[0][1] * m[0][1] + m[0][2] * m[0][2] + m[1][2] * m[1][2];
    if (p1 <= 1e-30 * (m[0][0] * m[0][0] + m[1][1] * m[1][1] + m[2][2] * m[2][2])) {
        return std::min({m[0][0], m[1][1], m[2][2]});
    }
    const double q = (m[0][0] + m[1][1] + m[2][2]) / 3.0;
    const double p2 = (m[0][0] - q) * (m[0][0] - q) + (m[1][1] - q) * (m[1][1] - q) + (m[2][2] - q) * (m[2][2] - q) +
                      2.0 * p1;
    const double p = std::sqrt(p2 / 6.0);
    const glm::dmat3 b = (m - q * glm::dmat3(1.0)) * (1.0 / p);
    const double r = std::clamp(glm::determinant(b) / 2.0, -1.0, 1.0);
    const double phi = std::acos(r) / 3.0;
    return q + 2.0 * p * std::cos(phi + 2.0 * std::numbers::pi / 3.0);
}

} // namespace

ObjectMetric::ObjectMetric(const glm::mat3& object_to_world_linear) {
    g_ = glm::transpose(object_to_world_linear) * object_to_world_linear;
    const double lambda = smallest_eigenvalue(glm::dmat3(g_));
    if (!(lambda > 1e-20) || !std::isfinite(lambda)) {
        object_per_world_ = std::numeric_limits<float>::infinity();
        return;
    }
    // A hair wider than exact, so rounding never drops a cell the sphere touches.
    object_per_world_ = static_cast<float>(1.0 / std::sqrt(lambda)) * 1.0001f;
}

} // namespace engine::paint
