#pragma once
// TriggerEventReceiver (race): passes the trigger contacts of its own object to code. Unlike the
// general relay of the same name it keeps a list of handlers for each kind of contact, so the
// finish line, the scenery and the race car can each attach their own: a handler hears the other
// collider when a contact begins, in every physics step while it lasts, and when it ends.
// Handlers are called in the order they were attached; one may attach or detach handlers (also
// itself) while it runs.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/util/Event.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

class TriggerEventReceiver : public engine::Component, public engine::TriggerListener {
public:
    // The relay's own collider (the templates set it; the contacts come from any collider of
    // the object).
    engine::Ref<engine::Collider> _collider;
    engine::Event<engine::Collider&> OnTriggerEnterAction;
    engine::Event<engine::Collider&> OnTriggerStayAction;
    engine::Event<engine::Collider&> OnTriggerExitAction;

    void on_trigger_enter(engine::Collider& other) override { OnTriggerEnterAction.emit(other); }
    void on_trigger_stay(engine::Collider& other) override { OnTriggerStayAction.emit(other); }
    void on_trigger_exit(engine::Collider& other) override { OnTriggerExitAction.emit(other); }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
