/*
 * Measures a list of points once into running distances, then answers position queries from them.
 * Cache has to run first; each query finds its segment by binary search in _distances, blends the
 * four points around it and leaves the indices, points and parameter it used in the public fields.
 */
#include "meta/race/TrackRoute.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::MetaRace::LevelSystem {

void TrackRoute::Cache(const std::vector<glm::vec3>& points) {
    _points = points;
    _numPoints = static_cast<int>(points.size());
    _distances.assign(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A step that is not finite counts as 0, so the distances never decrease, which the binary
        // search relies on.
        const float step = glm::length(points[i - 1] - points[i]);
        _distances[i] = _distances[i - 1] + (std::isfinite(step) ? step : 0.0f);
    }
    _lengthPath = _distances.empty() ? 0.0f : _distances.back();
}

glm::vec3 TrackRoute::GetRoutePosition(float dist) {
    const int n = _numPoints;
    if (n == 0) {
        p0n = p1n = p2n = p3n = 0;
        _countI = 0.0f;
        P0 = P1 = P2 = P3 = glm::vec3(0.0f);
        return glm::vec3(0.0f);
    }
    const float length = _lengthPath;
    const float t = dist > 0.0f ? std::min(dist, length) : 0.0f; // also a distance that is not a number

    // The first point at or beyond t along the route.
    const auto at = std::lower_bound(_distances.begin(), _distances.end(), t);
    // With distances 0, 10, 20 and t = 15, k is 2, p1n is 1 and _countI becomes 0.5.
    const int k = at == _distances.end() ? n - 1 : static_cast<int>(at - _distances.begin());

    p2n = k;
    p1n = std::max(k - 1, 0);
    p0n = std::max(k - 2, 0);
    p3n = std::min(k + 1, n - 1);
    const float from = _distances[static_cast<std::size_t>(p1n)];
    const float to = _distances[static_cast<std::size_t>(k)];
    // At t = 0 both indices are 0, and coinciding points share a distance: neither may divide by
    // zero.
    _countI = to > from ? std::clamp((t - from) / (to - from), 0.0f, 1.0f) : 0.0f;
    P0 = _points[static_cast<std::size_t>(p0n)];
    P1 = _points[static_cast<std::size_t>(p1n)];
    P2 = _points[static_cast<std::size_t>(p2n)];
    P3 = _points[static_cast<std::size_t>(p3n)];

    const float u = _countI;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * P1 + (P2 - P0) * u + (2.0f * P0 - 5.0f * P1 + 4.0f * P2 - P3) * u2 +
                   (-P0 + 3.0f * P1 - 3.0f * P2 + P3) * u3);
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
