#pragma once
// FirebaseAnalytics: the game's event sender in front of the analytics service. Made at boot only
// when analytics is switched on; it checks the service before its first frame and then sends
// named level events ("StartLevel_12", "CompleteLevel_12", "Restart_12"), each also logged in
// green. When the service is not available the names are still logged but nothing is sent.

#include "core/Singleton.h"

#include <optional>
#include <string>

namespace Common::BaseLogic {

class FirebaseAnalytics : public Singleton<FirebaseAnalytics> {
public:
    static constexpr std::string_view kFullName = "Common.BaseLogic.FirebaseAnalytics";

    void Init();
    void InitGame() {}
    void SendLogLevelStart(int level) { Send("StartLevel_" + std::to_string(level)); }
    void SendLogLevelCompleted(int level) { Send("CompleteLevel_" + std::to_string(level)); }
    void SendLogRestartLevel(int level) { Send("Restart_" + std::to_string(level)); }

    // The service's application object, once the service is ready.
    [[nodiscard]] const std::optional<std::string>& firebaseApp() const { return _firebaseApp; }

protected:
    void awake() override;
    void start() override { Init(); }

private:
    void Send(const std::string& name);
    std::optional<std::string> _firebaseApp;
};

} // namespace Common::BaseLogic
