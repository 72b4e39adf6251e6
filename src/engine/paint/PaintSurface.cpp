/*
 * Keeps a byte mask of dirt together with two things derived from it: the count of covered texels
 * above the clean threshold and the rectangle changed since it was last taken. Creation bakes the
 * mesh into a list of covered texels, builds the grid and triangle tree over them and fills the
 * mask. After that, fills and stamps write the mask through that list, and each must update the
 * count and the rectangle along with the bytes. Stamps find their texels through the grid, so they
 * depend on the list staying in grid order. The finish flash is a small state machine, started by
 * finish_replace() and advanced by tick(), which ends by switching the surface off.
 */
#include "engine/paint/PaintSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/ValueNoise.h"
#include "engine/services/Log.h"

namespace engine::paint {

namespace {

bool finite_vec(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// [SECTION] Creation

PaintSurface::~PaintSurface() = default;

// Input that leaves nothing to paint (bad mesh, bad size, no covered texel) gives an error and
// null, while unsuitable dirt or gloss settings are replaced with a warning. The order of the
// later steps matters: the texels must be baked before the grid is built over them, and the mask
// must have its size before fill() writes to it.
std::unique_ptr<PaintSurface> PaintSurface::create(const PaintMesh& mesh, const PaintSurfaceSettings& settings) {
    const std::string& label = settings.label;
    if (const std::string problem = mesh.validate(); !problem.empty()) {
        Log::error(label + ": mesh." + problem + "; fix the surface's mesh");
        return nullptr;
    }
    constexpr int kMaxSize = 4096;
    if (settings.width < 1 || settings.height < 1 || settings.width > kMaxSize || settings.height > kMaxSize) {
        Log::error(label + ": mask size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                   " is out of range; use 1 to " + std::to_string(kMaxSize) + " texels a side");
        return nullptr;
    }

    std::unique_ptr<PaintSurface> surface(new PaintSurface());
    surface->label_ = label;
    surface->width_ = settings.width;
    surface->height_ = settings.height;
    surface->clean_threshold_ = settings.clean_threshold;
    // No byte is above 255, so the count of dirty texels would stay 0. At 254 a fully dirty texel
    // still counts.
    if (surface->clean_threshold_ == 255) {
        Log::warning(label + ": clean_threshold 255 would make every texel clean; using 254");
        surface->clean_threshold_ = 254;
    }
    surface->initial_dirt_ = settings.initial_dirt;
    // Compared with the corrected threshold, which is at most 254, so the fallback of 255 is above
    // it in every case.
    if (surface->initial_dirt_ <= surface->clean_threshold_) {
        Log::warning(label + ": initial_dirt " + std::to_string(settings.initial_dirt) +
                     " is not above the clean threshold " + std::to_string(surface->clean_threshold_) +
                     ", so the surface would start clean; using 255");
        surface->initial_dirt_ = 255;
    }
    surface->base_tint_ = settings.base_tint;
    surface->tint_ = settings.base_tint;
    if (std::isfinite(settings.gloss)) {
        surface->gloss_ = std::clamp(settings.gloss, 0.0f, 1.0f);
    } else {
        Log::warning(label + ": gloss is not a number; using " + std::to_string(surface->gloss_));
    }

    BakeResult baked = TexelBaker::bake(mesh, settings.width, settings.height, settings.dilation_texels);
    // Past this point texels_ is never empty, which dirty_share() relies on when it divides by its
    // size.
    if (baked.texels.empty()) {
        Log::error(label + ": the uv layout covers no texel of the " + std::to_string(settings.width) + "x" +
                   std::to_string(settings.height) +
                   " mask, so the surface has nothing to clean or count; give the mesh uvs that span an area "
                   "inside 0..1");
        return nullptr;
    }
    surface->texels_ = std::move(baked.texels);

    // Cells a few texel spacings wide: a brush of six texels' radius or more then looks at under
    // twice the texels it covers, and the dense grid stays small.
    const float count = static_cast<float>(surface->texels_.size());
    // Mean distance between texels: the square root of the area each one stands for. An area of 1
    // over 10000 texels gives 0.01, so cells of 0.03 at the default of 3. The test below also
    // catches NaN, since the cell size becomes a divisor in stamp().
    float spacing = baked.object_area > 0.0f ? std::sqrt(baked.object_area / count) : 0.0f;
    if (!(spacing > 0.0f)) spacing = 1e-3f;
    const float cells_per_texel = std::isfinite(settings.grid_cell_texels) && settings.grid_cell_texels > 0.0f
                                      ? settings.grid_cell_texels
                                      : 3.0f;
    // The grid's cell limit grows with the texels but has a floor: 10000 texels allow 20000 cells,
    // 1000 texels allow 4096.
    const std::size_t max_cells = std::max<std::size_t>(4096, 2 * surface->texels_.size());
    surface->grid_.build(surface->texels_, spacing * cells_per_texel, max_cells);
    surface->bvh_.build(mesh.positions, mesh.indices);

    // Zero everywhere first: fill() writes covered texels only, so the others keep this 0.
    surface->mask_.assign(static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height), 0);
    surface->fill(surface->initial_dirt_);
    // fill() marks just the box around the covered texels; the zeros outside it have to be
    // uploaded the first time too.
    surface->mark_changed(0, 0, settings.width - 1, settings.height - 1);
    return surface;
}

// [SECTION] Mask

void PaintSurface::fill(std::uint8_t value) {
    // All covered texels end at the same value, so the count is all or nothing: with a threshold
    // of 8, fill(8) leaves 0 differing and fill(9) leaves all of them.
    const bool dirty = value > clean_threshold_;
    for (const BakedTexel& t : texels_) {
        std::uint8_t& m = mask_[static_cast<std::size_t>(t.y) * static_cast<std::size_t>(width_) + t.x];
        // Texels that already hold the value do not grow the changed rectangle, so a repeated fill
        // causes no upload.
        if (m == value) continue;
        m = value;
        mark_changed(t.x, t.y);
    }
    differing_ = dirty ? texels_.size() : 0;
}

void PaintSurface::make_dirty() { fill(initial_dirt_); }

void PaintSurface::fill_uneven(const UnevenDirt& dirt) {
    // The lower end is raised above the threshold and the upper end to at least the lower, so a
    // reversed range gives one even value. As the threshold is at most 254, `lo` still fits a
    // byte.
    const int lo = std::max<int>(dirt.min_value, clean_threshold_ + 1);
    const int hi = std::max<int>(lo, dirt.max_value);
    const float frequency = std::isfinite(dirt.frequency) ? dirt.frequency : 1.0f;
    for (const BakedTexel& t : texels_) {
        const float n = noise::fbm3(t.position * frequency, dirt.octaves, dirt.seed);
        // With a range of 150 to 255, noise of 0.5 gives 150 + round(52.5) = 203. The clamp holds
        // the result in range should the noise leave 0..1, which the count set after the loop
        // depends on.
        const int v = std::clamp(lo + static_cast<int>(std::lround(n * static_cast<float>(hi - lo))), lo, hi);
        std::uint8_t& m = mask_[static_cast<std::size_t>(t.y) * static_cast<std::size_t>(width_) + t.x];
        if (m == v) continue;
        m = static_cast<std::uint8_t>(v);
        mark_changed(t.x, t.y);
    }
    differing_ = texels_.size();
}

void PaintSurface::replace() {
    stop_flash();
    fill(0);
}

void PaintSurface::mark_changed(int x, int y) {
    // The empty rectangle has corners (max int, -1), so plain min and max grow it.
    changed_x0_ = std::min(changed_x0_, x);
    changed_y0_ = std::min(changed_y0_, y);
    changed_x1_ = std::max(changed_x1_, x);
    changed_y1_ = std::max(changed_y1_, y);
}

void PaintSurface::mark_changed(int x0, int y0, int x1, int y1) {
    // Two opposite corners are enough, because the rectangle is a bounding box.
    mark_changed(x0, y0);
    mark_changed(x1, y1);
}

std::optional<MaskRect> PaintSurface::dirty_rect() const {
    if (changed_x0_ > changed_x1_) return std::nullopt;
    // The stored corners are inclusive, hence the + 1: columns 3 to 5 have a width of 3.
    return MaskRect{changed_x0_, changed_y0_, changed_x1_ - changed_x0_ + 1, changed_y1_ - changed_y0_ + 1};
}

std::optional<MaskRect> PaintSurface::take_dirty_rect() {
    std::optional<MaskRect> rect = dirty_rect();
    // Back to the empty rectangle. The result is the sole record of these changes, so a caller
    // that drops it leaves them out of later uploads.
    changed_x0_ = changed_y0_ = kNoTexel;
    changed_x1_ = changed_y1_ = -1;
    return rect;
}

// [SECTION] Change counter

std::size_t PaintSurface::recount_differing() const {
    std::size_t n = 0;
    // Each comparison adds 0 or 1. The sum must equal differing_ after any change to the mask; a
    // difference means a write did not keep the counter in step.
    for (const BakedTexel& t : texels_)
        n += mask_[static_cast<std::size_t>(t.y) * static_cast<std::size_t>(width_) + t.x] > clean_threshold_;
    return n;
}

// [SECTION] Finish flash

void PaintSurface::stop_flash() {
    // Leaves enabled_ alone, so cutting a flash short does not switch the surface off; only a
    // flash that runs to its end in tick() does.
    flash_step_ = kFlashIdle;
    flash_left_ = 0.0f;
    tint_ = base_tint_;
}

void PaintSurface::finish_replace() {
    stop_flash();
    fill(0);
    // Set after stop_flash(), which would otherwise put the state back to idle. tick() does not
    // look at enabled_, so the flash also runs on a surface that is switched off.
    flash_step_ = kFlashStarting;
}

// Steps 0 to 4 last 0.2 s each, with green on the even ones. Reaching step 5, 1 s after the first
// green, ends the flash.
void PaintSurface::tick(float dt) {
    if (flash_step_ == kFlashIdle) return;
    if (flash_step_ == kFlashStarting) {
        // The frame after the start shows green; its own delta does not count towards the 0.2 s.
        flash_step_ = 0;
        tint_ = kFlashGreen;
        flash_left_ = kFlashStepSeconds;
        return;
    }
    if (!(dt > 0.0f)) return;  // also refuses NaN
    // A little slack so that twelve frames of 1/60 s make 0.2 s despite rounding.
    constexpr float kSlack = 1e-5f;
    flash_left_ -= dt;
    // Adding the step length to what is left, not resetting it, carries the overshoot on. With dt
    // = 0.5 at the start of step 0, the time left goes -0.3, -0.1, 0.1 and the flash stands at
    // step 2, green.
    while (flash_left_ <= kSlack) {
        ++flash_step_;
        if (flash_step_ >= kFlashSteps) {
            stop_flash();
            enabled_ = false;
            return;
        }
        tint_ = flash_step_ % 2 == 0 ? kFlashGreen : base_tint_;
        flash_left_ += kFlashStepSeconds;
    }
}

// [SECTION] Painting

StampStats PaintSurface::stamp(const PaintBrush& brush, const glm::vec3& centre, const glm::vec3& direction,
                               const ObjectMetric& metric) {
    StampStats stats;
    // The negated comparisons refuse NaN as well as zero and negative values. An early return
    // reports zeros and leaves the mask untouched.
    if (!enabled_ || !(brush.radius > 0.0f) || !(brush.strength > 0.0f) || metric.degenerate()) return stats;
    // The brush as a sphere in object units. It only selects grid cells; the exact test per texel
    // is q, measured through the metric.
    const float radius_object = brush.radius * metric.object_per_world();
    if (!std::isfinite(radius_object)) return stats;

    const glm::vec3 origin = grid_.origin();
    const float cell = grid_.cell_size();
    const glm::ivec3 dims = grid_.dims();
    if (!finite_vec(centre)) return stats;
    // Cell of an object coordinate along one axis, clamped to -1 .. dim before the conversion so
    // that a far-off centre or a huge brush cannot overflow an int.
    auto cell_at = [&](float v, int axis, int dim) {
        return static_cast<int>(std::clamp(std::floor((v - origin[axis]) / cell), -1.0f, static_cast<float>(dim)));
    };
    glm::ivec3 lo, hi;
    for (int a = 0; a < 3; ++a) {
        // A brush entirely below the grid gives lo = 0 and hi = -1 on that axis, and one entirely
        // above gives lo = dim and hi = dim - 1, so both end at the empty check below.
        lo[a] = std::max(cell_at(centre[a] - radius_object, a, dims[a]), 0);
        hi[a] = std::min(cell_at(centre[a] + radius_object, a, dims[a]), dims[a] - 1);
    }
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return stats;

    // Everything the loop reads is copied into locals: the loop stores through a byte pointer,
    // which may alias anything, and would otherwise make the compiler reload it all per texel.
    const float inv_r2 = 1.0f / (brush.radius * brush.radius);
    const glm::mat3& g = metric.tensor();
    // Folds the division by the squared radius into the tensor and doubles the off-diagonal terms,
    // which needs a symmetric tensor, so q takes six coefficients instead of nine. With an
    // identity metric and radius 0.5, a texel 0.25 away along x gets q = 0.25 * 0.25 * 4 = 0.25.
    const float g00 = g[0][0] * inv_r2, g11 = g[1][1] * inv_r2, g22 = g[2][2] * inv_r2;
    const float g01 = 2.0f * g[0][1] * inv_r2, g02 = 2.0f * g[0][2] * inv_r2, g12 = 2.0f * g[1][2] * inv_r2;
    const float px = centre.x, py = centre.y, pz = centre.z;
    const float r_object2 = radius_object * radius_object;
    // Facing test in integers against the -127..127 normals: only the sign matters, so the
    // direction is scaled by its largest component (any length works, however short or long).
    const float largest = std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
    if (!(largest > 0.0f)) return stats;  // no direction: nothing faces it
    const glm::vec3 towards = -direction / largest;
    if (!finite_vec(towards)) return stats;
    // After the scaling each component is within -1..1, so the dot product with a normal is at
    // most 3 * 127 * 1024 = 390144 in size and fits an int easily.
    const int fx = static_cast<int>(std::lround(towards.x * 1024.0f));
    const int fy = static_cast<int>(std::lround(towards.y * 1024.0f));
    const int fz = static_cast<int>(std::lround(towards.z * 1024.0f));
    const float strength255 = std::clamp(brush.strength, 0.0f, 1.0f) * 255.0f;
    const float h = std::clamp(brush.hardness, 0.0f, 1.0f);
    const float h2 = h * h;
    // At hardness 1 the soft rim has no width and the division would be by zero. The 0 is never
    // used then, since texels with q above 1 are skipped before the soft branch.
    const float inv_soft = h2 < 1.0f ? 1.0f / (1.0f - h2) : 0.0f;
    const int threshold = clean_threshold_;
    std::uint8_t* const mask = mask_.data();
    const BakedTexel* const texels = texels_.data();
    const std::uint32_t* const cell_start = grid_.cell_starts();
    const auto row = static_cast<std::size_t>(width_);

    int cx0 = changed_x0_, cy0 = changed_y0_, cx1 = changed_x1_, cy1 = changed_y1_;
    std::uint32_t touched = 0, inside = 0, changed = 0, crossed = 0;

    // Distance from c to the interval a..b, 0 inside it. Layers and rows of cells farther away
    // than the sphere's radius are skipped without looking at their texels.
    auto axis_gap = [](float c, float a, float b) { return c < a ? a - c : (c > b ? c - b : 0.0f); };
    for (int z = lo.z; z <= hi.z; ++z) {
        const float z0 = origin.z + static_cast<float>(z) * cell;
        const float gz = axis_gap(pz, z0, z0 + cell);
        const float gz2 = gz * gz;
        if (gz2 > r_object2) continue;
        for (int y = lo.y; y <= hi.y; ++y) {
            const float y0 = origin.y + static_cast<float>(y) * cell;
            const float gy = axis_gap(py, y0, y0 + cell);
            const float gyz2 = gz2 + gy * gy;
            if (gyz2 > r_object2) continue;
            // The cells of this row that the sphere reaches are those meeting the chord
            // px +- w; being neighbours in the grid, their texels form one run of the array.
            const float w = std::sqrt(r_object2 - gyz2);
            const int xa = std::max(lo.x, cell_at(px - w, 0, dims.x));
            const int xb = std::min(hi.x, cell_at(px + w, 0, dims.x));
            if (xa > xb) continue;
            const std::size_t row_cell = grid_.cell_index(0, y, z);
            const std::uint32_t begin = cell_start[row_cell + static_cast<std::size_t>(xa)];
            // The start of the cell after xb is the end of xb's texels, so the start array needs
            // one entry past the last cell.
            const std::uint32_t end = cell_start[row_cell + static_cast<std::size_t>(xb) + 1];
            touched += end - begin;
            for (std::uint32_t i = begin; i < end; ++i) {
                const BakedTexel& t = texels[i];
                const float dx = t.position.x - px, dy = t.position.y - py, dz = t.position.z - pz;
                // Squared world distance over squared radius.
                const float q = dx * (g00 * dx + g01 * dy + g02 * dz) + dy * (g11 * dy + g12 * dz) + g22 * dz * dz;
                if (q > 1.0f) continue;
                ++inside;
                // Comes after the `inside` count, so texels turned away from the jet are counted
                // there but lose no dirt. A texel exactly edge-on gives 0 and is left alone too.
                if (t.normal[0] * fx + t.normal[1] * fy + t.normal[2] * fz <= 0) continue;
                float f = 1.0f;
                if (q > h2) {
                    // The same curve as PaintBrush::falloff(), written out here with precomputed
                    // terms; a change to one must be made in both. With hardness 0.5, q = 0.625
                    // gives s = 0.375 / 0.75 = 0.5 and f = 0.5.
                    const float s = (1.0f - q) * inv_soft;
                    f = s * s * (3.0f - 2.0f * s);
                }
                // Adding 0.5 before the cut rounds to nearest, as the value is never negative. A
                // strength of 0.35 with f = 0.5 removes 45.
                const int erase = static_cast<int>(strength255 * f + 0.5f);
                std::uint8_t& m = mask[static_cast<std::size_t>(t.y) * row + t.x];
                const int old = m;
                const int now = std::max(old - erase, 0);
                // Already clean texels, and rim texels whose amount rounds to 0, neither count as
                // changed nor widen the rectangle.
                if (now == old) continue;
                m = static_cast<std::uint8_t>(now);
                // Counts a texel only in the stamp that takes it across the threshold: with a
                // threshold of 8, going from 30 to 5 adds 1, while 200 to 155 or 5 to 0 adds
                // nothing.
                crossed += static_cast<std::uint32_t>((old > threshold) & (now <= threshold));
                ++changed;
                cx0 = std::min<int>(cx0, t.x);
                cy0 = std::min<int>(cy0, t.y);
                cx1 = std::max<int>(cx1, t.x);
                cy1 = std::max<int>(cy1, t.y);
            }
        }
    }
    stats.touched = touched;
    stats.inside = inside;
    stats.changed = changed;
    changed_x0_ = cx0;
    changed_y0_ = cy0;
    changed_x1_ = cx1;
    changed_y1_ = cy1;
    // Stamps only lower dirt, so the count only falls, and each crossed texel was part of it
    // before.
    differing_ -= crossed;
    return stats;
}

std::optional<SurfaceHit> PaintSurface::cast(const glm::vec3& start, const glm::vec3& delta) const {
    const std::optional<TriangleHit> hit = bvh_.cast(start, delta);
    if (!hit) return std::nullopt;
    // t is a fraction of delta, not a length, so the position follows from it directly. enabled_
    // is not consulted, so a switched-off surface is still hit.
    return SurfaceHit{hit->t, start + hit->t * delta, hit->triangle};
}

} // namespace engine::paint
