/*
 * Turns the values ProgressViewer computes into the look of one segment. Only the on flag is
 * stored here; the fill and the point's visibility are read back from their UI elements.
 */
#include "game/screens/PartLevelProgress.h"

#include "engine/object/GameObject.h"

#include <algorithm>

namespace Common::BaseLogic::Game {

namespace {
// Below this the fill is hidden: a sliced bar narrower than its round ends would show as a dot.
constexpr float kEmpty = 1e-3f;
} // namespace

void PartLevelProgress::SetSprite(bool isOn) {
    // Stored before the image check, so IsOn() answers correctly even for a segment without a back
    // image.
    _isOn = isOn;
    auto* back = _backImage.get();
    if (!back) return;
    const Look& look = isOn ? _isOnSprite : _isOffSprite;
    back->set_sprite(look.sprite);
    back->set_color(look.color);
}

void PartLevelProgress::SetValue(float value) {
    auto* slider = _partSlider.get();
    if (!slider) return;
    const float v = std::clamp(value, 0.0f, 1.0f);
    slider->set_value_without_notify(v);
    // The slider keeps even a tiny value such as 0.0005, so Value() can be above 0 while the fill
    // is hidden.
    if (auto* fill = _fillObject.get()) fill->set_active(v > kEmpty);
}

void PartLevelProgress::DisablePoint(bool isDisable) {
    if (auto* point = _pointTransform.get()) point->set_active(!isDisable);
}

float PartLevelProgress::Value() const {
    auto* slider = _partSlider.get();
    return slider ? slider->value() : 0.0f;
}

bool PartLevelProgress::PointShown() const {
    auto* point = _pointTransform.get();
    return point && point->active_self();
}

} // namespace Common::BaseLogic::Game
