#pragma once
// MaskControl: the dark mask of a tip and its hole. The screen under the tip darkens except for
// the hole, which sits over the element the player is to press; a button on the hole and a
// button over the rest of the screen report taps (the tip decides which of them close it).
//
// The mask is drawn without a shader: four dark pieces around the hole and a soft frame on its
// edge (a nine-sliced sprite that fades from the dark into the clear hole), all of them children
// of backRectTransform. Without a hole the whole screen is dark.
//
// Positions are the mask's own: canvas units from the bottom-left corner of the mask's parent,
// which covers the screen. SetMask(target, out position) works out where the target is on screen
// from its placement as it stands at the call (its and its parents' anchors, sizes, positions,
// rotations and scales, the way the canvas lays them out), so it holds for an element of a screen
// that was just hidden or was never shown, before the next layout pass.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <functional>

namespace engine::ui {
class Image;
}

namespace Common::BaseLogic::Game::Tutorial {

class MaskControl {
public:
    // [SECTION] set in the tip's layout
    engine::Ref<engine::GameObject> maskRectTransform; // the hole
    engine::Ref<engine::GameObject> backRectTransform; // the dark around it
    engine::Ref<engine::ui::Button> maskButton;               // on the hole
    engine::Ref<engine::ui::Button> endShowButton;            // over the rest of the screen
    // The dark pieces above, below, left and right of the hole, and the soft frame round it.
    std::array<engine::Ref<engine::GameObject>, 4> backPieces;
    engine::Ref<engine::GameObject> edgeRectTransform;
    float edgeWidth = 40.0f; // canvas units the frame's fade reaches out from the hole

    std::function<void()> OnMaskClickAction;
    std::function<void()> OnEndShowClickAction;

    [[nodiscard]] engine::ui::RectTransform* MaskRectTransform() const { return engine::ui::rect_of(maskRectTransform.get()); }

    // Hooks the two buttons to the actions above; once, when the layout is made.
    void Init();

    // The hole with its centre at `position` (x, y) and of `size`.
    void SetMask(const glm::vec3& position, const glm::vec2& size);
    // The hole over `target`; `position` receives the target's pivot, in the mask's units. False
    // (and no hole) when the target is not on a canvas.
    bool SetMask(const engine::Transform& target, glm::vec3& position);
    // No hole: dark all over.
    void ClearMask();

    [[nodiscard]] bool HasHole() const { return _hasHole; }
    // The hole, in the mask's units (bottom-left corner, top-right corner); empty without one.
    [[nodiscard]] engine::ui::Rect HoleRect() const { return _hole; }

    // Where an element is on screen now, in pixels from the bottom-left corner (see the top of
    // this file); `canvas_scale` receives its canvas's pixels per canvas unit. False when the
    // element is under no canvas.
    struct ScreenPlace {
        engine::ui::Rect rect;    // bounding rect
        glm::vec2 pivot{0.0f};
        float canvas_scale = 1.0f;
    };
    [[nodiscard]] static bool PlaceOnScreen(const engine::Transform& element, ScreenPlace& place);

private:
    void Fit();

    engine::ui::Rect _hole{};
    bool _hasHole = false;
};

} // namespace Common::BaseLogic::Game::Tutorial
