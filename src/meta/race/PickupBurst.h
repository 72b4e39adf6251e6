#pragma once
// PickupBurst: the sparkle of a collected pickup: each time its object becomes active it throws
// `_count` particles from its particle renderer at once (the renderer itself does not emit).

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SceneComponents.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

class PickupBurst : public engine::Component {
public:
    engine::Ref<engine::render::ParticleRenderer> _particles;
    int _count = 24;

protected:
    void on_enable() override {
        if (auto* p = _particles.get()) {
            p->system.emitting = false;
            p->system.position = transform().position();
            p->system.burst(_count);
        }
    }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
