#pragma once
// WashAutoPlayer: a hand that washes by itself, for the automatic player, the demos and the soak
// runs. It works the spray input exactly as a finger does (pointer moves and button presses in
// the engine's input): for a grid of aims over the allowed range it knows which texels of the
// current step's surfaces the jet meets there, steers towards the nearest aim that still has
// dirt, and holds the button down while the input is free; dirt no aim reaches is crosshatched
// over the whole range.
//
// Feed() is called in the input phase of every frame, before the game reads the input. The player
// holds the bay's parts and the input controller through Refs: once their scene is gone it only
// lifts the finger. The finger
// starts every press at `grip` (window pixels from the bottom left), so it never wanders onto the
// interface; aims are relative drags, so a new press goes on where the last one stopped.

#include "game/input/InputController.h"
#include "game/wash/WashBay.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Input;
namespace paint {
class PaintSurface;
}
} // namespace engine

namespace Common::BaseLogic::Game {

class WashAutoPlayer {
public:
    WashAutoPlayer(const WashBay& bay, InputController& input, engine::Input& pointer, glm::vec2 grip);

    void Feed();
    // Lifts the finger (when it is down) and forgets the step.
    void Release();

    // The finger's travel, pixels, before it lifts and grips again at the start point.
    float reach = 140.0f;

private:
    struct Candidate {
        glm::vec2 aim;  // pitch, yaw
        engine::paint::PaintSurface* surface = nullptr;
        std::vector<std::uint32_t> texels;
        int spent = 0;  // frames the jet stayed on this aim
        int dirt = 0;   // dirty texels when last counted (never fewer than now)
    };

    void Prepare(const LevelSystem::LevelStep* step);
    [[nodiscard]] static int Dirt(const Candidate& c);
    void Retarget(float pitch, float yaw);
    [[nodiscard]] bool TurntableAt(const LevelSystem::LevelStep& step) const;

    WashBay bay_; // a copy: its parts are Refs
    engine::Ref<InputController> input_;
    engine::Input& pointerInput_;
    glm::vec2 grip_;
    glm::vec2 pointer_;
    bool down_ = false;
    const LevelSystem::LevelStep* step_ = nullptr;
    std::vector<Candidate> candidates_;
    int current_ = -1;
    int rounds_ = 0;
    std::vector<glm::vec2> waypoints_;  // the crosshatch: rows of yaw strokes, then columns of pitch strokes
    std::size_t sweepIndex_ = 0;
    bool sweeping_ = false;
    glm::vec2 target_{15.0f, 180.0f};
};

} // namespace Common::BaseLogic::Game
