#pragma once
// PolicyManager: the controller of the first scene. Until the player has accepted the privacy
// policy the scene shows the policy window; accepting stores the choice and goes on to the next
// scene (the one whose build index follows this scene's). On every later start the check at
// wake-up passes straight on, and the window is never filled.
//
// The acceptance is kept in the engine's stored settings under PREFS_KEY; only the value 1
// counts as accepted (0, 2 or a missing key do not). With skipPolicy set the scene passes on
// without asking and stores nothing. The back key is left alone on purpose: the window can only
// be left by accepting.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "localization/ZephTextSource.h"
#include "policy/PolicyView.h"
#include "policy/PolicyViewStyle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PolicyPopup {

class PolicyManager : public engine::Component {
public:
    static constexpr std::string_view PREFS_KEY = "PrivacyPolicyAccepted";

    // [SECTION] set in the scene
    engine::Ref<ZephTools::ZephTextSource> textSource;
    engine::Ref<PolicyView> view;
    PolicyViewOrientation viewOrientation = PolicyViewOrientation::Portrait;
    std::string urlLink; // the policy page (from the policy config)
    PolicyTypeStyleEnum typeStyle = PolicyTypeStyleEnum::Dark;
    bool showOnIos = false; // kept with the scene's data; a desktop build never reads it
    bool skipPolicy = false;
    std::vector<PolicyViewStyle> styles;

    // Read once from the stored settings, then from the cache.
    [[nodiscard]] bool IsPolicyAccepted();
    // Stores 1 or 0 (and writes the settings) and updates the cache.
    void SetIsPolicyAccepted(bool accepted);

    // Loads the next scene when the policy is accepted or skipped; true when it asked for it.
    bool TryLoadNextScene();
    // The OK button: stores the acceptance and passes on.
    void AcceptPolicy();

    // The first style of the wanted kind, else the first style; none for an empty list.
    [[nodiscard]] std::optional<PolicyViewStyle> ChooseStyle() const;

protected:
    void awake() override;
    void start() override;

private:
    std::optional<bool> m_isPolicyAccepted;
    bool _leaving = false; // the next scene is on its way: the window stays unfilled
};

} // namespace PolicyPopup
