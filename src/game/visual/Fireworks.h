#pragma once
// Fireworks: the win effect. A show of a few shells bursting one after another in bright
// colours around the effect's object, each a ParticleRenderer child; the show restarts whenever
// the object is activated (the pool hands the same copy out again). RegisterFireworksTemplate
// adds the template "Effects/Fireworks" (an EffectObject with the show) and returns it.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/render/SceneComponents.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Common::BaseLogic::Game::VisualSystem {

class FireworksShow : public engine::Component {
public:
    struct Shell {
        float delay = 0.0f; // seconds after the show starts
        int sparks = 90;
    };
    // One entry a ParticleRenderer child, in child order.
    std::vector<Shell> shells;

    [[nodiscard]] int BurstCount() const { return burst_; }

protected:
    void on_enable() override;
    void update() override;

private:
    std::vector<engine::Ref<engine::render::ParticleRenderer>> renderers_; // the shells, taken when enabled
    float elapsed_ = 0.0f;
    int burst_ = 0;
};

inline constexpr const char* kFireworksTemplate = "Effects/Fireworks";

engine::TemplatePtr RegisterFireworksTemplate();

} // namespace Common::BaseLogic::Game::VisualSystem
