/*
 * Pays for a pickup once and turns it from waiting to collected. _isDeath guards the payment, and
 * awake() sets the flag, collider and animator back.
 */
#include "meta/race/WorldObstacleMoney.h"

#include "engine/async/Scheduler.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

void WorldObstacleMoney::awake() {
    _isDeath = false;
    if (engine::Collider* collider = _collider.get()) collider->set_enabled(true);
    if (PickupAnimator* animator = _animator.get()) animator->SetBool(_deathKey, false);
}

std::int64_t WorldObstacleMoney::GetMoney() {
    if (_isDeath) return 0;
    _isDeath = true;
    if (engine::Collider* collider = _collider.get()) collider->set_enabled(false);
    if (PickupAnimator* animator = _animator.get()) animator->SetBool(_deathKey, true);
    for (const auto& effect : _deathEffects) {
        if (engine::GameObject* e = effect.get()) {
            // Detached before the parts below are switched off, so an effect parented to one of
            // them still shows.
            e->transform().set_parent(nullptr, true);
            e->set_active(true);
        }
    }
    for (const auto& part : _disableObjects) {
        if (engine::GameObject* p = part.get()) p->set_active(false);
    }
    std::vector<engine::Ref<engine::GameObject>> effects = _deathEffects;
    // The delayed call holds references and tests each one when it runs, so an object destroyed in
    // the meantime is skipped.
    engine::Ref<engine::GameObject> self(&game_object());
    _putAway = engine::Scheduler::current().delayed_call(this, kPutAwaySeconds, [self, effects] {
        if (engine::GameObject* s = self.get()) s->set_active(false);
        for (const auto& effect : effects) {
            if (engine::GameObject* e = effect.get()) e->set_active(false);
        }
    });
    return _cost;
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
