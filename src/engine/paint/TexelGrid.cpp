/*
 * Lays a uniform grid over the bounding box of the texel positions and reorders the texels so that
 * those of one cell lie together. The bounds fix the dimensions, and a counting sort then yields
 * both the new order and the cell offsets. Indices into the texel array taken before build() no
 * longer match afterwards.
 */
#include "engine/paint/TexelGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::paint {

void TexelGrid::build(std::vector<BakedTexel>& texels, float cell_size, std::size_t max_cells) {
    bounds_min_ = glm::vec3(std::numeric_limits<float>::max());
    bounds_max_ = glm::vec3(std::numeric_limits<float>::lowest());
    for (const BakedTexel& t : texels) {
        bounds_min_ = glm::min(bounds_min_, t.position);
        bounds_max_ = glm::max(bounds_max_, t.position);
    }
    const glm::vec3 extent = bounds_max_ - bounds_min_;
    max_cells = std::max<std::size_t>(max_cells, 1);
    cell_size_ = std::max(cell_size, 1e-6f);
    for (;;) {
        // One cell more than the extent needs, so texels on the far faces stay inside.
        dims_ = glm::ivec3(glm::floor(extent / cell_size_)) + 1;
        // Multiplied as doubles, since the product of three ints could overflow before the cap is
        // checked.
        const double cells = static_cast<double>(dims_.x) * dims_.y * dims_.z;
        if (cells <= static_cast<double>(max_cells)) break;
        // The cube root spreads the excess over three axes: 8000 cells against a cap of 1000
        // doubles the size, plus 1%. Flat grids can need several rounds, because an axis already
        // one cell thick cannot shrink.
        cell_size_ *= static_cast<float>(std::cbrt(cells / static_cast<double>(max_cells))) * 1.01f;
    }
    origin_ = bounds_min_;

    auto cell_of = [&](const glm::vec3& p) {
        const glm::ivec3 c = glm::clamp(glm::ivec3(glm::floor((p - origin_) / cell_size_)), glm::ivec3(0), dims_ - 1);
        return cell_index(c.x, c.y, c.z);
    };

    // Counting sort by cell; texels keep their row order within a cell.
    const std::size_t cells = static_cast<std::size_t>(dims_.x) * static_cast<std::size_t>(dims_.y) *
                              static_cast<std::size_t>(dims_.z);
    cell_start_.assign(cells + 1, 0);
    std::vector<std::uint32_t> cell_of_texel(texels.size());
    for (std::size_t i = 0; i < texels.size(); ++i) {
        cell_of_texel[i] = static_cast<std::uint32_t>(cell_of(texels[i].position));
        // Counting one place up makes the running sum below leave each cell's start at its own
        // index.
        ++cell_start_[cell_of_texel[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
    std::vector<std::uint32_t> next(cell_start_.begin(), cell_start_.end() - 1);
    std::vector<BakedTexel> sorted(texels.size());
    for (std::size_t i = 0; i < texels.size(); ++i) sorted[next[cell_of_texel[i]]++] = texels[i];
    texels.swap(sorted);
}

} // namespace engine::paint
