/*
 * Moves a UI element in or out with two independent tweens, one for position and one for opacity.
 * Appear and HideWith both fetch the parts, bump the generation counter and then start the tweens.
 * Completion callbacks compare their saved generation with the current one before giving input
 * back, so an overtaken appearance cannot re-enable a hidden element.
 */
#include "gui/widgets/AppearObject.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Common::BaseLogic::UI {

using engine::tween::Ease;
using engine::tween::tweens;

void AppearObject::awake() { _rectTransform = engine::ui::rect_of(&game_object()); }

// Called at the start of both Appear and HideWith, so they also work when awake() has not run yet.
// A canvas group already set in the scene is kept.
void AppearObject::TakeParts() {
    if (!_rectTransform) {
        _rectTransform = engine::ui::rect_of(&game_object());
    }
    if (!_canvasGroup) {
        _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(game_object().get_component<engine::ui::CanvasGroup>());
    }
}

void AppearObject::SetInput(bool on) {
    if (auto* group = _canvasGroup.get()) {
        group->set_interactable(on);
        group->set_blocks_raycasts(on);
    }
}

void AppearObject::Slide(glm::vec2 to, float duration, std::function<void()> done) {
    engine::ui::RectTransform* rect = _rectTransform;
    // Returning here drops `done` as well, so without a rect there is no sound and no _onComplete
    // call.
    if (!rect) {
        return; // not a UI object: nothing to slide
    }
    // The lambdas use the bare rect pointer unchecked, so the tween must not outlast the object
    // that carries it; set_life is given that object.
    tweens()
        .to([rect] { return rect->anchored_position(); }, [rect](glm::vec2 p) { rect->set_anchored_position(p); },
            to, duration)
        .set_ease(Ease::Linear)
        .set_real_time()
        .set_target(rect)
        .set_life(game_object())
        .on_complete(std::move(done));
}

void AppearObject::Fade(float to, float duration, std::function<void()> done) {
    engine::Ref<engine::ui::CanvasGroup> group = _canvasGroup;
    if (!group) {
        return;
    }
    auto tween = tweens()
                     .to([group] { return group ? group->alpha() : 0.0f; },
                         [group](float a) {
                             if (group) group->set_alpha(a);
                         },
                         to, duration)
                     .set_ease(Ease::Linear)
                     .set_real_time()
                     .set_target(group.get())
                     .set_owner(*group);
    if (done) {
        tween.on_complete(std::move(done));
    }
}

void AppearObject::Appear(bool changeAlpha, bool setSiblingIndex) {
    TakeParts();
    // If this call gets 1 and a Hide then raises the counter to 2, the callbacks below see 1
    // against 2 and leave input off.
    const std::uint64_t mine = ++_generation;
    engine::Ref<AppearObject> self(this);
    // Input comes back once this appearance has played, unless a later Appear or Hide took over.
    auto giveInput = [self, mine] {
        if (self && self->_generation == mine) self->SetInput(true);
    };
    Slide(_showLocalPosition, _moveDuration, [self, giveInput] {
        if (!self) return;
        giveInput();
        if (!self->_appearSound.empty()) {
            GameSound::PlaySound(self->_appearSound);
        }
        if (self->_onComplete) {
            self->_onComplete(true);
        }
    });
    if (changeAlpha) {
        // With the default 0.5 s slide the fade takes 0.8 * 0.5 = 0.4 s, so input returns 0.1 s
        // before the slide ends.
        Fade(1.0f, kFadeShare * _moveDuration, giveInput);
    }
    if (setSiblingIndex) {
        transform().set_as_last_sibling();
    }
}

void AppearObject::Hide(bool changeAlpha) { HideWith(_moveDuration, changeAlpha, true); }

void AppearObject::HideForce(bool changeAlpha) { HideWith(0.0f, changeAlpha, false); }

void AppearObject::HideWith(float duration, bool changeAlpha, bool notify) {
    TakeParts();
    // The new number is not saved, since a hide has no input to give back; the bump just outdates
    // earlier appearances.
    ++_generation;
    SetInput(false);
    engine::Ref<AppearObject> self(this);
    Slide(_hideLocalPosition, duration, [self, notify] {
        if (self && notify && self->_onComplete) {
            self->_onComplete(false);
        }
    });
    if (changeAlpha) {
        Fade(0.0f, kFadeShare * duration, {});
    }
}

} // namespace Common::BaseLogic::UI
