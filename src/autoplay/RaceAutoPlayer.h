#pragma once
// RaceAutoPlayer: the automatic player's hands in the race. Once the race has begun it puts a
// finger on the road, drags sideways to start the car, and then steers as a person would: it
// looks for the nearest coin ahead that it has not taken and moves its finger (at a finger's
// speed, a few pixels a frame) until the car is in line with it. It lifts the finger at the
// finish. It counts every coin it sees taken by its cost, the automatic player's own account of
// what the race pays (the wallet is never read for it).
//
//     RaceAutoPlayer racer(engine.input(), {540, 960});
//     racer.Feed(*game, [&](std::int64_t cost) { paid += cost; });   // once a frame in the race
//
// Works in window pixels from the bottom left, as the Input does. Main thread only.

#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Input;
}
namespace Common::BaseLogic::MetaRace {
class MetaRaceGame;
namespace LevelSystem {
class WorldObstacleMoney;
}
} // namespace Common::BaseLogic::MetaRace

namespace Common::BaseLogic::Tools {

class RaceAutoPlayer {
public:
    // Pixels a frame the finger travels at most, and frames the player waits before it drives.
    static constexpr float kFingerSpeed = 14.0f;
    static constexpr int kStartDelay = 20;

    RaceAutoPlayer(engine::Input& input, glm::vec2 screen);

    // One frame of the race of `game`; every coin seen taken this frame goes to `onCollected`
    // with its cost.
    void Feed(MetaRace::MetaRaceGame& game, const std::function<void(std::int64_t)>& onCollected);
    // Lifts the finger (an advertisement covers the game, or the race is left).
    void Release();

    [[nodiscard]] bool Driving() const { return _pressed; }
    [[nodiscard]] int CoinsOnTheRoad() const { return static_cast<int>(_coins.size()); }
    [[nodiscard]] int CoinsTaken() const { return _taken; }
    [[nodiscard]] std::int64_t Collected() const { return _collected; }

private:
    struct Coin {
        engine::Ref<MetaRace::LevelSystem::WorldObstacleMoney> pickup;
        bool taken = false;
    };
    void FindCoins(MetaRace::MetaRaceGame& game);
    void CountTaken(const std::function<void(std::int64_t)>& onCollected);
    // Where the car should be: in line with the next coin ahead, or where it is.
    [[nodiscard]] float TargetX(float carX, float carZ) const;
    void Hold(glm::vec2 at);

    engine::Input& _input;
    glm::vec2 _screen;
    std::vector<Coin> _coins;
    bool _coinsFound = false;
    bool _pressed = false;
    glm::vec2 _finger{0.0f};
    int _wait = kStartDelay;
    int _taken = 0;
    std::int64_t _collected = 0;
};

} // namespace Common::BaseLogic::Tools
