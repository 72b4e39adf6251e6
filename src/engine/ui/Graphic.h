#pragma once
// Graphic: base of the UI components that draw (Image, RawImage, Text). A graphic fills its
// element's rect; its colour multiplies what it draws; a selectable's colour transition sets a
// separate state tint on top, so the graphic's own colour stays what the game set. A graphic
// that is a raycast target catches pointers over its rect (while its canvas groups block
// raycasts), which is what buttons and the pointer-over-UI test listen to.
//
// Subclasses draw in populate() and call set_dirty() from every setter that changes the look.

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiGeometry.h"

#include <glm/glm.hpp>

namespace engine::ui {

class UiPainter;

class Graphic : public UiBehaviour {
public:
    Graphic() : UiBehaviour(Kind::Graphic) {}

    [[nodiscard]] const glm::vec4& color() const { return color_; }
    void set_color(const glm::vec4& color);
    // Only the opacity of the colour.
    void set_alpha(float alpha) { set_color({color_.r, color_.g, color_.b, alpha}); }

    [[nodiscard]] bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool on);

    // Multiplier from a selectable's colour transition (white when there is none).
    [[nodiscard]] const glm::vec4& state_tint() const { return state_tint_; }
    void set_state_tint(const glm::vec4& tint);

    // colour x state tint x the canvas groups' opacity.
    [[nodiscard]] glm::vec4 final_color(float group_alpha) const {
        const glm::vec4 c = color_ * state_tint_;
        return {c.r, c.g, c.b, c.a * group_alpha};
    }

    // Adds the graphic's quads for its element's rect (element space).
    virtual void populate(UiPainter& painter, const Rect& rect) = 0;
    // Whether a point of the element's space inside its rect counts as a hit; all of it by
    // default.
    [[nodiscard]] virtual bool hit(glm::vec2 local_point, const Rect& rect) const { return rect.contains(local_point); }

private:
    glm::vec4 color_{1.0f};
    glm::vec4 state_tint_{1.0f};
    bool raycast_target_ = true;
};

} // namespace engine::ui
