#pragma once
// PartLevelProgress: one segment of the game screen's level progress bar: the fill of one wash
// step (a slider from 0 to 1), the separator point at its start, and its back image, which shows
// the "on" look once the player has reached the segment and the "off" look before.
//
// Each operation does nothing where its element is absent, so a segment may lack any part (the
// end segment of the stock bar has no fill).

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <glm/vec4.hpp>

#include <string>

namespace Common::BaseLogic::Game {

class PartLevelProgress : public engine::Component {
public:
    // A look of the back image: a sprite of the UI atlas and its tint.
    struct Look {
        std::string sprite;
        glm::vec4 color{1.0f};
    };

    // [SECTION] set in the segment's layout
    engine::Ref<engine::ui::Slider> _partSlider;    // the fill
    engine::Ref<engine::GameObject> _fillObject;     // what draws the fill; hidden while it is empty
    engine::Ref<engine::GameObject> _pointTransform; // the separator point
    engine::Ref<engine::ui::Image> _backImage;
    Look _isOnSprite;
    Look _isOffSprite;

    // The on look (the segment is reached) or the off look.
    void SetSprite(bool isOn);
    // The fill, 0 to 1 (clamped). An empty fill is not drawn at all, not even as the round end.
    void SetValue(float value);
    // Hides (true) or shows the separator point.
    void DisablePoint(bool isDisable);

    [[nodiscard]] bool IsOn() const { return _isOn; }
    [[nodiscard]] float Value() const;
    [[nodiscard]] bool PointShown() const;

private:
    bool _isOn = false;
};

} // namespace Common::BaseLogic::Game
