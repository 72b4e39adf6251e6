#pragma once
// PaintSurface: one paintable texture of a vehicle. It keeps the dirt mask on the CPU, one byte a
// texel (255 fully dirty, 0 clean), the object-space position and normal of every texel the
// surface's uv layout covers (baked once at creation), the change counter over those texels, the
// finish flash, and the rectangle of the mask changed since the renderer last uploaded it.
//
// Index
//   [SECTION] Creation       create() bakes the mesh; a layout that covers no texel is refused
//   [SECTION] Mask           fill, uneven dirt, replace() (the clean look), the changed rectangle
//   [SECTION] Change counter O(1) count of covered texels still dirtier than the clean threshold
//   [SECTION] Finish flash   finish_replace() and tick(): base, green three times, then off
//   [SECTION] Painting       stamp() (used by JetPainter) and the object-space segment cast
//
// Texels the layout does not cover are never counted, never painted and stay 0. The game's
// `Replace` and `FinishReplace` are replace() and finish_replace() here.
//
// Ownership: created on the heap and never moved (painters and counters hold its address); it
// must outlive every ChangeCounter and PaintTarget naming it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/paint/ObjectMetric.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintMesh.h"
#include "engine/paint/TexelBaker.h"
#include "engine/paint/TexelGrid.h"
#include "engine/paint/TriangleBvh.h"

namespace engine::paint {

struct PaintSurfaceSettings {
    int width = 256;   // mask texels, 1..4096
    int height = 256;
    // A texel counts as clean at or below this dirt (so a faint trace left by the brush's rim does
    // not keep a surface from finishing). 0..254.
    std::uint8_t clean_threshold = 8;
    // Dirt of every covered texel when the surface is made and after make_dirty(); above the
    // clean threshold, so a new surface is never already clean.
    std::uint8_t initial_dirt = 255;
    // Coverage reaches this many texels past the triangles' uv edges (see TexelBaker), so bilinear
    // sampling at a chart's edge reads painted texels; keep it below 2 x atlas gutter - 1.
    float dilation_texels = 1.5f;
    // Edge of a cell of the texel grid, in texel spacings (the mean object-space distance between
    // neighbouring texels). Smaller cells visit fewer texels outside the brush but more cells.
    // At 3, a brush of six texels' radius or more looks at under twice the texels it covers.
    float grid_cell_texels = 3.0f;
    glm::vec4 base_tint{1.0f};  // the tint of the clean look (multiplies the base texture)
    // Shine of the clean paint, 0 (matt) .. 1; dirt takes it away (see PaintSurface::gloss()).
    float gloss = 0.4f;
    // Names the surface in log messages, as "file: field" of the content that describes it.
    std::string label = "paint surface";
};

// Uneven starting dirt: dirt = min + (max - min) * fbm(object position * frequency).
struct UnevenDirt {
    std::uint32_t seed = 1;
    std::uint8_t min_value = 150;  // raised above the clean threshold when it is not
    std::uint8_t max_value = 255;
    float frequency = 2.0f;  // noise cells per object unit
    int octaves = 3;
};

// A rectangle of mask texels, half-open: columns x .. x + width - 1, rows y .. y + height - 1.
struct MaskRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const MaskRect&, const MaskRect&) = default;
};

// What one stamp did, for the benchmarks and the painter's statistics.
struct StampStats {
    std::uint32_t touched = 0;  // texels looked at (those of the grid cells the sphere reaches)
    std::uint32_t inside = 0;   // of those, within the brush radius
    std::uint32_t changed = 0;  // texels whose dirt went down
};

// A hit of an object-space segment cast (see cast()).
struct SurfaceHit {
    float t = 0.0f;               // fraction of the segment
    glm::vec3 position{0.0f};     // object space
    std::uint32_t triangle = 0;
};

class PaintSurface {
public:
    // [SECTION] Creation
    // Bakes the mesh into a width x height mask, every covered texel at settings.initial_dirt.
    // Returns null, with an error naming settings.label, when the mesh is malformed, the size is
    // out of range, or the uv layout covers no texel (such a surface could never be cleaned or
    // measured; the content must be fixed).
    [[nodiscard]] static std::unique_ptr<PaintSurface> create(const PaintMesh& mesh,
                                                              const PaintSurfaceSettings& settings);

    PaintSurface(const PaintSurface&) = delete;
    PaintSurface& operator=(const PaintSurface&) = delete;
    ~PaintSurface();

    [[nodiscard]] const std::string& label() const { return label_; }

