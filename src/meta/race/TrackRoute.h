#pragma once
// TrackRoute: a route along the track, cached from the platforms' sample points, and smooth
// positions along it. The points are joined by straight segments for the distances, and a
// position is read from the uniform Catmull-Rom spline through the four points around it.
//
// The route is open: it begins at its first point and ends at its last. A distance before the
// start reads the first point, one at or beyond the length the last; the spline's outer
// neighbours at either end are the end points themselves, so the curve neither swings back
// behind the start nor bulges past the end. A route of no points reads (0, 0, 0); of one point,
// that point. Nothing here yields NaN for a finite route.
//
// The last query is kept (the indices p0n..p3n, the points P0..P3 and the local parameter
// _countI), for tools that draw the spline.

#include <glm/glm.hpp>

#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class TrackRoute {
public:
    // Caches the points: new arrays; _distances[0] = 0, each next one adds the straight distance
    // from the point before; the length is the last entry.
    void Cache(const std::vector<glm::vec3>& points);

    // The smoothed point at route distance `dist` (held within [0, length]; not a number reads 0).
    [[nodiscard]] glm::vec3 GetRoutePosition(float dist);

    [[nodiscard]] float LengthPath() const { return _lengthPath; }
    [[nodiscard]] int NumPoints() const { return _numPoints; }
    [[nodiscard]] const std::vector<glm::vec3>& Points() const { return _points; }
    [[nodiscard]] const std::vector<float>& Distances() const { return _distances; }

    // [SECTION] the last query
    int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
    float _countI = 0.0f;
    glm::vec3 P0{0.0f}, P1{0.0f}, P2{0.0f}, P3{0.0f};

private:
    float _lengthPath = 0.0f;
    std::vector<float> _distances;
    std::vector<glm::vec3> _points;
    int _numPoints = 0;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
