/*
 * Plays a screen's appear and hide effects and ties them to its active state. Show() and Hide()
 * set the flag at once, while the visible change may take the length of a tween; a hiding screen
 * is switched off only when its tween completes. Both effects begin with StopEffects(), so one
 * never runs against the other. Callbacks that reach back to the screen hold a reference and check
 * it, because the screen may be destroyed before they run.
 */
#include "gui/GUIScreen.h"

#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Common::BaseLogic::UI {

namespace {
using engine::tween::Ease;
using engine::tween::tweens;

// The group is set as the tween's target so that StopEffects() can find and kill the fade by it.
// Callers attach their own completion step to the returned tween.
engine::tween::Tween FadeTo(engine::ui::CanvasGroup& group, float alpha) {
    engine::Ref<engine::ui::CanvasGroup> ref(&group);
    return tweens()
        .to([ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float a) {
                if (ref) ref->set_alpha(a);
            },
            alpha, GUIScreen::kEffectSeconds)
        .set_target(&group)
        .set_owner(group);
}
} // namespace

// Has to cover each object an effect may animate: the screen's transform, the panel's transform
// and the canvas group. An effect on a further object would need its own kill here.
void GUIScreen::StopEffects() {
    auto& t = tweens();
    t.kill_target(&transform());
    if (auto* panel = panelScreenTransform.get()) {
        t.kill_target(&panel->transform());
    }
    if (auto* group = canvasGroup.get()) {
        t.kill_target(group);
    }
}

// The flag and the effect take hold immediately, but OnShow comes a frame later, so code right
// after Show() cannot count on what OnShow sets up.
void GUIScreen::Show() {
    showed = true;
    RunAppearEffect();
    engine::Ref<GUIScreen> self(this);
    engine::Scheduler::current().start(this, [](engine::Ref<GUIScreen> me) -> engine::Routine {
        co_await engine::next_frame();
        if (me) {
            me->OnShow();
        }
    }(self));
}

// Takes the same steps as the manager's HideOne, but leaves the manager's popup stack and sorting
// untouched.
void GUIScreen::Hide() {
    showed = false;
    RunHideEffect();
    OnHide();
}

void GUIScreen::RunAppearEffect() {
    // A hide still running must never get to switch the screen off after this.
    StopEffects();
    game_object().set_active(true);
    auto* panelObject = panelScreenTransform.get();
    engine::Transform* panel = panelObject ? &panelObject->transform() : nullptr;
    // The Alpha hide effect switches the panel off, so without this the screen could come back
    // with its content missing.
    if (panelObject) {
        panelObject->set_active(true);
    }
    auto* group = canvasGroup.get();
    // Whatever a hide left half done is put back first; only the appear effect's own value then
    // starts from 0.
    transform().set_local_scale(glm::vec3(1.0f));
    if (panel) panel->set_local_scale(glm::vec3(1.0f));
    if (group) group->set_alpha(1.0f);
    engine::Ref<GUIScreen> self(this);
    // EndEffect is called only after an Alpha fade with a canvas group or a Scale effect with a
    // panel. With None, a missing group or a scaling of the whole screen it does not run.
    switch (appearEffect) {
    case EffectType::None:
        break;
    case EffectType::Alpha:
        if (group) {
            group->set_alpha(0.0f);
            FadeTo(*group, 1.0f).on_complete([self, group] {
                group->set_alpha(1.0f);
                if (self) self->EndEffect();
            });
        }
        break;
    case EffectType::Scale:
        if (panel) {
            panel->set_local_scale(glm::vec3(0.0f));
            engine::tween::scale(*panel, 1.0f, kEffectSeconds).on_complete([self, panel] {
                panel->set_local_scale(glm::vec3(1.0f));
                if (self) self->EndEffect();
            });
        } else {
            transform().set_local_scale(glm::vec3(0.0f));
            engine::tween::scale(transform(), 1.0f, kEffectSeconds).set_ease(Ease::OutExpo).on_complete([self] {
                if (self) self->transform().set_local_scale(glm::vec3(1.0f));
            });
        }
        break;
    }
}

void GUIScreen::RunHideEffect() {
    StopEffects();
    auto* panelObject = panelScreenTransform.get();
    engine::Transform* panel = panelObject ? &panelObject->transform() : nullptr;
    auto* group = canvasGroup.get();
    engine::Ref<GUIScreen> self(this);
    auto deactivate = [self] {
        if (self) self->game_object().set_active(false);
    };
    switch (fadeEffect) {
    case EffectType::None:
        game_object().set_active(false);
        break;
    case EffectType::Alpha:
        // With no group there is no tween whose completion could switch the screen off, so it is
        // done directly.
        if (!group) {
            game_object().set_active(false);
            break;
        }
        // The panel vanishes at once; the fade is then seen only on what the group covers outside
        // it.
        if (panelObject) panelObject->set_active(false);
        FadeTo(*group, 0.0f).on_complete(deactivate);
        break;
    case EffectType::Scale:
        if (panel) {
            engine::tween::scale(*panel, 0.0f, kEffectSeconds).on_complete(deactivate);
        } else {
            engine::tween::scale(transform(), 0.0f, kEffectSeconds).set_ease(Ease::OutExpo).on_complete(deactivate);
        }
        break;
    }
}

void GUIScreen::on_destroy() {
    if (_releaseHandle) {
        // The function is moved out and the member cleared before the call, so the release runs
        // once even if on_destroy is entered again. The explicit nullptr matters because a
        // moved-from std::function is not guaranteed to be empty.
        auto release = std::move(_releaseHandle);
        _releaseHandle = nullptr;
        release();
    }
}

} // namespace Common::BaseLogic::UI