    // [SECTION] Mask
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Row by row from row 0 (uv v = 0), width() bytes a row, ready for a single-channel upload.
    [[nodiscard]] std::span<const std::uint8_t> mask() const { return mask_; }
    [[nodiscard]] std::uint8_t texel(int x, int y) const {
        return mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    // Sets every covered texel to `value`.
    void fill(std::uint8_t value);
    // Back to the starting dirt (settings.initial_dirt).
    void make_dirty();
    // Covered texels get noise-shaped dirt, some areas dirtier than others, all above the
    // clean threshold.
    void fill_uneven(const UnevenDirt& dirt);
    // The clean look: all dirt gone, the base tint back, a running finish flash stopped. Does not
    // switch the surface on again.
    void replace();

    // The bounding rectangle of the texels whose value changed since the last call, or none when
    // none changed; the call clears it. The first call after create() gives the whole mask (the
    // GPU texture has nothing yet). Upload exactly this rectangle of mask().
    [[nodiscard]] std::optional<MaskRect> take_dirty_rect();
    [[nodiscard]] std::optional<MaskRect> dirty_rect() const;  // the same, without clearing

    // [SECTION] Change counter
    // Covered texels: the texels the counter counts. Never 0.
    [[nodiscard]] std::size_t counted_texels() const { return texels_.size(); }
    // Covered texels still above the clean threshold, kept up to date by every change. O(1).
    [[nodiscard]] std::size_t differing_texels() const { return differing_; }
    // differing / counted, 0..1.
    [[nodiscard]] float dirty_share() const {
        return static_cast<float>(differing_) / static_cast<float>(texels_.size());
    }
    // The same count found by walking every covered texel; for tests and benchmarks.
    [[nodiscard]] std::size_t recount_differing() const;
    [[nodiscard]] std::uint8_t clean_threshold() const { return clean_threshold_; }

    // [SECTION] Finish flash
    // Stops a running flash and starts a new one: the clean look with the base tint now; at the
    // next tick() pure green (0, 1, 0, 1); then every 0.2 s the base tint, green, base tint, green,
    // and 0.2 s after the third green the base tint again and the surface switches itself off.
    void finish_replace();
    // Advances the flash by dt seconds of game time. Call once a frame, before the game reads or
    // starts flashes in its update, so "the next tick" is the next frame. A long dt runs through
    // several phases at once; overshoot carries into the next phase.
    void tick(float dt);
    [[nodiscard]] bool flashing() const { return flash_step_ != kFlashIdle; }
    // The tint the renderer multiplies the base texture with.
    [[nodiscard]] const glm::vec4& tint() const { return tint_; }
    [[nodiscard]] const glm::vec4& base_tint() const { return base_tint_; }
    // Shine of the clean paint, 0..1. The renderer scales its specular term by
    // gloss() * (1 - dirt / 255) per texel, so the paint shines where the jet has cleaned it.
    [[nodiscard]] float gloss() const { return gloss_; }

    // A switched-off surface takes no paint (stamps leave it alone) but still stops the jet.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }

    // [SECTION] Painting
    // Erases dirt around `centre` (object space): every covered texel within brush.radius world
    // units of it, measured through `metric`, whose normal faces the jet (dot(normal, -direction)
    // > 0, `direction` the jet's direction in object space, any length), loses the brush's amount
    // for its distance. Does nothing while switched off. No allocation.
    StampStats stamp(const PaintBrush& brush, const glm::vec3& centre, const glm::vec3& direction,
                     const ObjectMetric& metric);

    // First hit of the object-space segment start + t * delta, 0 <= t <= 1, with the surface's
    // triangles (two-sided).
    [[nodiscard]] std::optional<SurfaceHit> cast(const glm::vec3& start, const glm::vec3& delta) const;

    // Box around the covered texels' positions (object space).
    [[nodiscard]] const glm::vec3& texel_bounds_min() const { return grid_.bounds_min(); }
    [[nodiscard]] const glm::vec3& texel_bounds_max() const { return grid_.bounds_max(); }
    // The baked texels, sorted by grid cell.
    [[nodiscard]] std::span<const BakedTexel> texels() const { return texels_; }
    [[nodiscard]] const TexelGrid& grid() const { return grid_; }

    static constexpr float kFlashStepSeconds = 0.2f;
    static constexpr glm::vec4 kFlashGreen{0.0f, 1.0f, 0.0f, 1.0f};

private:
    PaintSurface() = default;

    void mark_changed(int x, int y);
    void mark_changed(int x0, int y0, int x1, int y1);
    void stop_flash();

    static constexpr int kFlashIdle = -2;
    static constexpr int kFlashStarting = -1;  // waiting for the tick that shows the first green
    static constexpr int kFlashSteps = 5;      // green, base, green, base, green

    std::string label_;
    int width_ = 0;
    int height_ = 0;
    std::uint8_t clean_threshold_ = 8;
    std::uint8_t initial_dirt_ = 255;
    std::vector<std::uint8_t> mask_;
    std::vector<BakedTexel> texels_;
    TexelGrid grid_;
    TriangleBvh bvh_;
    std::size_t differing_ = 0;

    // Changed rectangle, inclusive corners; empty while changed_x0_ > changed_x1_.
    static constexpr int kNoTexel = 0x7fffffff;
    int changed_x0_ = kNoTexel, changed_y0_ = kNoTexel, changed_x1_ = -1, changed_y1_ = -1;

    bool enabled_ = true;
    glm::vec4 base_tint_{1.0f};
    float gloss_ = 0.4f;
    glm::vec4 tint_{1.0f};
    int flash_step_ = kFlashIdle;
    float flash_left_ = 0.0f;  // seconds until the next flash step
};

} // namespace engine::paint
