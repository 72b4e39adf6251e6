#pragma once
// MetaController: the gate between the wash game and its three side games (the garage, the car
// and the race). It keeps no state of its own: it reads the three level counters and the garage
// and car progress from the data manager and compares them with the thresholds of its
// MetaGameConfig. The wash game raises the counters when a level is won (in the order garage, car,
// race) and asks which scene follows; the side games reset the counters when they are played.
//
// The config must be set (Init or the field) before any query; without one every query answers
// false and every counter call does nothing, with one error line.

#include "engine/object/Component.h"
#include "meta/MetaGameConfig.h"

#include <memory>

namespace Common::BaseLogic::Meta {

class MetaController : public engine::Component {
public:
    std::shared_ptr<const MetaGameConfig> _metaGameConfig;

    void Init(std::shared_ptr<const MetaGameConfig> metaGameConfig) { _metaGameConfig = std::move(metaGameConfig); }

    // The menu's garage button: enough garage stages are built.
    [[nodiscard]] bool AccessMetaGarageGame() const;
    // The car and race games are open: enough garage stages are built.
    [[nodiscard]] bool AccessMetaCarGame() const;
    // The garage counter stops: every garage stage is built.
    [[nodiscard]] bool MaxMetaGarageGame() const;
    // The car counter stops: every car category is unlocked.
    [[nodiscard]] bool MaxMetaCarGame() const;
    // The garage is due: its counter is full, or no stage exists yet.
    [[nodiscard]] bool CheckMetaGarageGame() const;
    // The car game is due.
    [[nodiscard]] bool CheckMetaCarGame() const;
    // The race is due.
    [[nodiscard]] bool CheckMetaRaceGame() const;
    // The car game is open and no category has been unlocked yet (it follows the garage then).
    [[nodiscard]] bool CheckFirstMetaCarGame() const;

    // Counter raises after a won level (the main game calls all three, in this order).
    void LevelUpToStageMetaGarage();
    void LevelUpToUnlockCarCategory();
    void LevelUpToStartRace();

private:
    [[nodiscard]] const MetaGameConfig* Config() const;
};

} // namespace Common::BaseLogic::Meta
