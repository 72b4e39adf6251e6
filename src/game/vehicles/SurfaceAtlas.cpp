/*
 * Lays the separate uv charts of a mesh out in one mask without overlap, at one texel density for
 * the whole surface. FindCharts groups connected vertices and measures each chart in metres; Place
 * tries to fit them at a given density; Pack searches for the highest density that fits and then
 * rewrites the uvs. The area functions and ChooseMaskSide help pick a mask size beforehand. The
 * charts carry the state between these steps, and each Place call overwrites their placements.
 */
#include "game/vehicles/SurfaceAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace Common::BaseLogic::Game::Content {

using engine::render::MeshData;

namespace {

struct Chart {
    std::vector<std::uint32_t> vertices;
    // The bounds start inside out, so the first uv compared replaces both.
    glm::vec2 lo{1e30f};
    glm::vec2 hi{-1e30f};
    float metresU = 0.0f;  // the chart's length along its u direction, metres
    float metresV = 0.0f;
    // Placement at the chosen density: inner size and corner in texels.
    int w = 0, h = 0;
    int x = 0, y = 0;
};

// Joins vertices through shared triangles, with the lowest index as root. Needs one uv per
// position, which both callers check first. Vertices that no triangle uses belong to no chart, so
// Pack leaves their uvs alone.
std::vector<Chart> FindCharts(const MeshData& mesh) {
    std::vector<std::uint32_t> parent(mesh.positions.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&](std::uint32_t v) {
        while (parent[v] != v) {
            parent[v] = parent[parent[v]];
            v = parent[v];
        }
        return v;
    };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (std::size_t k = 1; k < 3; ++k) {
            const std::uint32_t a = find(mesh.indices[t]), b = find(mesh.indices[t + k]);
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
    }
    std::vector<int> chartOfRoot(mesh.positions.size(), -1);
    std::vector<int> chartOfVertex(mesh.positions.size(), -1);
    std::vector<Chart> charts;
    for (std::uint32_t index : mesh.indices) {
        // A vertex shared by several triangles is collected once; otherwise Pack would transform
        // its uv repeatedly.
        if (chartOfVertex[index] >= 0) continue;
        const std::uint32_t root = find(index);
        if (chartOfRoot[root] < 0) {
            chartOfRoot[root] = static_cast<int>(charts.size());
            charts.emplace_back();
        }
        chartOfVertex[index] = chartOfRoot[root];
        Chart& c = charts[static_cast<std::size_t>(chartOfRoot[root])];
        c.vertices.push_back(index);
        c.lo = glm::min(c.lo, mesh.uvs[index]);
        c.hi = glm::max(c.hi, mesh.uvs[index]);
    }
    // Metres per uv unit along u and v, averaged over the chart's triangles by their uv area.
    std::vector<glm::vec3> sums(charts.size(), glm::vec3(0.0f));  // (|dP/du| * a, |dP/dv| * a, a)
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const glm::vec3 e1 = mesh.positions[i1] - mesh.positions[i0], e2 = mesh.positions[i2] - mesh.positions[i0];
        const glm::vec2 d1 = mesh.uvs[i1] - mesh.uvs[i0], d2 = mesh.uvs[i2] - mesh.uvs[i0];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // Triangles with almost no uv area are skipped, since the division below would blow up.
        // The negated comparison also catches NaN.
        if (!(std::abs(det) > 1e-12f)) continue;
        // Solves the two edge equations for the change of position per unit of u and v. With edges
        // (2,0,0) and (0,3,0) over uv steps (1,0) and (0,1), det is 1 and the lengths are 2 and 3
        // metres per unit.
        const glm::vec3 dPdu = (e1 * d2.y - e2 * d1.y) / det;
        const glm::vec3 dPdv = (e2 * d1.x - e1 * d2.x) / det;
        const float a = std::abs(det);
        sums[static_cast<std::size_t>(chartOfVertex[i0])] += glm::vec3(glm::length(dPdu) * a, glm::length(dPdv) * a, a);
    }
    for (std::size_t c = 0; c < charts.size(); ++c) {
        if (!(sums[c].z > 0.0f)) continue;  // no uv area: stays of no size
        const glm::vec2 extent = charts[c].hi - charts[c].lo;
        // Extent times the mean scale gives the length: half a uv unit at 4 metres per unit is 2
        // metres.
        charts[c].metresU = extent.x * sums[c].x / sums[c].z;
        charts[c].metresV = extent.y * sums[c].y / sums[c].z;
        if (!std::isfinite(charts[c].metresU) || !std::isfinite(charts[c].metresV)) {
            charts[c].metresU = charts[c].metresV = 0.0f;
        }
    }
    return charts;
}

int InnerTexels(float metres, float density) {
    // A chart of some length gets at least one texel; a chart of none gets none.
    if (!(metres > 1e-6f)) return 0;
    // Rounding up keeps a chart from getting less than its density: 0.25 m at 30 texels per metre
    // is 7.5, so 8. The cap comes before the cast because converting a float too large for int is
    // undefined.
    float texels = std::ceil(metres * density);
    if (!(texels < 1e7f)) texels = 1e7f;  // far more than any mask holds (and not a NaN)
    return std::max(1, static_cast<int>(texels));
}

