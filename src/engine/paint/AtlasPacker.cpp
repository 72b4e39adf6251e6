/*
 * Packs the uv charts of several meshes into one atlas, a grid of equal cells with one chart per
 * cell. Vertices linked by triangles are joined into charts, and the uv bounds of each chart are
 * measured on the way. The grid is then sized from the chart count, and each chart is stretched
 * over its cell, less the gutter. The meshes are appended to one result with their uvs rewritten;
 * unusable settings, no charts or too small cells give nullopt.
 */
#include "engine/paint/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "engine/services/Log.h"

namespace engine::paint {

namespace {

// Union-find over the vertices of one mesh; roots name the charts.
struct Charts {
    std::vector<std::uint32_t> parent;

    explicit Charts(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }

    // Each step points v at its grandparent, which shortens the path for later calls: in the chain
    // 3, 2, 1, 0, find(3) relinks 3 to 1 and returns 0.
    std::uint32_t find(std::uint32_t v) {
        while (parent[v] != v) {
            parent[v] = parent[parent[v]];
            v = parent[v];
        }
        return v;
    }
    void join(std::uint32_t a, std::uint32_t b) {
        a = find(a);
        b = find(b);
        // The smaller index becomes the root, so a parent is never larger than its vertex and no
        // cycle can form.
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

struct ChartInfo {
    std::size_t mesh;
    // The bounds start inverted, so the first vertex sets both corners.
    glm::vec2 lo{std::numeric_limits<float>::max()};
    glm::vec2 hi{std::numeric_limits<float>::lowest()};
};

} // namespace

std::optional<AtlasResult> AtlasPacker::pack(std::span<const PaintMesh> meshes, const AtlasSettings& settings,
                                             std::string_view label) {
    const std::string where(label);
    if (settings.width <= 0 || settings.height <= 0 || settings.gutter_texels < 0) {
        Log::error(where + ": atlas size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                   " with gutter " + std::to_string(settings.gutter_texels) +
                   " is not usable; give a positive size and a gutter of 0 or more");
        return std::nullopt;
    }

    // Find every mesh's charts; chart_of[m][v] is the chart index of vertex v of mesh m.
    std::vector<ChartInfo> charts;
    std::vector<std::vector<std::uint32_t>> chart_of(meshes.size());
    std::vector<bool> usable(meshes.size(), false);
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const PaintMesh& mesh = meshes[m];
        // One invalid mesh is skipped with a warning and the others are still packed; usable[m]
        // stays false for the last loop.
        if (const std::string problem = mesh.validate(); !problem.empty()) {
            Log::warning(where + ": meshes[" + std::to_string(m) + "]." + problem + "; the mesh is left out");
            continue;
        }
        if (mesh.indices.empty()) continue;
        usable[m] = true;
        Charts sets(mesh.vertex_count());
        // Two joins link all three corners. Only shared indices connect triangles, so vertices
        // duplicated along a seam split the mesh into separate charts there.
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            sets.join(mesh.indices[t], mesh.indices[t + 1]);
            sets.join(mesh.indices[t], mesh.indices[t + 2]);
        }
        constexpr auto none = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> chart_of_root(mesh.vertex_count(), none);
        auto& of = chart_of[m];
        of.assign(mesh.vertex_count(), none);
        // Charts are numbered by their first triangle, so the order follows the mesh.
        for (std::uint32_t index : mesh.indices) {
            const std::uint32_t root = sets.find(index);
            if (chart_of_root[root] == none) {
                // Numbers run on across meshes, so a chart index is also its place in charts and
                // in result.charts.
                chart_of_root[root] = static_cast<std::uint32_t>(charts.size());
                charts.push_back(ChartInfo{m});
            }
            const std::uint32_t c = chart_of_root[root];
            of[index] = c;
            charts[c].lo = glm::min(charts[c].lo, mesh.uvs[index]);
            charts[c].hi = glm::max(charts[c].hi, mesh.uvs[index]);
        }
    }
    if (charts.empty()) {
        Log::error(where + ": no mesh has a triangle to paint; give the surface at least one valid mesh");
        return std::nullopt;
    }

    AtlasResult result;
    const auto count = static_cast<int>(charts.size());
    // The smallest square-like grid that holds all charts: 5 charts give 3 columns and, rounded
    // up, 2 rows. In a 256x256 atlas the cells are 85x128, and the division leaves one texel
    // column unused at the right.
    result.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    result.rows = (count + result.columns - 1) / result.columns;
    const int cell_w = settings.width / result.columns;
    const int cell_h = settings.height / result.rows;
    const int g = settings.gutter_texels;
    // The gutter is taken from both sides of a cell, and at least one texel must remain between
    // them.
    if (cell_w - 2 * g < 1 || cell_h - 2 * g < 1) {
        Log::error(where + ": " + std::to_string(count) + " charts in a " + std::to_string(settings.width) + "x" +
                   std::to_string(settings.height) + " atlas leave cells of " + std::to_string(cell_w) + "x" +
                   std::to_string(cell_h) + " texels, too small for gutters of " + std::to_string(g) +
                   "; use a larger mask or fewer primitives");
        return std::nullopt;
    }

    result.charts.resize(charts.size());
    for (int c = 0; c < count; ++c) {
        AtlasChart& placed = result.charts[static_cast<std::size_t>(c)];
        placed.mesh = charts[static_cast<std::size_t>(c)].mesh;
        placed.cell_x = c % result.columns;
        placed.cell_y = c / result.columns;
        // In that 3-column grid with a gutter of 2, chart 4 sits in cell (1, 1) and spans x from
        // 87 to 168, which is 85 - 2 * 2 = 81 texels.
        placed.texel_x0 = placed.cell_x * cell_w + g;
        placed.texel_x1 = (placed.cell_x + 1) * cell_w - g;
        placed.texel_y0 = placed.cell_y * cell_h + g;
        placed.texel_y1 = (placed.cell_y + 1) * cell_h - g;
    }

    const glm::vec2 size(static_cast<float>(settings.width), static_cast<float>(settings.height));
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        if (!usable[m]) continue;
        // Works on a copy, as the input meshes are read-only.
        PaintMesh copy = meshes[m];
        for (std::size_t v = 0; v < copy.vertex_count(); ++v) {
            const std::uint32_t c = chart_of[m][v];
            if (c == std::numeric_limits<std::uint32_t>::max()) {
                copy.uvs[v] = glm::vec2(0.0f);  // not part of any triangle
                continue;
            }
            const ChartInfo& info = charts[c];
            const AtlasChart& placed = result.charts[c];
            const glm::vec2 extent = info.hi - info.lo;
            glm::vec2 local(0.5f);  // a chart with no uv extent sits in the middle of its cell
            // Each axis is scaled on its own to 0..1, so a chart fills its cell and its uv
            // proportions are not kept. The test also avoids dividing by zero.
            if (extent.x > 0.0f) local.x = (copy.uvs[v].x - info.lo.x) / extent.x;
            if (extent.y > 0.0f) local.y = (copy.uvs[v].y - info.lo.y) / extent.y;
            const glm::vec2 lo(static_cast<float>(placed.texel_x0), static_cast<float>(placed.texel_y0));
            const glm::vec2 hi(static_cast<float>(placed.texel_x1), static_cast<float>(placed.texel_y1));
            // From texels to atlas uvs: local.x 0.5 between 87 and 168 is texel 127.5, or about
            // 0.498 of a width of 256.
            copy.uvs[v] = (lo + local * (hi - lo)) / size;
        }
        result.mesh.append(copy);
    }
    return result;
}

} // namespace engine::paint
