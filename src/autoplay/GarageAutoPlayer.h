#pragma once
// GarageAutoPlayer: the automatic player's part in the garage scene. It plays the garage through
// its screen as a person would, tapping what it sees: on a visit with a new stage (the garage
// opens on its models) it builds the stage with the first model it can have (free, or one it can
// pay for; a video model now and then); on the other visits it now and then opens a built stage
// and switches to another model it owns, or buys one it can pay for. It closes the garage's tip
// (a tap on the car, where the tip points) and leaves by the home button, which goes on to the
// car game when that is due, otherwise back to the wash game.
//
// It counts every price it paid (the price on the slot it tapped, once the model is bought), so
// the automatic player's wallet still adds up, and prints one line per visit through `print`.
// With `shoot` it takes pictures: garage_models.png (the first visit's new stage on offer),
// garage_tip.png (the tip pointing at the car), garage_car.png (the car stage, framed) and
// garage_stages.png (the stage list of a later visit).
// Main thread; Feed runs in the automatic player's input phase and returns whether the garage
// scene took the frame.

#include "core/utilities/Random.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class Button;
}

namespace Common::BaseLogic::Tools {

class GarageAutoPlayer {
public:
    using TapFunc = std::function<bool(engine::ui::Button*)>;
    using PrintFunc = std::function<void(const std::string&)>;
    // A picture of the next drawn frame by this name (once per name; nothing without a folder).
    using ShootFunc = std::function<void(const std::string&)>;

    GarageAutoPlayer(Utilities::Random& random, TapFunc tap, PrintFunc print, ShootFunc shoot = {});

    // One decision when the garage scene is up; false in any other scene.
    bool Feed();

    [[nodiscard]] std::int64_t Spent() const { return _spent; }
    [[nodiscard]] int Visits() const { return _visits; }
    [[nodiscard]] int ModelsBought() const { return _bought; }
    [[nodiscard]] int Switches() const { return _switches; }

private:
    enum class Plan { Build, Switch, Buy, Leave };

    void StartVisit();
    void EndVisit();
    bool HandleTip();
    bool HandleModels();
    bool HandleStages();
    bool Leave();
    void Note(const std::string& what);

    Utilities::Random& _random;
    TapFunc _tap;
    PrintFunc _print;
    ShootFunc _shoot;
    int _looks = 0;               // frames spent looking at the panel before the pictures
    int _lookedAt = -2;           // the panel looked at: -1 the stage list, else the stage opened
    int _tipLooks = 0;

    bool _inVisit = false;
    Plan _plan = Plan::Leave;
    int _planStage = -1;          // the built stage the plan opens
    bool _acted = false;          // the plan's tap was made
    int _tries = 0;
    // A purchase waiting for its outcome: the slot's stage, model and price.
    int _pendingStage = -1, _pendingModel = -1;
    std::int64_t _pendingCost = 0;
    int _pendingFrames = 0;
    std::string _visitNotes;
    int _waitFrames = 0;

    std::int64_t _spent = 0;
    int _visits = 0;
    int _bought = 0;
    int _switches = 0;
};

} // namespace Common::BaseLogic::Tools
