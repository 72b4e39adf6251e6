/*
 * Sends named events to the analytics service once its dependency check has succeeded. Init starts
 * the check, and its callback stores the application object in _firebaseApp, which Send uses as
 * its gate.
 */
#include "analytics/FirebaseAnalytics.h"

#include "core/DebugLogger.h"
#include "engine/runtime/Engine.h"

namespace Common::BaseLogic {

namespace {
const glm::vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
}

void FirebaseAnalytics::awake() { engine::dont_destroy_on_load(&game_object()); }

void FirebaseAnalytics::Init() {
    Utilities::DebugLogger::Log("Init FirebaseAnalytics", kGreen);
    // The answer may come after this component is gone, so the callback holds a Ref instead of a
    // bare this.
    engine::Ref<FirebaseAnalytics> self(this);
    engine::Engine::current().analytics().check_and_fix_dependencies([self](const std::string& status) {
        FirebaseAnalytics* me = self.get();
        if (!me) {
            return; // the sender went away before the service answered
        }
        Utilities::DebugLogger::Log("FirebaseAnalytics= " + status, kGreen);
        auto& service = engine::Engine::current().analytics();
        if (status != service.available_status()) {
            Utilities::DebugLogger::LogError("Could not resolve all Firebase dependencies: " + status);
            return;
        }
        me->_firebaseApp = service.default_app();
        service.log_event("INIT_FIREBASE");
        Utilities::DebugLogger::Log("FirebaseApp= " + *me->_firebaseApp, kGreen);
    });
}

void FirebaseAnalytics::Send(const std::string& name) {
    Utilities::DebugLogger::Log(name, kGreen);
    // Events sent before the check succeeds are logged and dropped; there is no queue that sends
    // them later.
    if (_firebaseApp) {
        engine::Engine::current().analytics().log_event(name);
    }
}

} // namespace Common::BaseLogic
