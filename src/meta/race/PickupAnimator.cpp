/*
 * Drives a coin's idle and collect motion from a stored rest pose. Each frame's place and scale
 * are worked out afresh from that pose and the clocks, so no error builds up; SetBool keeps the
 * flags that choose the motion.
 */
#include "meta/race/PickupAnimator.h"

#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::MetaRace::LevelSystem {

void PickupAnimator::awake() {
    if (engine::GameObject* target = _target.get()) {
        _restPosition = target->transform().local_position();
        _restScale = target->transform().local_scale();
    }
}

void PickupAnimator::SetBool(std::string_view name, bool value) {
    const auto it = _bools.find(name);
    const bool was = it != _bools.end() && it->second;
    _bools[std::string(name)] = value;
    // Only a change restarts the pop: setting true again halfway leaves the clock running.
    if (name == kDeath && value != was) _popClock = 0.0f;
}

bool PickupAnimator::GetBool(std::string_view name) const {
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

void PickupAnimator::update() {
    engine::GameObject* target = _target.get();
    if (!target) return;
    const float dt = engine::Engine::current().time().delta_time();
    _clock += dt;
    engine::Transform& t = target->transform();
    t.set_local_euler_angles({0.0f, std::fmod(_clock * _spinDegreesPerSecond, 360.0f), 0.0f});
    if (GetBool(kDeath)) {
        _popClock += dt;
        // A duration of zero or less gives k = 1 at once and avoids the division.
        const float k = _popSeconds > 0.0f ? std::clamp(_popClock / _popSeconds, 0.0f, 1.0f) : 1.0f;
        // At k = 0.5 the rise is already 0.75 while the scale is 0.5.
        const float rise = 1.0f - (1.0f - k) * (1.0f - k); // eases out
        t.set_local_position(_restPosition + glm::vec3(0.0f, _popHeight * rise, 0.0f));
        t.set_local_scale(_restScale * (1.0f - k));
        return;
    }
    const float bob = _bobHeight * std::sin(_clock * _bobPerSecond * 6.2831853f);
    t.set_local_position(_restPosition + glm::vec3(0.0f, bob, 0.0f));
    t.set_local_scale(_restScale);
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
