#pragma once
// ParticleSystem: a CPU particle emitter drawn as camera-facing quads (water spray, foam,
// fireworks). Particles live in world space: they keep moving where they were emitted even if
// the emitter moves. Call update(dt) once a frame with the frame's delta in seconds (game time,
// so a paused game freezes them); burst() adds particles at once. Deterministic for a given seed.

#include "engine/render/Geometry.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {

struct ParticleColorKey {
    float t = 0.0f; // 0 at birth, 1 at death
    glm::vec4 color{1.0f};
};

struct ParticleSizeKey {
    float t = 0.0f;
    float size = 1.0f; // world units, full width of the quad
};

struct ParticleEmitterSettings {
    float rate = 30.0f;                 // particles a second while emitting
    float lifetime_min = 0.8f, lifetime_max = 1.2f; // seconds
    float speed_min = 3.0f, speed_max = 4.0f;       // world units a second
    glm::vec3 direction{0.0f, 1.0f, 0.0f};          // emitter local space
    float spread_degrees = 12.0f;       // half-angle of the emission cone
    float shape_radius = 0.0f;          // particles start within this sphere around the emitter
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;                  // fraction of the speed lost a second
    float size_jitter = 0.2f;           // each particle's size is scaled by 1 +- this
    std::vector<ParticleSizeKey> size_over_life{{0.0f, 0.2f}, {1.0f, 0.4f}};
    std::vector<ParticleColorKey> color_over_life{{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    BlendMode blend = BlendMode::Additive; // Opaque is drawn as Alpha
    int max_particles = 512;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size_scale = 1.0f;
};

// One corner of a billboard quad, ready for a vertex buffer (four a particle).
struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
};

class ParticleSystem {
public:
    explicit ParticleSystem(ParticleEmitterSettings settings = {}, std::uint32_t seed = 1);

    ParticleEmitterSettings settings;
    glm::vec3 position{0.0f};                    // emitter, world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // turns settings.direction into world space
    bool emitting = true;
    std::shared_ptr<TextureBase> texture;        // optional, premultiplied RGBA; a soft round dot when empty

    // Advances the simulation by dt seconds (negative or non-finite dt is ignored).
    void update(float dt);
    // Emits `count` particles now (capped by max_particles).
    void burst(int count);
    void clear();

    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] std::size_t alive() const { return particles_.size(); }
    // World bounds of the live particles, grown by the largest size (empty with no particles).
    [[nodiscard]] Aabb bounds() const;

    // Colour and size at a point of life t (0..1), from the curves.
    [[nodiscard]] glm::vec4 color_at(float t) const;
    [[nodiscard]] float size_at(float t) const;

    // Appends four vertices a particle to `out`, facing a camera with the given world axes.
    // Alpha-blended systems come back to front from `camera_position` along `camera_forward`.
    void build_billboards(const glm::vec3& camera_position, const glm::vec3& camera_forward,
                          const glm::vec3& camera_right, const glm::vec3& camera_up,
                          std::vector<ParticleVertex>& out) const;

private:
    void spawn_one();
    float random01();

    std::vector<Particle> particles_;
    float emit_accumulator_ = 0.0f;
    std::uint64_t rng_state_;
};

} // namespace engine::render
