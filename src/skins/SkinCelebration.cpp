/*
 * Builds a glow and a ring of particle images under one root and animates them from a single
 * clock. Build derives each particle's path, spin and delay from its index, with nothing random,
 * so each burst looks the same. on_enable resets the clock and update advances it; both end in
 * Apply, which works out the whole look from the elapsed time. SkinRaysSpin is independent and
 * adds to its current angle instead.
 */
#include "skins/SkinCelebration.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFactory.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Common::BaseLogic::Skins {

namespace {

using engine::ui::Palette;

// Ease out: fast start, soft landing.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

} // namespace

SkinCelebration* SkinCelebration::Build(engine::GameObject* parent, glm::vec2 size) {
    engine::GameObject* root = engine::ui::create_ui_object("Celebration", parent);
    engine::ui::rect_of(root)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* celebration = root->add_component<SkinCelebration>();
    auto* glow = engine::ui::WidgetFactory::image(root, "Glow", "glow", {1.0f, 0.88f, 0.35f, 0.0f}, size * 1.1f);
    glow->set_raycast_target(false);
    celebration->_glow = glow;
    // Stars and sparkles round a circle, every other one a little farther and later.
    const std::array<glm::vec4, 4> colours{Palette::kYellow, glm::vec4(1.0f), Palette::kOrange, glm::vec4(1.0f, 0.55f, 0.8f, 1.0f)};
    const int count = 14;
    for (int i = 0; i < count; ++i) {
        const bool star = i % 2 == 0;
        // Each particle is shifted by 0, 0.3 or 0.6 of a step so that the ring looks uneven: i = 1
        // sits at 1.3 / 14 of a turn, about 33 degrees instead of 26.
        const float angle = glm::two_pi<float>() * (static_cast<float>(i) + 0.3f * static_cast<float>(i % 3)) / count;
        Particle p;
        p.direction = {std::cos(angle), std::sin(angle)};
        // Measured on the shorter side, so the burst stays round in an oblong area: in 600 by 400
        // the stars fly 208 units.
        p.distance = std::min(size.x, size.y) * (star ? 0.52f : 0.40f);
        p.size = star ? 62.0f : 46.0f;
        // Degrees turned over the whole flight, 90 to 165; every third particle turns the other
        // way.
        p.spin = (i % 3 == 0 ? -1.0f : 1.0f) * (90.0f + 25.0f * static_cast<float>(i % 4));
        p.delay = star ? 0.0f : 0.12f;
        auto* image = engine::ui::WidgetFactory::image(root, star ? "Star" : "Sparkle", star ? "star" : "icon_sparkle",
                                                       colours[static_cast<std::size_t>(i) % colours.size()], {p.size, p.size});
        image->set_raycast_target(false);
        p.image = image;
        celebration->_particles.push_back(p);
    }
    root->set_active(false);
    return celebration;
}

void SkinCelebration::on_enable() {
    _elapsed = 0.0f;
    // Applied at once, so the end state of the last run does not linger until the next update.
    Apply();
}

void SkinCelebration::update() {
    _elapsed += engine::Engine::current().time().unscaled_delta_time();
    Apply();
}

void SkinCelebration::Apply() {
    if (auto* glow = _glow.get()) {
        const float in = std::clamp(_elapsed / 0.25f, 0.0f, 1.0f);
        // After a quarter second of fading in, the alpha swings between 0.40 and 0.70 for as long
        // as the object is on.
        glow->set_alpha(in * (0.55f + 0.15f * std::sin(_elapsed * 4.0f)));
        const float s = 0.9f + 0.08f * std::sin(_elapsed * 2.5f);
        glow->transform().set_local_scale({s, s, 1.0f});
    }
    for (const Particle& p : _particles) {
        auto* image = p.image.get();
        if (!image) continue;
        // Each flight counts from its own delay: a sparkle, 0.12 s late, is halfway at 0.77 s and
        // done at 1.42 s.
        const float t = std::clamp((_elapsed - p.delay) / kBurstSeconds, 0.0f, 1.0f);
        const bool flying = _elapsed >= p.delay && t < 1.0f;
        image->game_object().set_active(flying);
        if (!flying) continue;
        auto* rect = engine::ui::rect_of(&image->game_object());
        // Halfway through its time a particle has covered 87.5 % of its distance.
        rect->set_anchored_position(p.direction * p.distance * EaseOut(t));
        // Grows during the first fifth of the flight, to 0.93, then shrinks to 0.65 at the end.
        const float pop = std::min(1.0f, t * 5.0f) * (1.0f - 0.35f * t);
        image->transform().set_local_scale({pop, pop, 1.0f});
        image->transform().set_local_euler_angles({0.0f, 0.0f, p.spin * t});
        image->set_alpha(1.0f - t * t);
    }
}

void SkinRaysSpin::update() {
    const float dt = engine::Engine::current().time().unscaled_delta_time();
    // Scaled by the frame's time, so the speed does not depend on the frame rate: 18 degrees per
    // second make a turn in 20 s.
    transform().set_local_euler_angles({0.0f, 0.0f, transform().local_euler_angles().z + degreesPerSecond * dt});
}

} // namespace Common::BaseLogic::Skins
