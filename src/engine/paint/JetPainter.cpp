/*
 * Turns one jet segment a frame into brush stamps. Both paint() and cast() first rebuild
 * prepared_, the per-frame matrices that the cast, stamp and motion helpers all read. paint() then
 * casts the current jet, estimates how far the meeting point moved since the remembered one,
 * splits that motion into steps and stamps each step that hits. It ends by storing this frame's
 * jet, hit and reference matrix, the state the next paint() interpolates from until stop() drops
 * it.
 */
#include "engine/paint/JetPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::paint {

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 transform_point(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

} // namespace

JetPainter::JetPainter(const JetPainterSettings& settings) : settings_(settings) { prepared_.reserve(8); }

void JetPainter::prepare(std::span<const PaintTarget> targets) {
    prepared_.clear();
    for (const PaintTarget& target : targets) {
        Prepared p;
        p.surface = target.surface;
        const glm::mat3 linear(target.object_to_world);
        const float det = glm::determinant(linear);
        // Written as a negated comparison so a NaN determinant is rejected too. The determinant
        // grows with the cube of a uniform scale: 0.001 gives 1e-9 and passes, 0.00001 gives 1e-15
        // and is skipped.
        if (target.surface == nullptr || !(std::abs(det) > 1e-12f) || !std::isfinite(det)) {
            p.surface = nullptr;  // kept, so hit indices match the caller's list
        } else {
            p.to_world = target.object_to_world;
            p.to_object = glm::inverse(target.object_to_world);
            p.to_object_linear = glm::inverse(linear);
            p.metric = ObjectMetric(linear);
        }
        prepared_.push_back(p);
    }
}

// The pointer leads into prepared_ and lasts until the next prepare(). The argument is only
// compared, never dereferenced, so a surface that has left the target list just gives null.
const JetPainter::Prepared* JetPainter::find(const PaintSurface* surface) const {
    if (surface == nullptr) return nullptr;
    for (const Prepared& p : prepared_)
        if (p.surface == surface) return &p;
    return nullptr;
}

std::optional<JetHit> JetPainter::cast_prepared(const glm::vec3& start, const glm::vec3& end) const {
    std::optional<JetHit> best;
    float best_t = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        if (p.surface == nullptr) continue;
        // The fraction t along the segment is the same in both spaces (affine map), so hits on
        // differently placed surfaces compare by t.
        const glm::vec3 s = transform_point(p.to_object, start);
        const glm::vec3 e = transform_point(p.to_object, end);
        const std::optional<SurfaceHit> hit = p.surface->cast(s, e - s);
        // On equal t the earlier target wins.
        if (!hit || !(hit->t < best_t)) continue;
        best_t = hit->t;
        best = JetHit{i, p.surface, start + hit->t * (end - start), hit->position,
                      hit->t * glm::length(end - start)};
    }
    return best;
}

// Takes a world-space point and direction and brings both into each surface's object space.
// Surfaces that are switched off are passed over here, although cast_prepared() still lets them
// stop the jet.
void JetPainter::stamp_at(const glm::vec3& world, const glm::vec3& direction, PaintFrameStats& stats) const {
    const PaintBrush& brush = settings_.brush;
    for (const Prepared& p : prepared_) {
        if (p.surface == nullptr || !p.surface->enabled()) continue;
        const glm::vec3 centre = transform_point(p.to_object, world);
        // The widest the world sphere can get in object units: with a uniform scale of 0.5, a
        // radius of 0.2 reaches 0.4.
        const float reach = brush.radius * p.metric.object_per_world();
        // The closest point of the texel box to the centre, equal to the centre when that lies
        // inside, so the gap test skips only surfaces the brush cannot reach.
        const glm::vec3 nearest = glm::clamp(centre, p.surface->texel_bounds_min(), p.surface->texel_bounds_max());
        const glm::vec3 gap = nearest - centre;
        if (glm::dot(gap, gap) > reach * reach) continue;
        const StampStats s = p.surface->stamp(brush, centre, p.to_object_linear * direction, p.metric);
        stats.stamps.touched += s.touched;
        stats.stamps.inside += s.inside;
        stats.stamps.changed += s.changed;
    }
}

// Bounds how far the jet moved near the targets, for frames where no pair of hits can be compared.
// Overestimating only costs extra casts, while underestimating would leave holes in the trail.
// Both jets must already be expressed against the current placement.
float JetPainter::sweep_motion(const glm::vec3& s0, const glm::vec3& e0, const glm::vec3& s1,
                               const glm::vec3& e1) const {
    // A sphere around every target's texels, in world space.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    bool any = false;
    for (const Prepared& p : prepared_) {
        if (p.surface == nullptr) continue;
        const glm::vec3 a = p.surface->texel_bounds_min(), b = p.surface->texel_bounds_max();
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner((k & 1) ? b.x : a.x, (k & 2) ? b.y : a.y, (k & 4) ? b.z : a.z);
            const glm::vec3 w = transform_point(p.to_world, corner);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        any = true;
    }
    if (!any) return 0.0f;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f + settings_.brush.radius;

    // The stretch of the jet, as a fraction of it, that can come near the targets in either frame;
    // points of the jet move linearly in that fraction, so the ends of the stretch move the most.
    float t_lo = 1.0f, t_hi = 0.0f;
    for (const auto& [s, e] : {std::pair{s0, e0}, std::pair{s1, e1}}) {
        const glm::vec3 d = e - s;
        const float len2 = glm::dot(d, d);
        if (!(len2 > 0.0f)) continue;
        const float len = std::sqrt(len2);
        const float tc = std::clamp(glm::dot(centre - s, d) / len2, 0.0f, 1.0f);
        // For a jet 10 long whose nearest point to the centre is halfway, a radius of 2 gives the
        // stretch 0.3 to 0.7.
        t_lo = std::min(t_lo, tc - radius / len);
        t_hi = std::max(t_hi, tc + radius / len);
    }
    t_lo = std::clamp(t_lo, 0.0f, 1.0f);
    t_hi = std::clamp(t_hi, 0.0f, 1.0f);
    if (t_lo > t_hi) return 0.0f;
    auto moved = [&](float t) { return glm::length((s1 + t * (e1 - s1)) - (s0 + t * (e0 - s0))); };
    return std::max(moved(t_lo), moved(t_hi));
}

