#pragma once
// JetPainter: the painting end of the water jet. Every frame the finger sprays, the game hands it
// the jet (a world-space segment) and the surfaces of the current wash step with their
// object-to-world matrices; the painter finds where the jet first meets a surface and stamps its
// brush there, on every surface the brush's sphere reaches.
//
// Between two frames the aim (and the turntable) may have moved a long way. The painter keeps the
// previous frame's jet and, when the jet's meeting point moved by more than `spacing` of the brush
// radius, casts the jet again at evenly spaced positions between the two frames and stamps every
// one that hits, so a fast sweep leaves a continuous trail and the stretches where the moving jet
// met nothing stay untouched. The previous jet is carried along with the surfaces (through the
// change of the first target's matrix), so a jet held still over a turning vehicle still trails
// across it. stop() ends the stroke when the water goes off.
//
// Units: world units for the jet and the brush radius. Main thread; no allocation once the
// target list has reached its largest size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/paint/ObjectMetric.h"
#include "engine/paint/PaintBrush.h"
#include "engine/paint/PaintSurface.h"

namespace engine::paint {

// The water jet this frame: from `origin` along `direction` (any length, not zero) for `length`
// world units.
struct Jet {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float length = 0.0f;
};

// A surface and where it stands this frame. Targets with no surface or with a matrix that
// flattens space are skipped.
struct PaintTarget {
    PaintSurface* surface = nullptr;
    glm::mat4 object_to_world{1.0f};
};

struct JetHit {
    std::size_t target = 0;  // index into the frame's target list
    PaintSurface* surface = nullptr;
    glm::vec3 world{0.0f};
    glm::vec3 object{0.0f};  // the same point in the hit surface's object space
    float distance = 0.0f;   // world units from the jet's origin
};

struct JetPainterSettings {
    PaintBrush brush;
    float spacing = 0.25f;  // distance between stamps along a fast stroke, as a share of the radius
    int max_substeps = 64;  // casts a frame at most; a sweep faster than that spaces stamps wider
};

struct PaintFrameStats {
    std::uint32_t casts = 0;   // jet casts this frame (1 + the sub-steps)
    std::uint32_t hits = 0;    // casts that met a surface and were stamped
    StampStats stamps;         // summed over every surface stamped
};

class JetPainter {
public:
    explicit JetPainter(const JetPainterSettings& settings = {});

    [[nodiscard]] const JetPainterSettings& settings() const { return settings_; }
    void set_brush(const PaintBrush& brush) { settings_.brush = brush; }

    // One frame of spraying: casts, interpolates from the previous frame's jet when the stroke
    // goes on, stamps. A jet of no length or direction, or with non-finite numbers, ends the stroke
    // and paints nothing.
    PaintFrameStats paint(const Jet& jet, std::span<const PaintTarget> targets);

    // Ends the stroke: the next paint() starts afresh at its own jet. Call when the water stops.
    void stop();
    [[nodiscard]] bool in_stroke() const { return stroke_; }

    // Where the jet would first meet one of the targets (switched-off surfaces included: they
    // still stop the water), without painting.
    [[nodiscard]] std::optional<JetHit> cast(const Jet& jet, std::span<const PaintTarget> targets);

    // The hit of the last paint() call's own jet (not of its sub-steps); none after a miss.
    [[nodiscard]] const std::optional<JetHit>& last_hit() const { return last_hit_; }

private:
    struct Prepared {
        PaintSurface* surface = nullptr;
        glm::mat4 to_world{1.0f};
        glm::mat4 to_object{1.0f};
        glm::mat3 to_object_linear{1.0f};
        ObjectMetric metric;
    };

    void prepare(std::span<const PaintTarget> targets);
    [[nodiscard]] std::optional<JetHit> cast_prepared(const glm::vec3& start, const glm::vec3& end) const;
    void stamp_at(const glm::vec3& world, const glm::vec3& direction, PaintFrameStats& stats) const;
    [[nodiscard]] const Prepared* find(const PaintSurface* surface) const;
    [[nodiscard]] float sweep_motion(const glm::vec3& s0, const glm::vec3& e0, const glm::vec3& s1,
                                     const glm::vec3& e1) const;
    void remember(const glm::vec3& start, const glm::vec3& end, const std::optional<JetHit>& hit);

    JetPainterSettings settings_;
    std::vector<Prepared> prepared_;

    bool stroke_ = false;
    glm::vec3 previous_start_{0.0f};
    glm::vec3 previous_end_{0.0f};
    std::optional<JetHit> last_hit_;
    // The surface whose placement carries the previous jet, and its matrix in the previous frame.
    PaintSurface* reference_ = nullptr;
    glm::mat4 reference_to_world_{1.0f};
};

} // namespace engine::paint
