/*
 * Simulates particles and turns them into camera-facing quads. update() ages and moves the live
 * ones first and only then emits new ones, so a fresh particle starts moving at the next update.
 * update() and burst() both create particles through spawn_one(), which reads the emitter's
 * current position and rotation once, and both check the cap before calling it. All randomness
 * comes from one generator state, so the order of calls decides what a seed produces.
 * build_billboards() only reads the particles and samples the curves by age over lifetime.
 */
#include "engine/render/ParticleSystem.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Keys must be in rising order of t. Before the first key and after the last the end values hold;
// between two keys the value is blended, so sizes 0.2 at 0 and 0.4 at 1 give 0.25 at t = 0.25.
template <typename Key, typename Value, typename Get>
Value sample_curve(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            // Keys that almost coincide act as a step to the later one, avoiding a division by
            // nearly zero.
            const float f = span > 1e-6f ? (t - keys[i - 1].t) / span : 1.0f;
            return glm::mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

} // namespace

// The seed changes only the low 32 bits, so the state is never zero, a value the xorshift steps
// could not leave.
ParticleSystem::ParticleSystem(ParticleEmitterSettings s, std::uint32_t seed)
    : settings(std::move(s)), rng_state_(0x9E3779B97F4A7C15ull ^ seed) {}

float ParticleSystem::random01() {
    // xorshift64*: small, fast and good enough for visual noise.
    rng_state_ ^= rng_state_ >> 12;
    rng_state_ ^= rng_state_ << 25;
    rng_state_ ^= rng_state_ >> 27;
    const std::uint64_t r = rng_state_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

// Every random01() call here advances the shared state, so adding, removing or reordering draws
// changes the look of existing seeds.
void ParticleSystem::spawn_one() {
    const ParticleEmitterSettings& s = settings;
    Particle p;
    // A direction inside the cone around settings.direction, uniform over the cap.
    glm::vec3 axis = s.direction;
    if (glm::length(axis) < 1e-6f) axis = {0, 1, 0};
    axis = glm::normalize(axis);
    const float spread = glm::radians(std::clamp(s.spread_degrees, 0.0f, 180.0f));
    // Equal steps in the cosine cover equal areas of the cap; drawing the angle itself would crowd
    // particles around the axis. A spread of 0 gives the axis, 180 the whole sphere.
    const float cos_theta = 1.0f - random01() * (1.0f - std::cos(spread));
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = random01() * glm::two_pi<float>();
    // A helper parallel to the axis would give a zero cross product, so a near-vertical axis uses
    // x instead.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    const glm::vec3 local_dir = axis * cos_theta + (u * std::cos(phi) + v * std::sin(phi)) * sin_theta;
    const glm::vec3 dir = rotation * local_dir;

    const float speed = glm::mix(s.speed_min, s.speed_max, random01());
    p.velocity = dir * speed;
    p.position = position;
    if (s.shape_radius > 0.0f) {
        glm::vec3 off;
        // Draws points in a cube until one falls inside the unit sphere, which keeps them evenly
        // spread; about half are accepted.
        do {
            off = glm::vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
        } while (glm::dot(off, off) > 1.0f);
        p.position += off * s.shape_radius;
    }
    // The floor keeps the age / lifetime division in build_billboards() away from zero.
    p.lifetime = std::max(0.01f, glm::mix(s.lifetime_min, s.lifetime_max, random01()));
    // A jitter of 0.2 gives scales from 0.8 up to 1.2.
    p.size_scale = 1.0f + (random01() * 2.0f - 1.0f) * std::clamp(s.size_jitter, 0.0f, 1.0f);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negated test so that NaN is caught too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const ParticleEmitterSettings& s = settings;
    // Clamped so a long step stops a particle instead of reversing it: drag 2 with dt 0.6 would
    // give -0.2.
    const float drag = std::clamp(1.0f - s.drag * dt, 0.0f, 1.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that it is still updated in this
            // step. Particle order is therefore not stable.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + s.gravity * dt) * drag;
        p.position += p.velocity * dt;
        ++i;
    }
    const auto cap = static_cast<std::size_t>(std::max(0, s.max_particles));
    if (emitting && s.rate > 0.0f && std::isfinite(s.rate)) {
        // Carries fractions between frames: a rate of 30 at 60 updates a second adds 0.5 each
        // time, one particle every second update.
        emit_accumulator_ += s.rate * dt;
        while (emit_accumulator_ >= 1.0f) {
            emit_accumulator_ -= 1.0f;
            // At the cap the particle is dropped, but its share of the accumulator is already
            // spent.
            if (particles_.size() < cap) spawn_one();
        }
        // A long stall must not leave a backlog of particles to pour out later.
        emit_accumulator_ = std::min(emit_accumulator_, 1.0f);
    } else {
        emit_accumulator_ = 0.0f;
    }
}

void ParticleSystem::burst(int count) {
    const auto cap = static_cast<std::size_t>(std::max(0, settings.max_particles));
    for (int i = 0; i < count && particles_.size() < cap; ++i) spawn_one();
}

// The random state is kept, so a cleared system goes on to new particles and does not replay the
// first ones.
void ParticleSystem::clear() {
    particles_.clear();
    emit_accumulator_ = 0.0f;
}

glm::vec4 ParticleSystem::color_at(float t) const {
    return sample_curve(settings.color_over_life, t, glm::vec4(1.0f),
                        [](const ParticleColorKey& k) { return k.color; });
}

float ParticleSystem::size_at(float t) const {
    return sample_curve(settings.size_over_life, t, 1.0f, [](const ParticleSizeKey& k) { return k.size; });
}

Aabb ParticleSystem::bounds() const {
    Aabb box;
    float biggest = 0.0f;
    for (const ParticleSizeKey& k : settings.size_over_life) biggest = std::max(biggest, k.size);
    biggest *= 1.0f + std::clamp(settings.size_jitter, 0.0f, 1.0f);
    for (const Particle& p : particles_) box.expand(p.position);
    if (!box.empty()) {
        box.min -= glm::vec3(biggest * 0.5f);
        box.max += glm::vec3(biggest * 0.5f);
    }
    return box;
}

void ParticleSystem::build_billboards(const glm::vec3& camera_position, const glm::vec3& camera_forward,
                                      const glm::vec3& camera_right, const glm::vec3& camera_up,
                                      std::vector<ParticleVertex>& out) const {
    if (particles_.empty()) return;
    std::vector<std::uint32_t> order(particles_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Additive blending gives the same sum in any order, so only other modes pay for the sort,
    // farthest first.
    if (settings.blend != BlendMode::Additive) {
        std::vector<float> depth(particles_.size());
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            depth[i] = glm::dot(particles_[i].position - camera_position, camera_forward);
        }
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    }
    out.reserve(out.size() + particles_.size() * 4);
    for (std::uint32_t idx : order) {
        const Particle& p = particles_[idx];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = size_at(t) * p.size_scale * 0.5f;
        // Adding 0.5 makes the cut to whole bytes round to nearest: 0.5 becomes 128. Clamping
        // first keeps the top at 255.
        const glm::vec4 c = glm::clamp(color_at(t), 0.0f, 1.0f) * 255.0f + 0.5f;
        const glm::u8vec4 col(c);
        const glm::vec3 r = camera_right * half, u = camera_up * half;
        // Corners run lower left, lower right, upper right, upper left; the indices that join them
        // into triangles must expect this order.
        out.push_back({p.position - r - u, {0, 0}, col});
        out.push_back({p.position + r - u, {1, 0}, col});
        out.push_back({p.position + r + u, {1, 1}, col});
        out.push_back({p.position - r + u, {0, 1}, col});
    }
}

} // namespace engine::render
