/*
 * Answers a component's questions from its game object and passes state changes to that object's
 * world. The object pointer starts null, so a constructor cannot rely on these calls.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return game_object_->transform(); }

void Component::set_enabled(bool enabled) {
    // Repeating the current value never reaches the world.
    if (enabled_ == enabled) {
        return;
    }
    game_object_->world_->set_enabled(*this, enabled);
}

bool Component::is_active_and_enabled() const { return enabled_ && game_object_->active_in_hierarchy(); }

const std::string& Component::name() const { return game_object_->name(); }

void Component::destroy_self() { game_object_->world_->destroy(this); }

} // namespace engine
