#pragma once
// RectTransform: the transform of a UI element: a rectangle placed inside its parent's rectangle.
//
// Anchors (anchor_min, anchor_max) are fractions of the parent's rect (0,0 its bottom-left corner,
// 1,1 its top-right). Where both anchors are equal the element keeps its size (size_delta is the
// size); where they differ on an axis the element stretches with the parent and size_delta is
// what it has beyond the anchored span (-40 leaves 20 units free at each side). The pivot
// (fractions of the element's own rect) is the point that anchored_position places, relative to
// the anchor point, and the point the element rotates and scales about. Units are canvas units,
// y up.
//
// The base transform's local rotation (about Z, counter-clockwise) and local scale (X, Y) apply to
// the element. Its local position is kept equal to the pivot's place in the parent's space by the
// layout pass; writing the local position directly (an animation of the base transform) moves
// anchored_position by the same amount, so both ways of moving an element agree.
//
// The computed rect, placement and canvas are valid after the canvas's layout pass of the frame
// (the UI's late phase) and until something changes; see Canvas.

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/UiGeometry.h"

#include <glm/glm.hpp>

#include <string>

namespace engine::ui {

class Canvas;

class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject& owner);
    ~RectTransform() override;

    // [SECTION] placement in the parent
    [[nodiscard]] glm::vec2 anchor_min() const { return anchor_min_; }
    [[nodiscard]] glm::vec2 anchor_max() const { return anchor_max_; }
    [[nodiscard]] glm::vec2 pivot() const { return pivot_; }
    [[nodiscard]] glm::vec2 anchored_position() const { return anchored_position_; }
    [[nodiscard]] glm::vec2 size_delta() const { return size_delta_; }
    void set_anchor_min(glm::vec2 a);
    void set_anchor_max(glm::vec2 a);
    void set_anchors(glm::vec2 min, glm::vec2 max);
    void set_pivot(glm::vec2 p);
    void set_anchored_position(glm::vec2 p);
    void set_size_delta(glm::vec2 s);

    // Offsets of the rect's corners from their anchors (bottom-left and top-right), the other way
    // to say the same placement; setting one keeps the other corner where it is.
    [[nodiscard]] glm::vec2 offset_min() const { return anchored_position_ - size_delta_ * pivot_; }
    [[nodiscard]] glm::vec2 offset_max() const { return anchored_position_ + size_delta_ * (glm::vec2(1.0f) - pivot_); }
    void set_offset_min(glm::vec2 offset);
    void set_offset_max(glm::vec2 offset);

    // Shortcuts: a fixed-size element at one anchor point; an element stretched over the parent
    // with the given margins (left, bottom, right, top).
    void place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    void stretch(glm::vec4 margins = glm::vec4(0.0f));

    // An extra scale about the pivot that only the drawing sees (press feedback of buttons);
    // it leaves the transform's local scale to animations.
    [[nodiscard]] float visual_scale() const { return visual_scale_; }
    void set_visual_scale(float s);

    // [SECTION] results of the layout pass
    // The rect in the element's own space (the pivot at the origin).
    [[nodiscard]] const Rect& rect() const { return rect_; }
    // Element space -> canvas space as laid out; pointer hits and these queries use it. The
    // visual scale (press feedback) is left out, so a button shrinking under a finger still
    // takes the release at its edge.
    [[nodiscard]] const Affine2& canvas_placement() const { return placement_; }
    // The same with the visual scales of this element and those above it: where it is drawn.
    [[nodiscard]] const Affine2& drawn_placement() const { return drawn_; }
    // Bounding rect in canvas units, and in screen pixels (origin bottom-left).
    [[nodiscard]] Rect canvas_rect() const { return placement_.bounds(rect_); }
    [[nodiscard]] Rect screen_rect() const;
    // The canvas that laid this element out last; null before its first layout.
    [[nodiscard]] Canvas* canvas() const;
    // A screen point (pixels, origin bottom-left) in the element's own space.
    [[nodiscard]] glm::vec2 screen_to_local(glm::vec2 screen) const;
    [[nodiscard]] bool contains_screen_point(glm::vec2 screen) const { return rect_.contains(screen_to_local(screen)); }
    // The element's pivot in screen pixels.
    [[nodiscard]] glm::vec2 screen_position() const;

    // Called by the canvas's layout pass.
    void apply_layout(const Rect& local_rect, const Affine2& placement, const Affine2& drawn, Canvas* canvas,
                      float canvas_scale);
    // The pivot's place in the parent's space for the parent rect given; adopts a direct write of
    // the base local position first (see the class comment).
    glm::vec2 resolve_in_parent(const Rect& parent_rect);

protected:
    void on_hierarchy_changed() override;

private:
    void changed();

    glm::vec2 anchor_min_{0.5f};
    glm::vec2 anchor_max_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchored_position_{0.0f};
    glm::vec2 size_delta_{100.0f};
    float visual_scale_ = 1.0f;

    Rect rect_{};
    Affine2 placement_{};
    Affine2 drawn_{};
    Ref<Canvas> canvas_;
    float canvas_scale_ = 1.0f;
    glm::vec2 synced_local_{0.0f};
    bool synced_ = false;
    bool adopt_absolute_ = false;
};

// Makes a UI object (one with a rect transform) under `parent`, in the active scene.
GameObject* create_ui_object(std::string name, GameObject* parent = nullptr);
// The rect transform of a UI object; null for an object made with a plain transform.
RectTransform* rect_of(GameObject* object);
inline RectTransform* rect_of(Transform& transform) {
    return transform.is_rect() ? static_cast<RectTransform*>(&transform) : nullptr;
}

} // namespace engine::ui
