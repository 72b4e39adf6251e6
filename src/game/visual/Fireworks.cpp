/*
 * Builds a pooled fireworks template and plays its shells on a timer. RegisterFireworksTemplate
 * creates one particle child per table row and records a matching Shell entry. On each activation
 * FireworksShow rewinds and collects those children again, then update() fires them in turn. Entry
 * i of shells must belong to renderer i, so both follow child order.
 */
#include "game/visual/Fireworks.h"

#include "game/visual/EffectObject.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SceneComponents.h"

#include <array>

namespace Common::BaseLogic::Game::VisualSystem {

namespace {

struct ShellLook {
    glm::vec3 offset;
    float delay;
    glm::vec4 color;
    float speed;
};

// Bright candy colours that read on a blue noon sky as well as on a night one.
constexpr std::array<ShellLook, 6> kShells{{
    {{0.0f, 0.6f, 0.0f}, 0.00f, {1.00f, 0.82f, 0.20f, 1.0f}, 3.6f},  // gold
    {{-1.7f, 1.3f, 0.4f}, 0.30f, {1.00f, 0.30f, 0.62f, 1.0f}, 3.0f}, // pink
    {{1.6f, 1.7f, -0.3f}, 0.55f, {0.25f, 0.85f, 1.00f, 1.0f}, 3.2f}, // cyan
    {{-0.5f, 2.6f, 0.6f}, 0.85f, {0.55f, 1.00f, 0.30f, 1.0f}, 2.8f}, // lime
    {{1.1f, 0.2f, 0.8f}, 1.15f, {0.72f, 0.45f, 1.00f, 1.0f}, 2.6f},  // violet
    {{-1.2f, 0.0f, -0.6f}, 1.45f, {1.00f, 0.50f, 0.18f, 1.0f}, 3.0f}, // orange
}};

engine::render::ParticleEmitterSettings ShellSettings(const ShellLook& look) {
    engine::render::ParticleEmitterSettings s;
    // No steady emission: sparks come only from the burst() call in FireworksShow::update.
    s.rate = 0.0f;
    s.lifetime_min = 1.0f;
    s.lifetime_max = 1.5f;
    // The sparks of a shell with speed 3.6 start between 3.06 and 3.6, which gives the ball some
    // depth.
    s.speed_min = look.speed * 0.85f;
    s.speed_max = look.speed;
    s.spread_degrees = 180.0f;
    s.gravity = {0.0f, -2.0f, 0.0f};
    s.drag = 1.3f;
    s.size_jitter = 0.3f;
    s.size_over_life = {{0.0f, 0.42f}, {0.5f, 0.32f}, {1.0f, 0.08f}};
    const glm::vec4 c = look.color;
    // Keys run over a spark's life: a near-white flash, the shell's own colour from 15 percent on,
    // then a fade to clear so that sparks don't pop out of view.
    s.color_over_life = {{0.0f, {1.0f, 1.0f, 0.95f, 1.0f}},
                         {0.15f, c},
                         {0.75f, {c.r, c.g, c.b, 0.9f}},
                         {1.0f, {c.r, c.g, c.b, 0.0f}}};
    s.blend = engine::render::BlendMode::Alpha;
    // Leaves room for the 120 sparks that the template gives each shell.
    s.max_particles = 160;
    return s;
}

} // namespace

void FireworksShow::on_enable() {
    elapsed_ = 0.0f;
    burst_ = 0;
    // Emptied before refilling; a second activation would otherwise append the same children
    // again.
    renderers_.clear();
    for (auto* p : game_object().get_components_in_children<engine::render::ParticleRenderer>(true)) {
        // A pooled copy may still hold sparks from its last show.
        p->system.clear();
        p->system.emitting = false;
        renderers_.emplace_back(p);
    }
}

void FireworksShow::update() {
    elapsed_ += engine::Engine::current().time().delta_time();
    // A loop, because one long frame can pass several delays: at 0.6 seconds the shells at 0, 0.30
    // and 0.55 are all due. It stops at the first shell not yet due, so delays must be in
    // ascending order.
    while (burst_ < static_cast<int>(shells.size()) && burst_ < static_cast<int>(renderers_.size()) &&
           shells[static_cast<std::size_t>(burst_)].delay <= elapsed_) {
        if (engine::render::ParticleRenderer* shell = renderers_[static_cast<std::size_t>(burst_)].get()) {
            // The burst starts where the shell stands now (the effect may have been moved since).
            shell->system.position = shell->transform().position();
            shell->system.burst(shells[static_cast<std::size_t>(burst_)].sparks);
        }
        // Counted even when the renderer is gone, so a lost child doesn't hold up the shells after
        // it.
        ++burst_;
    }
}

engine::TemplatePtr RegisterFireworksTemplate() {
    return engine::Templates::add(kFireworksTemplate, [](engine::GameObject& root) {
        root.add_component<EffectObject>();
        auto* show = root.add_component<FireworksShow>();
        // Each shell gets its own seed (101, 138, 175 and so on), so the bursts don't share one
        // random pattern.
        std::uint32_t seed = 101;
        for (const ShellLook& look : kShells) {
            engine::GameObject* child = engine::GameObject::create("Shell", &root);
            child->transform().set_local_position(look.offset);
            auto* renderer = child->add_component<engine::render::ParticleRenderer>(ShellSettings(look), seed);
            renderer->system.emitting = false;
            seed += 37;
            show->shells.push_back({look.delay, 120});
        }
    });
}

} // namespace Common::BaseLogic::Game::VisualSystem
