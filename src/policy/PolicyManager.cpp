/*
 * Passes the first scene on or fills its policy window. The attempt in awake leaves its outcome in
 * _leaving, which start reads before it touches the view; the view's accept callback later leads
 * back to the same loading step.
 */
#include "policy/PolicyManager.h"

#include "engine/runtime/Engine.h"
#include "engine/services/Log.h"

namespace PolicyPopup {

bool PolicyManager::IsPolicyAccepted() {
    // An empty optional means not read yet, so a stored refusal is cached as well.
    if (!m_isPolicyAccepted) {
        m_isPolicyAccepted = engine::Engine::current().settings().get_int(PREFS_KEY, 0) == 1;
    }
    return *m_isPolicyAccepted;
}

void PolicyManager::SetIsPolicyAccepted(bool accepted) {
    auto& settings = engine::Engine::current().settings();
    settings.set_int(PREFS_KEY, accepted ? 1 : 0);
    (void)settings.save(); // a failed write is logged there; the choice still holds for this run
    m_isPolicyAccepted = accepted;
}

bool PolicyManager::TryLoadNextScene() {
    // With skipPolicy set, the stored answer is not even read.
    if (!skipPolicy && !IsPolicyAccepted()) return false;
    auto& scenes = engine::Engine::current().scenes();
    _leaving = scenes.load_scene(scenes.active_scene().build_index + 1);
    return _leaving;
}

void PolicyManager::AcceptPolicy() {
    // Must come first: TryLoadNextScene asks the cache updated here and would otherwise return
    // false.
    SetIsPolicyAccepted(true);
    TryLoadNextScene();
}

std::optional<PolicyViewStyle> PolicyManager::ChooseStyle() const {
    for (const PolicyViewStyle& s : styles) {
        if (s.typeStyle == typeStyle) return s;
    }
    if (styles.empty()) return std::nullopt;
    return styles.front();
}

void PolicyManager::awake() { TryLoadNextScene(); }

void PolicyManager::start() {
    if (_leaving) return;
    auto* v = view.get();
    auto* texts = textSource.get();
    if (!v || !texts) {
        engine::Log::error("PolicyManager: set view and textSource in the policy scene, or the player can never "
                           "accept the policy");
        return;
    }
    v->Init(viewOrientation, ChooseStyle(), urlLink, *texts);
    v->OnUserAcceptsPolicy = [this] { AcceptPolicy(); };
}

} // namespace PolicyPopup