// Shelf packing at `density`; true when every chart fits. Sets the charts' placements.
bool Place(std::vector<Chart>& charts, const std::vector<std::size_t>& order, float density, int width, int height,
           int gutter) {
    for (Chart& c : charts) {
        c.w = InnerTexels(c.metresU, density);
        c.h = InnerTexels(c.metresV, density);
        // A chart without length in one direction covers nothing, so it is dropped from the
        // packing altogether.
        if (c.w == 0 || c.h == 0) c.w = c.h = 0;
    }
    // Tallest first, so each shelf's height is set by its first chart.
    std::vector<std::size_t> sorted = order;
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return charts[a].h > charts[b].h; });
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : sorted) {
        Chart& c = charts[i];
        if (c.w == 0) continue;
        // The gutter goes on both sides: an inner width of 10 with a gutter of 2 takes 14 texels,
        // and neighbours stay 4 apart.
        const int w = c.w + 2 * gutter, h = c.h + 2 * gutter;
        // A chart wider than the mask fits on no shelf, so opening a new one would not help.
        if (w > width) return false;
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // Charts handled before this point already have new corners, so after a false result the
        // placements are a mix and must not be used.
        if (y + h > height) return false;
        c.x = x + gutter;
        c.y = y + gutter;
        x += w;
        shelf = std::max(shelf, h);
    }
    return true;
}

} // namespace

float SurfaceAtlas::Area(const MeshData& mesh) {
    double area = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    return static_cast<float>(area);
}

// Adds up the charts' bounding rectangles, not their triangles, because Place reserves whole
// rectangles: a round cap counts as its full square. Without one uv per position the result is 0.
float SurfaceAtlas::LayoutArea(const MeshData& mesh) {
    if (mesh.uvs.size() != mesh.positions.size()) return 0.0f;
    float area = 0.0f;
    for (const Chart& c : FindCharts(mesh)) area += c.metresU * c.metresV;
    return area;
}

// Example: 3 square metres at 100 texels per metre want sqrt(3 / 0.75) * 100 = 200 texels, so
// doubling from 64 stops at 256. With a maximum of 200 the result would be 200, so it need not be
// a power of two.
int SurfaceAtlas::ChooseMaskSide(float area, float texelsPerMetre, int minSide, int maxSide) {
    // Shelves and gutters leave about a quarter of a mask empty.
    const float wanted = std::sqrt(std::max(area, 0.0f) / 0.75f) * std::max(texelsPerMetre, 0.0f);
    // Starting from at least 1 matters, since doubling zero would never end.
    int side = std::max(1, minSide);
    while (side < maxSide && static_cast<float>(side) < wanted) side *= 2;
    return std::min(side, std::max(maxSide, 1));
}

// The uvs are rewritten only once a layout is found; on each early return the mesh is unchanged
// and `ok` is not set here.
SurfaceAtlasResult SurfaceAtlas::Pack(MeshData& mesh, int width, int height, int gutter) {
    SurfaceAtlasResult result;
    if (width <= 0 || height <= 0 || gutter < 0 || mesh.uvs.size() != mesh.positions.size()) return result;
    std::vector<Chart> charts = FindCharts(mesh);
    result.charts = static_cast<int>(charts.size());
    std::vector<std::size_t> order(charts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});

    float metreArea = 0.0f;
    for (const Chart& c : charts) metreArea += c.metresU * c.metresV;
    // The density can never exceed the one at which the charts alone fill the mask.
    float lo = 0.0f;
    // For 4 square metres in a 1024 by 1024 mask this bound is sqrt(1048576 / 4) = 512 texels per
    // metre. It ignores gutters and gaps, so the search ends below it in practice.
    float hi = metreArea > 0.0f ? std::sqrt(static_cast<float>(width) * static_cast<float>(height) / metreArea) : 1.0f;
    if (!Place(charts, order, 1e-6f, width, height, gutter)) return result;  // too many charts for the gutters
    // Bisection: `lo` is zero or a density that fitted, and `hi` closes in from above. 32 halvings
    // bring the two about as close as a float can show.
    for (int i = 0; i < 32; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (Place(charts, order, mid, width, height, gutter)) lo = mid;
        else hi = mid;
    }
    // If no tried density fitted, `lo` is still zero; 1e-6 was shown to fit before the search.
    const float density = std::max(lo, 1e-6f);
    // The last attempt of the search may have failed and left mixed placements, so the chosen
    // density is placed once more before the corners are read.
    if (!Place(charts, order, density, width, height, gutter)) return result;

    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    std::size_t used = 0;
    for (const Chart& c : charts) {
        used += static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h);
        const glm::vec2 extent = c.hi - c.lo;
        for (std::uint32_t v : c.vertices) {
            if (c.w == 0) {
                mesh.uvs[v] = glm::vec2(0.0f);  // no area: a point covering nothing
                continue;
            }
            glm::vec2 local(0.5f);
            if (extent.x > 0.0f) local.x = (mesh.uvs[v].x - c.lo.x) / extent.x;
            if (extent.y > 0.0f) local.y = (mesh.uvs[v].y - c.lo.y) / extent.y;
            // Stretches the chart's uv bounds onto its inner rectangle, leaving the gutter empty:
            // with x = 2, w = 10 and a mask 64 wide, u runs from 2/64 to 12/64.
            const glm::vec2 texel(static_cast<float>(c.x) + local.x * static_cast<float>(c.w),
                                  static_cast<float>(c.y) + local.y * static_cast<float>(c.h));
            mesh.uvs[v] = texel / size;
        }
    }
    result.ok = true;
    result.texelsPerMetre = density;
    // Gutters and gaps between charts are not counted as used.
    result.usedShare = static_cast<float>(used) / (size.x * size.y);
    return result;
}

} // namespace Common::BaseLogic::Game::Content
