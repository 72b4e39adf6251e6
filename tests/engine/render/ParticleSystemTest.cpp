// Particle systems: seeded and deterministic, emitting at their rate, living their lifetime, and
// turned into camera-facing quads in the right order with the colours and sizes of their curves.

#include "RenderTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace engine::render;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The settings most tests start from. Several of them repeat the lifetime, speed and radius limits
// as plain numbers, so a change here has to be made there too.
ParticleEmitterSettings spray() {
    ParticleEmitterSettings s;
    s.rate = 120.0f;
    s.lifetime_min = 0.4f;
    s.lifetime_max = 0.9f;
    s.speed_min = 2.0f;
    s.speed_max = 5.0f;
    s.spread_degrees = 20.0f;
    s.shape_radius = 0.3f;
    s.drag = 0.5f;
    s.max_particles = 1000;
    return s;
}

// Compares exactly and index by index, so the order of storage must match as well. The count is
// checked first, which keeps the index valid for both systems.
bool same_particles(const ParticleSystem& a, const ParticleSystem& b) {
    if (a.alive() != b.alive()) return false;
    for (std::size_t i = 0; i < a.alive(); ++i) {
        const Particle &p = a.particles()[i], &q = b.particles()[i];
        if (p.position != q.position || p.velocity != q.velocity || p.age != q.age || p.lifetime != q.lifetime ||
            p.size_scale != q.size_scale) {
            return false;
        }
    }
    return true;
}

void run(ParticleSystem& ps, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) ps.update(dt);
}

} // namespace

TEST(ParticleSystem, SameSeedGivesTheSameParticlesAndAnotherSeedDoesNot) {
    ParticleSystem a(spray(), 42), b(spray(), 42), c(spray(), 43);
    // All three get the same pose, steps and burst, so the seed is the only difference. The burst
    // falls between two runs so that both ways of emitting draw from the random stream.
    for (ParticleSystem* ps : {&a, &b, &c}) {
        ps->position = {1, 2, 3};
        ps->rotation = euler_degrees(0, 0, 30);
        run(*ps, 30);
        ps->burst(17);
        run(*ps, 45);
    }
    // Two empty systems would compare equal, so there must be something to compare.
    ASSERT_GT(a.alive(), 50u);
    EXPECT_TRUE(same_particles(a, b));
    EXPECT_FALSE(same_particles(a, c));
}

TEST(ParticleSystem, ClearAndRestartRepeatsTheSameStreamOnlyWithTheSameSeed) {
    // The random state is not reset by clear(): a replay needs a new system with the seed.
    ParticleSystem first(spray(), 9);
    // Twenty frames are a third of a second, shorter than the least lifetime of 0.4 seconds, so no
    // particle has died yet.
    run(first, 20);
    ParticleSystem replay(spray(), 9);
    run(replay, 20);
    EXPECT_TRUE(same_particles(first, replay));
    first.clear();
    EXPECT_EQ(first.alive(), 0u);
    // Goes on from where the random stream stood, so the new particles differ from the replay's.
    run(first, 20);
    EXPECT_FALSE(same_particles(first, replay));
}

