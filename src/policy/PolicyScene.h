#pragma once
// BuildPolicyScene: the objects of the privacy-policy scene, for the scene's builder: a canvas
// holding the view with both window layouts (faded in from transparent), the policy text source
// and the manager, wired together. The manager decides at wake-up whether the scene passes
// straight on.
//
//     engine.scenes().register_scene("policy", [](const engine::Scene&) {
//         PolicyPopup::BuildPolicyScene({.orientation = PolicyPopup::PolicyViewOrientation::Portrait});
//     });
//
// Call it from a scene build (inside its world batch, so the manager wakes with every field
// set). Register the scene first, so the scene after it in build order is the one the game goes
// on to.

#include "policy/PolicyManager.h"
#include "policy/PolicyViewStyle.h"

#include <string>
#include <vector>

namespace PolicyPopup {

struct PolicySceneSetup {
    PolicyViewOrientation orientation = PolicyViewOrientation::Portrait;
    PolicyTypeStyleEnum typeStyle = PolicyTypeStyleEnum::Dark;
    bool skipPolicy = false;
    std::string urlLink;                    // empty: the policy config's page
    std::vector<PolicyViewStyle> styles{PolicyViewStyle::Dark(), PolicyViewStyle::Light()};
    std::string textResource = "Localization"; // the text resource holding the policy texts
    float transitionsDuration = 0.5f;        // seconds of the fade in
    int canvasSortOrder = 100;
};

// Builds the scene's objects in the active scene; returns the manager.
PolicyManager* BuildPolicyScene(const PolicySceneSetup& setup);

} // namespace PolicyPopup
