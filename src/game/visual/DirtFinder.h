#pragma once
// DirtFinder: helps the eye find the dirt left on the side being washed. When the side has made
// no progress for kStallSeconds while the player could wash it, or has come past kNearlyDone of its
// share, the dirty patches of its surfaces that are not finished yet glow softly, pulsing once
// every kPulseSeconds; the glow fades out as soon as the side is done or washing stops (the hose
// slides out, the game pauses). Presentation only: it reads the wash controller's progress and
// lights the vehicle view's dirt; the rules and the thresholds are the wash controller's.
//
// The wash bay puts it on its root (WashBay::Build). Its clock is the game's: a paused game
// neither counts a stall nor pulses.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::paint {
class PaintSurface;
}

namespace Common::BaseLogic::Game {

class VehicleView;
class WashController;

class DirtFinder : public engine::Component {
public:
    static constexpr float kStallSeconds = 4.0f;   // of washing without progress
    static constexpr float kNearlyDone = 0.8f;     // of the side's share
    static constexpr float kPulseSeconds = 1.2f;   // one pulse, bright and back
    static constexpr float kFadeSeconds = 0.3f;    // in and out
    static constexpr float kProgressStep = 0.002f; // less than this is no progress

    // The glow at the top of a pulse (added light on the dirt).
    glm::vec3 glowColor{0.8f, 0.7f, 0.35f};

    void Configure(WashController* wash, VehicleView* view);

    // [SECTION] state, for tests and tools
    // The finder wants the dirt found now (a stall, or nearly done).
    [[nodiscard]] bool Finding() const { return _finding; }
    // How strongly the dirt glows now, 0 to 1 (the pulse times the fade).
    [[nodiscard]] float Glow() const { return _glow; }
    // Seconds of washing since the side last made progress.
    [[nodiscard]] float StalledSeconds() const { return _stalled; }
    // The surfaces whose dirt glows (the side's unfinished ones); empty while nothing glows.
    [[nodiscard]] const std::vector<const engine::paint::PaintSurface*>& LitSurfaces() const { return _lit; }

protected:
    void update() override;

private:
    void Apply();

    engine::Ref<WashController> _wash;
    engine::Ref<VehicleView> _view;
    const void* _step = nullptr; // the side the counting is about
    float _lastProgress = 0.0f;
    float _stalled = 0.0f;
    float _fade = 0.0f;
    float _phase = 0.0f;
    bool _finding = false;
    float _glow = 0.0f;
    std::vector<const engine::paint::PaintSurface*> _lit;
};

} // namespace Common::BaseLogic::Game