TEST(ParticleSystem, EmitsAtItsRate) {
    struct Case {
        float rate;
        float seconds;
    };
    // At 7.5 a second each step is owed only 0.125 of a particle, so the fraction must carry over
    // from step to step or nothing would ever appear. At 240 a step owes four.
    const Case cases[] = {{30, 1.0f}, {60, 0.5f}, {7.5f, 2.0f}, {240, 0.25f}};
    for (const Case& k : cases) {
        ParticleEmitterSettings s = spray();
        s.rate = k.rate;
        s.lifetime_min = s.lifetime_max = 100.0f; // nothing dies during the run
        ParticleSystem ps(s, 1);
        // Rounded, because the division by a float step can land just under the whole number and a
        // plain cast would lose a frame.
        run(ps, static_cast<int>(std::lround(k.seconds / kDt)));
        const float expected = k.rate * k.seconds;
        // One particle of slack for the fraction still owed when the run ends.
        EXPECT_NEAR(static_cast<float>(ps.alive()), expected, 1.0f) << "rate " << k.rate;
    }
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem ps(spray(), 3);
    float t = 0.0f;
    for (int i = 0; i < 60; ++i) {
        ps.update(kDt);
        t += kDt;
        for (const Particle& p : ps.particles()) {
            // Strictly less: a particle that reaches its lifetime is gone by the time update()
            // returns.
            ASSERT_LT(p.age, p.lifetime);
            ASSERT_GE(p.lifetime, 0.4f);
            ASSERT_LE(p.lifetime, 0.9f);
        }
    }
    EXPECT_GT(ps.alive(), 0u);
    ps.emitting = false;
    // The longest life is about 54 steps; the two extra make up for the cast cutting downwards.
    run(ps, static_cast<int>(0.9f / kDt) + 2);
    EXPECT_EQ(ps.alive(), 0u);
}

TEST(ParticleSystem, LifetimeCountsGameTimeAndIgnoresBadSteps) {
    ParticleEmitterSettings s = spray();
    // With no steady emission the ten burst particles are the only ones, and they share one
    // lifetime.
    s.rate = 0.0f;
    s.lifetime_min = s.lifetime_max = 1.0f;
    ParticleSystem ps(s, 5);
    ps.burst(10);
    // Zero, negative, not-a-number and infinite steps must leave the system untouched; the ages
    // are then compared with exactly 0.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ps.update(bad);
    }
    ASSERT_EQ(ps.alive(), 10u);
    for (const Particle& p : ps.particles()) EXPECT_EQ(p.age, 0.0f);
    ps.update(0.6f);
    EXPECT_EQ(ps.alive(), 10u);
    // The age would now be 1.2, past the lifetime of 1.
    ps.update(0.6f);
    EXPECT_EQ(ps.alive(), 0u);
}

TEST(ParticleSystem, BurstAndRateStopAtTheCap) {
    ParticleEmitterSettings s = spray();
    s.max_particles = 25;
    // About 166 particles a step, far over the cap, while a lifetime of ten seconds means that
    // none dies to make room.
    s.rate = 10000.0f;
    s.lifetime_min = s.lifetime_max = 10.0f;
    ParticleSystem ps(s, 1);
    ps.burst(10);
    EXPECT_EQ(ps.alive(), 10u);
    // Only 15 of the 100 find a place; the rest are dropped.
    ps.burst(100);
    EXPECT_EQ(ps.alive(), 25u);
    run(ps, 10);
    EXPECT_EQ(ps.alive(), 25u);
}

TEST(ParticleSystem, ALongStallDoesNotPourOutABacklog) {
    ParticleEmitterSettings s = spray();
    s.rate = 10.0f;
    s.lifetime_min = s.lifetime_max = 100.0f;
    ParticleSystem ps(s, 1);
    ps.update(5.0f); // a hitch of five seconds
    // Five seconds at ten a second is 50, with one to spare for rounding. This is an upper limit,
    // so emitting fewer after a stall also passes.
    EXPECT_LE(ps.alive(), 51u);
    const std::size_t after_stall = ps.alive();
    ps.update(kDt);
    // A normal step is owed a sixth of a particle. More than one new particle would mean that a
    // debt was kept from the stall.
    EXPECT_LE(ps.alive(), after_stall + 1);
}

