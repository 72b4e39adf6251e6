#include "engine/ui/Canvas.h"

#include "engine/object/GameObject.h"
#include "engine/render/ui/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::uint64_t next_sequence = 1;

} // namespace

// [SECTION] settings

void Canvas::set_sort_order(int order) {
    if (order != sort_order_) {
        sort_order_ = order;
        set_dirty();
    }
}

void Canvas::set_scale_mode(ScaleMode mode) {
    if (mode != scale_mode_) {
        scale_mode_ = mode;
        set_dirty();
    }
}

void Canvas::set_reference_resolution(glm::vec2 size) {
    if (size != reference_resolution_) {
        reference_resolution_ = size;
        set_dirty();
    }
}

void Canvas::set_match_mode(MatchMode mode) {
    if (mode != match_mode_) {
        match_mode_ = mode;
        set_dirty();
    }
}

void Canvas::set_match(float match) {
    match = std::clamp(match, 0.0f, 1.0f);
    if (match != match_) {
        match_ = match;
        set_dirty();
    }
}

void Canvas::set_scale_factor(float factor) {
    if (factor > 0.0f && factor != scale_factor_) {
        scale_factor_ = factor;
        set_dirty();
    }
}

float Canvas::scale_for(glm::vec2 screen) const {
    float s = 1.0f;
    if (scale_mode_ == ScaleMode::ConstantPixelSize) {
        s = scale_factor_;
    } else if (reference_resolution_.x > 0.0f && reference_resolution_.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        const float rx = screen.x / reference_resolution_.x;
        const float ry = screen.y / reference_resolution_.y;
        switch (match_mode_) {
        case MatchMode::MatchWidthOrHeight:
            s = std::exp2(glm::mix(std::log2(rx), std::log2(ry), match_));
            break;
        case MatchMode::Expand: s = std::min(rx, ry); break;
        case MatchMode::Shrink: s = std::max(rx, ry); break;
        }
    }
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

bool Canvas::is_root() const {
    for (GameObject* p = game_object().parent(); p; p = p->parent()) {
        if (Canvas* c = p->get_component<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

const std::vector<Canvas*>& Canvas::all() { return registry(); }

Canvas::~Canvas() {
    // Normally gone from the list at on_disable already; this covers a canvas torn down without.
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::on_enable() {
    UiBehaviour::on_enable();
    sequence_ = next_sequence++;
    registry().push_back(this);
    built_ = false;
}

void Canvas::on_disable() {
    UiBehaviour::on_disable();
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    hits_.clear();
    draw_.clear();
    nodes_.clear();
    watch_.clear();
    built_ = false;
}

// [SECTION] layout pass

bool Canvas::needs_rebuild(glm::vec2 size, float scale) const {
    if (!built_ || built_epoch_ != structure_epoch() || built_revision_ != revision() || size != size_ ||
        scale != scale_ || pixel_ratio_ != built_pixel_ratio_) {
        return true;
    }
    for (const NodeState& n : nodes_) {
        const GameObject* go = n.object.get();
        if (!go && n.dying) continue; // it went as it was told to, and is out of the drawing already
        if (!go || go->transform().version() != n.version || go->active_in_hierarchy() != n.active ||
            go->destroy_requested() != n.dying) {
            return true;
        }
    }
    for (const WatchState& w : watch_) {
        const UiBehaviour* c = w.component.get();
        if (!c || c->revision() != w.revision || c->destroy_requested()) return true;
    }
    return false;
}

bool Canvas::update_layout(glm::vec2 screen_size, UiSystem* system) {
    const float scale = scale_for(screen_size);
    const glm::vec2 size = screen_size / scale;
    pixel_ratio_ = system ? system->pixel_ratio() : 1.0f;
    if (!needs_rebuild(size, scale)) return false;
    scale_ = scale;
    size_ = size;
    built_pixel_ratio_ = pixel_ratio_;
    rebuild(system);
    return true;
}

void Canvas::rebuild(UiSystem* system) {
    // Settle the structure first: the epoch a rebuild answers to is the one before it starts, so a
    // change made while walking (a rect transform made by a setter) still triggers the next one.
    built_epoch_ = structure_epoch();
    built_revision_ = revision();
    nodes_.clear();
    watch_.clear();
    draw_.clear();
    hits_.clear();
    clips_.clear();
    walk(transform(), Affine2{}, Affine2{}, Rect{{0, 0}, size_}, Group{}, -1, true);
    built_ = true;
    ++rebuilds_;

    batch_.begin(size_);
    render::SpriteAtlas* atlas = system ? &system->atlas() : nullptr;
    if (!atlas) return;
    batch_.set_white(&atlas->texture(), atlas->white_uv());
    // Text is set, and fills are cut, in the drawable's own pixels (more than the window's on a
    // high-density screen).
    UiPainter painter(batch_, size_.y, scale_ * system->pixel_ratio(), atlas,
                      system->fonts().loaded() ? &system->fonts() : nullptr);
    int current_clip = -1;
    for (const DrawItem& item : draw_) {
        if (item.clip != current_clip) {
            if (current_clip >= 0) batch_.pop_clip();
            if (item.clip >= 0) {
                const Rect& c = clips_[static_cast<std::size_t>(item.clip)];
                batch_.push_clip({c.min.x, size_.y - c.max.y, c.width(), c.height()});
            }
            current_clip = item.clip;
        }
        painter.begin_element(item.placement, item.alpha);
        item.graphic->populate(painter, item.rect);
    }
    if (current_clip >= 0) batch_.pop_clip();
}

void Canvas::walk(Transform& t, const Affine2& parent_placement, const Affine2& parent_drawn, const Rect& parent_rect,
                  Group group, int clip, bool root) {
    GameObject& go = t.game_object();
    if (!go.active_in_hierarchy() || go.destroy_requested()) {
        // Watched so that activating it is seen; nothing under it is drawn.
        nodes_.push_back({Ref<GameObject>(&go), t.version(), go.active_in_hierarchy(), go.destroy_requested()});
        return;
    }
    RectTransform* rt = rect_of(t);
    Rect rect;
    Affine2 placement;
    Affine2 drawn;
    if (root) {
        // The root covers the whole canvas whatever its own settings say.
        const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
        const glm::vec2 at = size_ * pivot;
        rect = {-at, size_ - at};
        placement = drawn = Affine2::translation(at);
        if (rt) {
            rt->set_anchors(glm::vec2(0.5f), glm::vec2(0.5f));
            rt->set_size_delta(size_);
            rt->set_anchored_position(glm::vec2(0.0f));
        }
        const glm::vec3 lp = t.local_position();
        if (lp.x != at.x || lp.y != at.y) t.set_local_position({at.x, at.y, lp.z});
    } else {
        const glm::vec3 s = t.local_scale();
        const glm::quat& q = t.local_rotation();
        const float degrees = (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) ? 0.0f : t.local_euler_angles().z;
        glm::vec2 pos;
        float visual = 1.0f;
        if (rt) {
            pos = rt->resolve_in_parent(parent_rect);
            const glm::vec2 size = parent_rect.size() * (rt->anchor_max() - rt->anchor_min()) + rt->size_delta();
            rect = {-size * rt->pivot(), size * (glm::vec2(1.0f) - rt->pivot())};
            visual = rt->visual_scale();
        } else {
            // A plain transform inside a canvas: the parent's rect, moved by its local position.
            pos = glm::vec2(t.local_position());
            rect = parent_rect;
        }
        placement = parent_placement * Affine2::make(pos, degrees, glm::vec2(s.x, s.y));
        drawn = visual == 1.0f ? parent_drawn * Affine2::make(pos, degrees, glm::vec2(s.x, s.y))
                               : parent_drawn * Affine2::make(pos, degrees, glm::vec2(s.x, s.y) * visual);
    }
    if (rt) rt->apply_layout(rect, placement, drawn, this, scale_);
    nodes_.push_back({Ref<GameObject>(&go), t.version(), true, false});

    // Groups, masks and selectables of this element first: they apply to its own graphics too.
    const std::size_t first_graphic = scratch_.size();
    for (const auto& c : go.components()) {
        if (c->destroy_requested() || c->family() != Component::Family::Ui) continue;
        auto* ub = static_cast<UiBehaviour*>(c.get());
        if (!ub->is_active_and_enabled()) continue;
        watch_.push_back({Ref<UiBehaviour>(ub), ub->revision()});
        switch (ub->kind()) {
        case UiBehaviour::Kind::Group: {
            const auto* g = static_cast<const CanvasGroup*>(ub);
            if (g->ignore_parent_groups()) group = Group{};
            group.alpha *= g->alpha();
            group.interactable = group.interactable && g->interactable();
            group.blocks = group.blocks && g->blocks_raycasts();
            break;
        }
        case UiBehaviour::Kind::Mask: {
            Rect r = drawn.bounds(rect);
            if (clip >= 0) r = r.intersected(clips_[static_cast<std::size_t>(clip)]);
            clips_.push_back(r);
            clip = static_cast<int>(clips_.size() - 1);
            break;
        }
        case UiBehaviour::Kind::Selectable: static_cast<Selectable*>(ub)->set_group_interactable(group.interactable); break;
        case UiBehaviour::Kind::Graphic: scratch_.push_back(static_cast<Graphic*>(ub)); break;
        case UiBehaviour::Kind::Other: break;
        }
    }
    for (std::size_t i = first_graphic; i < scratch_.size(); ++i) {
        Graphic* g = scratch_[i];
        draw_.push_back({g, drawn, rect, group.alpha, clip});
        if (g->raycast_target() && group.blocks) hits_.push_back({Ref<Graphic>(g), placement.inverse(), rect, clip});
    }
    scratch_.resize(first_graphic);
    for (Transform* child : t.children()) {
        walk(*child, placement, drawn, rect, group, clip, false);
    }
}

Graphic* Canvas::raycast(glm::vec2 screen) const {
    if (!built_ || scale_ <= 0.0f || !is_active_and_enabled()) return nullptr;
    const glm::vec2 p = screen / scale_;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!g || !g->is_active_and_enabled() || !g->raycast_target()) continue;
        if (it->clip >= 0 && !clips_[static_cast<std::size_t>(it->clip)].contains(p)) continue;
        if (g->hit(it->inverse.apply(p), it->rect)) return g;
    }
    return nullptr;
}

} // namespace engine::ui
