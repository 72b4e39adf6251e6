#pragma once
// WorldObstacleMoney: a money pickup lying on the road. The race car collects it by driving
// through its trigger: the car asks IsDead() and, when not, GetMoney(), which pays _cost once,
// switches the trigger off, pops the coin (the animator's death key), shows the death effects
// where the pickup was and hides its look; 3 s later the pickup and its effects are put away
// (deactivated). When its object wakes (also when it is made again) it is ready to be collected.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "meta/race/PickupAnimator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class WorldObstacleMoney : public engine::Component {
public:
    // Seconds from collection until the pickup and its effects are put away.
    static constexpr float kPutAwaySeconds = 3.0f;

    std::int64_t _cost = 10;
    engine::Ref<engine::Collider> _collider;
    std::vector<engine::Ref<engine::GameObject>> _deathEffects;
    std::vector<engine::Ref<engine::GameObject>> _disableObjects;
    engine::Ref<PickupAnimator> _animator;
    std::string _deathKey = "isDeath";
    bool _isDeath = false;

    [[nodiscard]] virtual bool IsDead() const { return _isDeath; }
    // Collects the pickup and returns its cost; 0 when it has been collected already (a second
    // contact pays nothing).
    std::int64_t GetMoney();

protected:
    void awake() override;

private:
    std::uint64_t _putAway = 0;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