TEST(ParticleSystem, SpawnsInsideTheConeShapeAndSpeedRange) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 euler;
        float spread;
    };
    // The cases cover a plain upward cone, a turned emitter, a direction that is not of unit
    // length and a spread of 90 degrees.
    const Case cases[] = {{{0, 1, 0}, {0, 0, 0}, 12}, {{0, 0, 1}, {0, 90, 0}, 30}, {{1, 1, 0}, {20, 0, 70}, 5},
                          {{0, -1, 0}, {0, 0, 0}, 90}};
    for (const Case& k : cases) {
        ParticleEmitterSettings s = spray();
        s.direction = k.direction;
        s.spread_degrees = k.spread;
        ParticleSystem ps(s, 11);
        ps.position = {4, 5, 6};
        ps.rotation = euler_degrees(k.euler);
        // No update() follows, so velocities and positions are still as spawned, before gravity or
        // drag.
        ps.burst(300);
        // The direction is local to the emitter, so its rotation has to be applied to get the
        // cone's axis in the world.
        const glm::vec3 axis = glm::normalize(ps.rotation * glm::normalize(k.direction));
        for (const Particle& p : ps.particles()) {
            const float speed = glm::length(p.velocity);
            ASSERT_GE(speed, 2.0f - 1e-4f);
            ASSERT_LE(speed, 5.0f + 1e-4f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // not-a-number and the check below would fail for no good reason.
            const float angle = glm::degrees(std::acos(std::clamp(glm::dot(p.velocity / speed, axis), -1.0f, 1.0f)));
            ASSERT_LE(angle, k.spread + 0.05f) << render_test::str(p.velocity);
            ASSERT_LE(glm::length(p.position - ps.position), 0.3f + 1e-5f);
            // spray() sets nothing for this, so the range is what a system uses when not told
            // otherwise.
            ASSERT_GE(p.size_scale, 0.8f - 1e-5f);
            ASSERT_LE(p.size_scale, 1.2f + 1e-5f);
        }
    }
}

TEST(ParticleSystem, GravityAndDragMoveParticles) {
    ParticleEmitterSettings s;
    s.rate = 0.0f;
    s.speed_min = s.speed_max = 0.0f;
    s.lifetime_min = s.lifetime_max = 10.0f;
    s.gravity = {0, -10, 0};
    ParticleSystem fall(s, 1);
    fall.burst(1);
    run(fall, 100, 0.01f); // one second
    EXPECT_NEAR(fall.particles()[0].velocity.y, -10.0f, 1e-3f);
    // Stepping is not exact: adding velocity before or after gravity gives -5.05 or -4.95, and
    // both are within the tolerance.
    EXPECT_NEAR(fall.particles()[0].position.y, -5.0f, 0.1f); // half g t squared

    s.gravity = {0, 0, 0};
    s.speed_min = s.speed_max = 4.0f;
    s.drag = 0.5f;
    ParticleSystem slow(s, 1);
    slow.burst(1);
    run(slow, 100, 0.01f);
    // Drag decays the speed exponentially, to about 2.426 after one second. Taking off half a
    // percent a step gives 4 * 0.995^100, about 2.423, which passes too.
    EXPECT_NEAR(glm::length(slow.particles()[0].velocity), 4.0f * std::exp(-0.5f), 0.02f);
}

TEST(ParticleSystem, CurvesInterpolateBetweenKeysAndHoldAtTheEnds) {
    ParticleEmitterSettings s;
    s.size_over_life = {{0.2f, 1.0f}, {0.6f, 3.0f}, {1.0f, 2.0f}};
    s.color_over_life = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
    const ParticleSystem ps(s, 1);
    struct Case {
        float t, size;
    };
    // 0.4 lies midway between the keys at 0.2 and 0.6, so the size is halfway from 1 to 3. 0.8
    // gives 2.5 in the same way. 0.0 and 2.0 lie outside the keys and take the nearest one.
    for (const Case& k : {Case{0.0f, 1.0f}, Case{0.2f, 1.0f}, Case{0.4f, 2.0f}, Case{0.8f, 2.5f}, Case{1.0f, 2.0f}, Case{2.0f, 2.0f}}) {
        EXPECT_NEAR(ps.size_at(k.t), k.size, 1e-5f) << "t " << k.t;
    }
    EXPECT_TRUE(render_test::near(glm::vec3(ps.color_at(0.25f)), {0.75f, 0, 0.25f}, 1e-5f));
    EXPECT_NEAR(ps.color_at(0.25f).a, 0.75f, 1e-5f);

    ParticleEmitterSettings empty;
    empty.size_over_life.clear();
    empty.color_over_life.clear();
    const ParticleSystem plain(empty, 1);
    // Without keys the curves fall back to size 1 and opaque white.
    EXPECT_EQ(plain.size_at(0.5f), 1.0f);
    EXPECT_EQ(plain.color_at(0.5f), glm::vec4(1.0f));
}

