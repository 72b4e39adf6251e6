#pragma once
// TexelGrid: a uniform 3D grid over a surface's baked texels, in object space, so that a brush
// stamp visits only the texels of the cells its sphere reaches instead of the whole mask.
//
// build() sorts the texels by cell (in place), so the texels of one cell are contiguous and a cell
// is a [begin, end) range into that array. The grid is dense: every cell of the box around the
// texels has an entry, empty or not, and the cell count is kept below a cap by growing the cells.
// Immutable after build(); PaintSurface owns one per surface.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/paint/TexelBaker.h"

namespace engine::paint {

class TexelGrid {
public:
    // Sorts `texels` into cells of about `cell_size` object units (grown when the grid would have
    // more than `max_cells` cells). `texels` must not be empty and cell_size must be > 0.
    void build(std::vector<BakedTexel>& texels, float cell_size, std::size_t max_cells);

    [[nodiscard]] const glm::vec3& origin() const { return origin_; }      // corner of cell (0,0,0)
    [[nodiscard]] float cell_size() const { return cell_size_; }           // object units
    [[nodiscard]] const glm::ivec3& dims() const { return dims_; }
    [[nodiscard]] const glm::vec3& bounds_min() const { return bounds_min_; }  // of the texel positions
    [[nodiscard]] const glm::vec3& bounds_max() const { return bounds_max_; }
    [[nodiscard]] std::size_t cell_count() const { return cell_start_.empty() ? 0 : cell_start_.size() - 1; }

    [[nodiscard]] std::size_t cell_index(int x, int y, int z) const {
        return (static_cast<std::size_t>(z) * static_cast<std::size_t>(dims_.y) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(dims_.x) +
               static_cast<std::size_t>(x);
    }
    // Texels of a cell: [cell_begin, cell_end) into the array build() sorted.
    [[nodiscard]] std::uint32_t cell_begin(std::size_t cell) const { return cell_start_[cell]; }
    [[nodiscard]] std::uint32_t cell_end(std::size_t cell) const { return cell_start_[cell + 1]; }
    // cell_count() + 1 offsets: cell c holds [starts[c], starts[c + 1]).
    [[nodiscard]] const std::uint32_t* cell_starts() const { return cell_start_.data(); }

private:
    glm::vec3 origin_{0.0f};
    float cell_size_ = 1.0f;
    glm::ivec3 dims_{0};
    glm::vec3 bounds_min_{0.0f};
    glm::vec3 bounds_max_{0.0f};
    std::vector<std::uint32_t> cell_start_;  // cell_count + 1 entries
};

} // namespace engine::paint
