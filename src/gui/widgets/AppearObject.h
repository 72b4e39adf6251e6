#pragma once
// AppearObject: slides a UI element between a shown and a hidden anchored position, with an
// optional fade of its canvas group. Slides and fades run on real time, so they play while the
// game's time is stopped (pause menus, end-of-level screens), with a linear ease.
//
// Input: a hide stops the canvas group taking input at once; an appearance gives it back when
// its slide ends (and already when its fade ends, when it fades), unless a later Appear or Hide
// has been started meanwhile. Without a canvas group the opacity and input parts are skipped.
//
// An appearance started while a hiding is still sliding runs alongside it: the later one to
// finish decides the final position.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class RectTransform;
}

namespace Common::BaseLogic::UI {

class AppearObject : public engine::Component {
public:
    static constexpr float kDefaultMoveDuration = 0.5f;
    // The fade lasts this share of the slide.
    static constexpr float kFadeShare = 0.8f;

    // [SECTION] set in the scene
    float _moveDuration = kDefaultMoveDuration; // seconds of a slide
    glm::vec2 _showLocalPosition{0.0f};
    glm::vec2 _hideLocalPosition{0.0f};
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup; // empty: taken from this object when first needed
    std::string _appearSound;                          // a sound clip; empty: none
    std::function<void(bool)> _onComplete;             // true: an appearance ended, false: a hiding

    void Init(float duration, std::function<void(bool)> onComplete) {
        _moveDuration = duration;
        _onComplete = std::move(onComplete);
    }
    void Init(std::function<void(bool)> onComplete) { _onComplete = std::move(onComplete); }

    void Appear() { Appear(true, false); }
    // setSiblingIndex: also move the element over its siblings.
    void Appear(bool changeAlpha, bool setSiblingIndex);
    void Hide(bool changeAlpha);
    // A hide without time (done at the next animation step) and without _onComplete.
    void HideForce(bool changeAlpha);

    // The canvas group's opacity; 1 without a group.
    [[nodiscard]] float Alpha() const { return _canvasGroup ? _canvasGroup->alpha() : 1.0f; }
    void SetAlpha(float alpha) {
        if (_canvasGroup) _canvasGroup->set_alpha(alpha);
    }

protected:
    void awake() override;

private:
    void TakeParts();
    void HideWith(float duration, bool changeAlpha, bool notify);
    void Slide(glm::vec2 to, float duration, std::function<void()> done);
    void Fade(float to, float duration, std::function<void()> done);
    void SetInput(bool on);

    engine::ui::RectTransform* _rectTransform = nullptr; // on this object: lives as long as the component
    std::uint64_t _generation = 0; // bumped by every Appear and Hide
};

} // namespace Common::BaseLogic::UI