TEST(ParticleSystem, BillboardsFaceTheCameraBackToFrontWhenBlended) {
    ParticleEmitterSettings s = spray();
    // Alpha blending is what makes the order of the quads matter here.
    s.blend = BlendMode::Alpha;
    s.size_over_life = {{0.0f, 0.5f}, {1.0f, 1.5f}};
    s.color_over_life = {{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0.5f, 1, 0}}};
    ParticleSystem ps(s, 21);
    run(ps, 30);
    ASSERT_GT(ps.alive(), 10u);

    const glm::quat cam = euler_degrees(20, 35, 0);
    // All three axes come from the same rotation, so they are at right angles and the dot products
    // below can be compared with 0 and 1.
    const glm::vec3 eye(-5, 3, -5), fwd = forward_of(cam), right = right_of(cam), up = up_of(cam);
    std::vector<ParticleVertex> verts;
    ps.build_billboards(eye, fwd, right, up, verts);
    // Four vertices a particle; the loop indexes by this, so a mismatch must stop the test.
    ASSERT_EQ(verts.size(), ps.alive() * 4);

    float last_depth = std::numeric_limits<float>::max();
    // The quads come sorted by depth while particles() keeps its own order, so each quad is
    // matched by position. A particle once claimed cannot answer for a second quad.
    std::vector<bool> used(ps.alive(), false);
    for (std::size_t q = 0; q < ps.alive(); ++q) {
        const ParticleVertex* v = &verts[q * 4];
        const glm::vec3 centre = (v[0].position + v[1].position + v[2].position + v[3].position) * 0.25f;
        // The quad lies across the view: its edges run along the camera's right and up.
        EXPECT_NEAR(glm::dot(v[1].position - v[0].position, fwd), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(v[3].position - v[0].position, fwd), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(v[1].position - v[0].position), right), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(v[3].position - v[0].position), up), 1.0f, 1e-4f);
        const float depth = glm::dot(centre - eye, fwd);
        EXPECT_LE(depth, last_depth + 1e-4f) << "quad " << q << " is nearer than the one drawn before it";
        last_depth = depth;
        // Find the particle the quad belongs to and check its size and colour.
        bool found = false;
        for (std::size_t i = 0; i < ps.alive() && !found; ++i) {
            const Particle& p = ps.particles()[i];
            if (used[i] || glm::length(p.position - centre) > 1e-4f) continue;
            used[i] = found = true;
            const float t = p.age / p.lifetime;
            // The edge length is the curve's size at this age times the particle's own random
            // scale.
            EXPECT_NEAR(glm::length(v[1].position - v[0].position), ps.size_at(t) * p.size_scale, 1e-4f);
            const glm::vec4 c = ps.color_at(t) * 255.0f;
            // Colours are stored as bytes, so one step either way is allowed for rounding.
            EXPECT_NEAR(v[0].color.a, c.a, 1.0f);
            EXPECT_NEAR(v[0].color.b, c.b, 1.0f);
        }
        EXPECT_TRUE(found) << "quad " << q;
    }
}

TEST(ParticleSystem, BoundsHoldEveryParticleWithItsSize) {
    ParticleSystem ps(spray(), 8);
    // With no particles the box is empty rather than a point at the emitter.
    EXPECT_TRUE(ps.bounds().empty());
    run(ps, 40);
    const Aabb b = ps.bounds();
    for (const Particle& p : ps.particles()) {
        // The box must reach at least 0.2 beyond each centre on every axis. One drawn around the
        // centres alone would fail at the outermost particles.
        EXPECT_TRUE(b.contains(p.position + glm::vec3(0.2f)));
        EXPECT_TRUE(b.contains(p.position - glm::vec3(0.2f)));
    }
}
