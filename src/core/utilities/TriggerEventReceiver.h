#pragma once
// TriggerEventReceiver: passes the trigger contacts of its own object to code: whoever sets a
// callback hears about the other collider entering, staying in and leaving the object's volume.

#include "engine/object/Component.h"
#include "engine/physics/TriggerListener.h"

#include <functional>

namespace Utilities {

class TriggerEventReceiver : public engine::Component, public engine::TriggerListener {
public:
    std::function<void(engine::Collider&)> OnTriggerEnterAction;
    std::function<void(engine::Collider&)> OnTriggerStayAction;
    std::function<void(engine::Collider&)> OnTriggerExitAction;

    void on_trigger_enter(engine::Collider& other) override {
        if (OnTriggerEnterAction) OnTriggerEnterAction(other);
    }
    void on_trigger_stay(engine::Collider& other) override {
        if (OnTriggerStayAction) OnTriggerStayAction(other);
    }
    void on_trigger_exit(engine::Collider& other) override {
        if (OnTriggerExitAction) OnTriggerExitAction(other);
    }
};

} // namespace Utilities