// Keeps the jet even after a miss, so a stroke can enter or leave a surface between frames. The
// first usable target becomes the reference for carrying the jet.
void JetPainter::remember(const glm::vec3& start, const glm::vec3& end, const std::optional<JetHit>& hit) {
    stroke_ = true;
    previous_start_ = start;
    previous_end_ = end;
    last_hit_ = hit;
    reference_ = nullptr;
    for (const Prepared& p : prepared_) {
        if (p.surface == nullptr) continue;
        reference_ = p.surface;
        reference_to_world_ = p.to_world;
        break;
    }
}

void JetPainter::stop() {
    stroke_ = false;
    last_hit_.reset();
    reference_ = nullptr;
}

// Replaces prepared_ but leaves the stroke fields alone, so a query between two paint() calls does
// not disturb the trail.
std::optional<JetHit> JetPainter::cast(const Jet& jet, std::span<const PaintTarget> targets) {
    const float dir_len = glm::length(jet.direction);
    if (!finite(jet.origin) || !finite(jet.direction) || !(dir_len > 0.0f) || !(jet.length > 0.0f) ||
        !std::isfinite(jet.length))
        return std::nullopt;
    prepare(targets);
    return cast_prepared(jet.origin, jet.origin + jet.direction * (jet.length / dir_len));
}

PaintFrameStats JetPainter::paint(const Jet& jet, std::span<const PaintTarget> targets) {
    PaintFrameStats stats;
    const float dir_len = glm::length(jet.direction);
    if (!finite(jet.origin) || !finite(jet.direction) || !(dir_len > 0.0f) || !(jet.length > 0.0f) ||
        !std::isfinite(jet.length)) {
        // Without this the next valid jet would be joined to the one before the gap.
        stop();
        return stats;
    }
    prepare(targets);
    const glm::vec3 direction = jet.direction / dir_len;
    const glm::vec3 start = jet.origin;
    const glm::vec3 end = jet.origin + direction * jet.length;

    const std::optional<JetHit> hit = cast_prepared(start, end);
    ++stats.casts;

    int steps = 1;
    glm::vec3 s0 = start, e0 = end;
    if (stroke_) {
        // The previous jet, moved along with the surfaces to where they stand now.
        if (const Prepared* ref = find(reference_)) {
            // Read right to left: last frame's world into the reference's object space, then out
            // through its current matrix.
            const glm::mat4 carry = ref->to_world * glm::inverse(reference_to_world_);
            s0 = transform_point(carry, previous_start_);
            e0 = transform_point(carry, previous_end_);
        } else {
            s0 = previous_start_;
            e0 = previous_end_;
        }
        float motion = 0.0f;
        const Prepared* before = last_hit_ ? find(last_hit_->surface) : nullptr;
        if (hit && before) {
            // The old hit is kept in object space and placed with today's matrix, so a surface
            // turning under a still jet counts as motion.
            motion = glm::length(hit->world - transform_point(before->to_world, last_hit_->object));
        } else {
            motion = sweep_motion(s0, e0, start, end);
        }
        // The floor of 0.01 keeps a zero or negative setting from asking for endless steps; a zero
        // radius still gives 0 and is caught below.
        const float spacing = std::max(settings_.spacing, 0.01f) * settings_.brush.radius;
        if (spacing > 0.0f && motion > spacing) {
            const float wanted = std::ceil(motion / spacing);
            // With radius 0.2 and spacing 0.25 stamps lie 0.05 apart, so a motion of 0.32 takes 7
            // steps. The cap is applied while still a float, as converting a huge ratio to int
            // would be undefined.
            steps = static_cast<int>(std::min(wanted, static_cast<float>(std::max(1, settings_.max_substeps))));
        }
    }

    // Starts at 1 because step 0 is the previous jet, handled last frame; the final step reuses
    // the hit already cast.
    for (int k = 1; k <= steps; ++k) {
        std::optional<JetHit> step_hit;
        glm::vec3 step_dir = direction;
        if (k == steps) {
            step_hit = hit;
        } else {
            const float s = static_cast<float>(k) / static_cast<float>(steps);
            const glm::vec3 a = glm::mix(s0, start, s);
            const glm::vec3 b = glm::mix(e0, end, s);
            const glm::vec3 d = b - a;
            // Blending two opposed jets can shrink the segment to nothing, which normalize cannot
            // handle.
            if (!(glm::dot(d, d) > 0.0f)) continue;
            step_dir = glm::normalize(d);
            step_hit = cast_prepared(a, b);
            ++stats.casts;
        }
        if (!step_hit) continue;
        ++stats.hits;
        stamp_at(step_hit->world, step_dir, stats);
    }

    // Must follow the motion estimate, which still needs last frame's hit and reference matrix.
    remember(start, end, hit);
    return stats;
}

} // namespace engine::paint
