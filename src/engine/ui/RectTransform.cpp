#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

RectTransform::RectTransform(GameObject& owner) : Transform(owner, RectKind{}) {}

// A destroyed element is seen by its canvas through the dead reference it keeps to the object.
RectTransform::~RectTransform() = default;

void RectTransform::changed() { mark_dirty(); }

void RectTransform::set_anchor_min(glm::vec2 a) {
    if (a != anchor_min_) {
        anchor_min_ = a;
        changed();
    }
}

void RectTransform::set_anchor_max(glm::vec2 a) {
    if (a != anchor_max_) {
        anchor_max_ = a;
        changed();
    }
}

void RectTransform::set_anchors(glm::vec2 min, glm::vec2 max) {
    if (min != anchor_min_ || max != anchor_max_) {
        anchor_min_ = min;
        anchor_max_ = max;
        changed();
    }
}

void RectTransform::set_pivot(glm::vec2 p) {
    if (p != pivot_) {
        pivot_ = p;
        changed();
    }
}

void RectTransform::set_anchored_position(glm::vec2 p) {
    if (p != anchored_position_) {
        anchored_position_ = p;
        changed();
    }
}

void RectTransform::set_size_delta(glm::vec2 s) {
    if (s != size_delta_) {
        size_delta_ = s;
        changed();
    }
}

void RectTransform::set_offset_min(glm::vec2 offset) {
    const glm::vec2 keep_max = offset_max();
    size_delta_ = keep_max - offset;
    anchored_position_ = offset + size_delta_ * pivot_;
    changed();
}

void RectTransform::set_offset_max(glm::vec2 offset) {
    const glm::vec2 keep_min = offset_min();
    size_delta_ = offset - keep_min;
    anchored_position_ = keep_min + size_delta_ * pivot_;
    changed();
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    anchor_min_ = anchor_max_ = anchor;
    pivot_ = pivot;
    anchored_position_ = position;
    size_delta_ = size;
    changed();
}

void RectTransform::stretch(glm::vec4 margins) {
    anchor_min_ = glm::vec2(0.0f);
    anchor_max_ = glm::vec2(1.0f);
    // Margins are (left, bottom, right, top); the rect is the parent's less the margins.
    const glm::vec2 omin(margins.x, margins.y);
    const glm::vec2 omax(-margins.z, -margins.w);
    size_delta_ = omax - omin;
    anchored_position_ = omin + size_delta_ * pivot_;
    changed();
}

void RectTransform::set_visual_scale(float s) {
    if (s != visual_scale_) {
        visual_scale_ = s;
        changed();
    }
}

Rect RectTransform::screen_rect() const {
    const Rect r = canvas_rect();
    return {r.min * canvas_scale_, r.max * canvas_scale_};
}

Canvas* RectTransform::canvas() const { return canvas_.get(); }

glm::vec2 RectTransform::screen_to_local(glm::vec2 screen) const {
    const float s = canvas_scale_ > 0.0f ? canvas_scale_ : 1.0f;
    return placement_.inverse().apply(screen / s);
}

glm::vec2 RectTransform::screen_position() const { return placement_.origin * canvas_scale_; }

void RectTransform::apply_layout(const Rect& local_rect, const Affine2& placement, const Affine2& drawn, Canvas* canvas,
                                 float canvas_scale) {
    rect_ = local_rect;
    placement_ = placement;
    drawn_ = drawn;
    if (canvas_.get() != canvas) {
        canvas_ = Ref<Canvas>(canvas);
    }
    canvas_scale_ = canvas_scale;
}

glm::vec2 RectTransform::resolve_in_parent(const Rect& parent_rect) {
    const glm::vec3 lp = local_position();
    const glm::vec2 amin = parent_rect.point_at(anchor_min_);
    const glm::vec2 amax = parent_rect.point_at(anchor_max_);
    const glm::vec2 anchor_point = amin + (amax - amin) * pivot_;
    if (adopt_absolute_) {
        // Reparented keeping its place on screen: the local position the transform worked out
        // is where the element stays.
        anchored_position_ = glm::vec2(lp.x, lp.y) - anchor_point;
        adopt_absolute_ = false;
    } else if (synced_ && (lp.x != synced_local_.x || lp.y != synced_local_.y)) {
        // Someone moved the base transform: take it as a move of the anchored position.
        anchored_position_ += glm::vec2(lp.x, lp.y) - synced_local_;
    }
    const glm::vec2 pivot_pos = anchor_point + anchored_position_;
    if (lp.x != pivot_pos.x || lp.y != pivot_pos.y) {
        set_local_position({pivot_pos.x, pivot_pos.y, lp.z});
    }
    synced_local_ = pivot_pos;
    synced_ = true;
    return pivot_pos;
}

void RectTransform::on_hierarchy_changed() {
    // A new parent gives a new frame of reference. When the transform changed the local position
    // on the way (a reparent that keeps the world placement), the element stays where it was on
    // screen; otherwise it keeps its anchored placement in the new parent.
    const glm::vec3 lp = local_position();
    if (synced_ && (lp.x != synced_local_.x || lp.y != synced_local_.y)) {
        adopt_absolute_ = true;
    }
    synced_ = false;
    UiBehaviour::mark_structure_changed();
}

GameObject* create_ui_object(std::string name, GameObject* parent) {
    return GameObject::create_with<RectTransform>(std::move(name), parent);
}

RectTransform* rect_of(GameObject* object) { return object ? rect_of(object->transform()) : nullptr; }

} // namespace engine::ui
