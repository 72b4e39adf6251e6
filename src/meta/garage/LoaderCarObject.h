#pragma once
// LoaderCarObject: a garage object that opens the car game when the player presses it: in the
// garage it sits on the car of the car stage, with a box trigger round the car. A press is a
// finger (or the mouse) that goes down and comes up on the object within kPressSeconds, neither
// time over the interface, and not moving further than kPressSlop pixels; it loads the car
// game through the game manager (OnPressAction when set, for tests and tools).
//
// The press is found through the scene's main camera (CameraView::main) and a ray cast against
// the object's colliders. Nothing happens while the object is hidden or the game is not in the
// Game state (the loading bar, a tutorial tip's mask or an open popup take the taps then).

#include "engine/object/Component.h"

#include <glm/glm.hpp>

#include <functional>

namespace Common::BaseLogic::MetaGarage {

class LoaderCarObject : public engine::Component {
public:
    static constexpr float kPressSeconds = 0.6f;
    static constexpr float kPressSlop = 24.0f;

    std::function<void()> OnPressAction;  // empty: GameManager::LoadMetaCarGame

    // Whether a ray through the screen point (pixels from the bottom-left) meets this object.
    [[nodiscard]] bool HitAt(const glm::vec2& screen) const;
    // What a press does.
    void Press();
    [[nodiscard]] int Presses() const { return _presses; }

protected:
    void update() override;

private:
    bool _down = false;
    glm::vec2 _downAt{0.0f};
    double _downTime = 0.0;
    int _presses = 0;
};

} // namespace Common::BaseLogic::MetaGarage
