#pragma once
// SkinCelebration: the fireworks of the skin shop after an unlock: a warm glow that pulses behind
// the preview and a burst of stars and sparkles flying out and fading. The burst starts again
// each time the object is switched on; it runs on real time, so it plays while the game's time
// stands still. Switch the object off to stop it.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class GameObject;
}

namespace Common::BaseLogic::Skins {

class SkinCelebration : public engine::Component {
public:
    static constexpr float kBurstSeconds = 1.3f;

    // Builds a celebration over `size` canvas units, centred in `parent`; it starts switched off.
    static SkinCelebration* Build(engine::GameObject* parent, glm::vec2 size);

    [[nodiscard]] float Elapsed() const { return _elapsed; }

protected:
    void on_enable() override;
    void update() override;

private:
    struct Particle {
        engine::Ref<engine::ui::Image> image;
        glm::vec2 direction{0.0f};
        float distance = 0.0f;
        float size = 0.0f;
        float spin = 0.0f;
        float delay = 0.0f;
    };
    void Apply();

    engine::Ref<engine::ui::Image> _glow;
    std::vector<Particle> _particles;
    float _elapsed = 0.0f;
};

// Turns its UI element about its centre in real time: the rays behind a skin that is ready.
class SkinRaysSpin : public engine::Component {
public:
    float degreesPerSecond = 18.0f;

protected:
    void update() override;
};

} // namespace Common::BaseLogic::Skins
