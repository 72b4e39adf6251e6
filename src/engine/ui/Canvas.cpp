/*
 * Turns the object tree under a canvas into flat lists of nodes, watched components, clips, draw
 * entries and hit entries, and then into quads. update_layout() is the entry point: changes()
 * compares the recorded state with the live objects, and then nothing happens, patch() lays out
 * the changed subtrees again, or rebuild() starts over. walk() fills the lists parent first, so a
 * subtree is one unbroken run in each list, and rewalk() depends on that to replace it in place.
 * raycast() answers from the hit entries of the last layout.
 */
#include "engine/ui/Canvas.h"

#include "engine/object/GameObject.h"
#include "engine/render/sprites/SpriteAtlas.h"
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
    // Zero, negative and NaN factors fail this test and leave the old factor in place, since
    // update_layout() divides by the scale.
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
            // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
            // 0.5 with match 0.5 give exp2(0) = 1, where a plain average would give 1.25. Match 0
            // follows the width, 1 the height.
            s = std::exp2(glm::mix(std::log2(rx), std::log2(ry), match_));
            break;
        // The smaller ratio keeps the whole reference area visible: a 1600x900 screen over 800x600
        // has ratios 2 and 1.5, so the scale is 1.5 and the canvas about 1067x600. Shrink takes 2
        // there, giving 800x450.
        case MatchMode::Expand: s = std::min(rx, ry); break;
        case MatchMode::Shrink: s = std::max(rx, ry); break;
        }
    }
    // An infinite scale factor or an overflowing ratio ends up as 1 here, so the division in
    // update_layout() gets a finite, positive divisor.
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
    // raycast() returns null while this is false, and the next update_layout() rebuilds whole.
    built_ = false;
}

// [SECTION] layout pass

Canvas::Change Canvas::changes(glm::vec2 size, float scale) {
    if (!built_ || built_epoch_ != structure_epoch() || built_revision_ != revision() || size != size_ ||
        scale != scale_ || pixel_ratio_ != built_pixel_ratio_) {
        return Change::Whole;
    }
    dirty_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const NodeState& n = nodes_[i];
        const GameObject* go = n.object.get();
        if (!go && n.dying) continue; // it went as it was told to, and is out of the drawing already
        if (!go || go->active_in_hierarchy() != n.active || go->destroy_requested() != n.dying) return Change::Whole;
        // A moved element needs its own subtree laid out again, so its index is enough; the
        // differences tested above can change the list lengths and need a whole rebuild.
        if (go->transform().version() != n.version) dirty_.push_back(static_cast<std::uint32_t>(i));
    }
    for (const WatchState& w : watch_) {
        const UiBehaviour* c = w.component.get();
        if (!c || c->destroy_requested()) return Change::Whole;
        // The node may already be listed for a moved transform; patch() skips such repeats.
        if (c->revision() != w.revision) dirty_.push_back(w.node);
    }
    if (dirty_.empty()) return Change::None;
    // patch() needs ascending order, and sorting puts the root, which is node 0, in front.
    std::sort(dirty_.begin(), dirty_.end());
    // The root lays out the whole canvas.
    return dirty_.front() == 0 ? Change::Whole : Change::Elements;
}

bool Canvas::update_layout(glm::vec2 screen_size, UiSystem* system) {
    const float scale = scale_for(screen_size);
    const glm::vec2 size = screen_size / scale;
    pixel_ratio_ = system ? system->pixel_ratio() : 1.0f;
    const Change change = changes(size, scale);
    if (change == Change::None) return false;
    // patch() may fail halfway, with some subtrees already replaced; rebuild() clears the lists,
    // so no repair is needed.
    if (change == Change::Elements && patch(system)) {
        ++patches_;
        return true;
    }
    scale_ = scale;
    size_ = size;
    built_pixel_ratio_ = pixel_ratio_;
    rebuild(system);
    return true;
}

void Canvas::populate(render::QuadBatch& into, std::size_t first, std::size_t last, UiSystem* system,
                      std::uint32_t quad_base) {
    render::SpriteAtlas* atlas = &system->atlas();
    // Text is set, and fills are cut, in the drawable's own pixels (more than the window's on a
    // high-density screen).
    UiPainter painter(into, size_.y, scale_ * system->pixel_ratio(), atlas,
                      system->fonts().loaded() ? &system->fonts() : nullptr);
    int current_clip = -1;
    for (std::size_t i = first; i < last; ++i) {
        DrawItem& item = draw_[i];
        // One clip at most is pushed here at a time, since walk() has already intersected nested
        // masks. Runs of items with the same clip share one push.
        if (item.clip != current_clip) {
            if (current_clip >= 0) into.pop_clip();
            if (item.clip >= 0) {
                const Rect& c = clips_[static_cast<std::size_t>(item.clip)];
                // Canvas y grows upwards but the batch takes the top edge measured downwards: in a
                // canvas 600 high, a clip from y 100 to 250 starts at 600 - 250 = 350 and is 150
                // high.
                into.push_clip({c.min.x, size_.y - c.max.y, c.width(), c.height()});
            }
            current_clip = item.clip;
        }
        const auto before = static_cast<std::uint32_t>(into.quad_count());
        painter.begin_element(item.placement, item.alpha);
        item.graphic->populate(painter, item.rect);
        // Counted from quad_base, so items filled into patch_batch_ carry the positions their
        // quads will have in batch_.
        item.first_quad = quad_base + before;
        item.quad_count = static_cast<std::uint32_t>(into.quad_count()) - before;
    }
    if (current_clip >= 0) into.pop_clip();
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
    // Without a system the layout and hit entries are still made, but no quads are.
    if (!system) return;
    batch_.set_white(&system->atlas().texture(), system->atlas().white_uv());
    populate(batch_, 0, draw_.size(), system, 0);
}

bool Canvas::patch(UiSystem* system) {
    std::uint32_t covered = 0;
    for (std::uint32_t node : dirty_) {
        // dirty_ is sorted and a parent's index precedes those of its descendants. With dirty
        // nodes 3, 5 and 9, and node 3 ending at 7, node 5 is skipped and node 9 is walked.
        if (node < covered) continue; // inside a subtree laid out already
        if (!rewalk(node, system)) return false;
        covered = nodes_[node].end;
    }
    return true;
}

bool Canvas::rewalk(std::uint32_t index, UiSystem* system) {
    const NodeState n = nodes_[index]; // a copy: the lists grow while it is walked
    GameObject* go = n.object.get();
    if (!go) return false;
    // The subtree's entries in each list, up to where the next element's begin.
    const bool last = n.end >= nodes_.size();
    // Measured before walk() appends, as the last subtree is bounded by the present list sizes. If
    // this node starts at draw entry 10 and the next element after the subtree at 13, the subtree
    // owns entries 10, 11 and 12.
    const std::size_t node_count = n.end - index;
    const std::size_t watch_count = (last ? watch_.size() : nodes_[n.end].first_watch) - n.first_watch;
    const std::size_t draw_count = (last ? draw_.size() : nodes_[n.end].first_draw) - n.first_draw;
    const std::size_t hit_count = (last ? hits_.size() : nodes_[n.end].first_hit) - n.first_hit;
    const std::size_t clip_count = (last ? clips_.size() : nodes_[n.end].first_clip) - n.first_clip;
    const std::size_t n0 = nodes_.size(), w0 = watch_.size(), d0 = draw_.size(), h0 = hits_.size(), c0 = clips_.size();
    auto drop_new = [&] {
        nodes_.resize(n0);
        watch_.resize(w0);
        draw_.resize(d0);
        hits_.resize(h0);
        clips_.resize(c0);
    };

    // Walked again at the end of the lists, then moved over its old entries when it fits.
    walk(go->transform(), n.parent_placement, n.parent_drawn, n.parent_rect, n.group, n.clip, false);
    // A subtree with a different number of entries would shift the indices of what follows it, so
    // the patch is given up and the caller rebuilds.
    if (nodes_.size() - n0 != node_count || watch_.size() - w0 != watch_count || draw_.size() - d0 != draw_count ||
        hits_.size() - h0 != hit_count || clips_.size() - c0 != clip_count) {
        drop_new();
        return false;
    }
    // Indices of the new entries point past the old lists; shift them onto the old places.
    auto clip_of = [&](int clip) {
        // Smaller values, including -1, come from outside the subtree and stay. With c0 = 6 and
        // first_clip = 2, new clip 7 becomes 3.
        return clip >= static_cast<int>(c0) ? clip - static_cast<int>(c0) + static_cast<int>(n.first_clip) : clip;
    };
    const auto shift = [](std::uint32_t v, std::size_t from, std::uint32_t to) {
        return static_cast<std::uint32_t>(v - from + to);
    };

    // The quads of the new draw entries, written over the old ones when they fit there.
    if (system && draw_count > 0) {
        for (std::size_t i = d0; i < draw_.size(); ++i) draw_[i].clip = clip_of(draw_[i].clip);
        // populate() reads the clips through the items' indices: the new clips go in first.
        std::vector<Rect> old_clips(clips_.begin() + n.first_clip, clips_.begin() + n.first_clip + clip_count);
        std::copy(clips_.begin() + c0, clips_.end(), clips_.begin() + n.first_clip);
        const std::uint32_t first_quad = draw_[n.first_draw].first_quad;
        // The quads of neighbouring draw entries are adjacent in batch_, so the sum of the counts
        // is the length of the run to replace.
        std::uint32_t old_quads = 0;
        for (std::size_t i = 0; i < draw_count; ++i) old_quads += draw_[n.first_draw + i].quad_count;
        patch_batch_.begin(size_);
        patch_batch_.set_white(&system->atlas().texture(), system->atlas().white_uv());
        populate(patch_batch_, d0, draw_.size(), system, first_quad);
        if (!batch_.replace(first_quad, old_quads, patch_batch_)) {
            std::copy(old_clips.begin(), old_clips.end(), clips_.begin() + n.first_clip);
            drop_new();
            return false;
        }
    } else {
        // Clips are copied even with nothing to draw, because nodes and hit entries refer to them
        // too.
        std::copy(clips_.begin() + c0, clips_.end(), clips_.begin() + n.first_clip);
        for (std::size_t i = d0; i < draw_.size(); ++i) draw_[i].clip = clip_of(draw_[i].clip);
    }
    for (std::size_t i = n0; i < nodes_.size(); ++i) {
        NodeState& m = nodes_[i];
        m.clip = clip_of(m.clip);
        m.end = shift(m.end, n0, index);
        m.first_watch = shift(m.first_watch, w0, n.first_watch);
        m.first_draw = shift(m.first_draw, d0, n.first_draw);
        m.first_hit = shift(m.first_hit, h0, n.first_hit);
        m.first_clip = shift(m.first_clip, c0, n.first_clip);
    }
    for (std::size_t i = w0; i < watch_.size(); ++i) watch_[i].node = shift(watch_[i].node, n0, index);
    for (std::size_t i = h0; i < hits_.size(); ++i) hits_[i].clip = clip_of(hits_[i].clip);
    std::move(nodes_.begin() + static_cast<std::ptrdiff_t>(n0), nodes_.end(), nodes_.begin() + index);
    std::move(watch_.begin() + static_cast<std::ptrdiff_t>(w0), watch_.end(), watch_.begin() + n.first_watch);
    std::move(draw_.begin() + static_cast<std::ptrdiff_t>(d0), draw_.end(), draw_.begin() + n.first_draw);
    std::move(hits_.begin() + static_cast<std::ptrdiff_t>(h0), hits_.end(), hits_.begin() + n.first_hit);
    drop_new();
    return true;
}

// placement is the layout position, used for hits; drawn also carries the visual scale, used for
// drawing and masks, so an element shrunk that way keeps its hit rect. group and clip are copies:
// what an element changes in them reaches its children but not its siblings.
void Canvas::walk(Transform& t, const Affine2& parent_placement, const Affine2& parent_drawn, const Rect& parent_rect,
                  Group group, int clip, bool root) {
    GameObject& go = t.game_object();
    const auto node_index = static_cast<std::uint32_t>(nodes_.size());
    auto record = [&](bool active, bool dying) {
        NodeState n;
        n.object = Ref<GameObject>(&go);
        n.version = t.version();
        n.active = active;
        n.dying = dying;
        // These inherited values let rewalk() start at this node without visiting its ancestors.
        n.parent_placement = parent_placement;
        n.parent_drawn = parent_drawn;
        n.parent_rect = parent_rect;
        n.group = group;
        n.clip = clip;
        n.end = node_index + 1;
        n.first_watch = static_cast<std::uint32_t>(watch_.size());
        n.first_draw = static_cast<std::uint32_t>(draw_.size());
        n.first_hit = static_cast<std::uint32_t>(hits_.size());
        n.first_clip = static_cast<std::uint32_t>(clips_.size());
        nodes_.push_back(std::move(n));
    };
    if (!go.active_in_hierarchy() || go.destroy_requested()) {
        // Watched so that activating it is seen; nothing under it is drawn.
        record(go.active_in_hierarchy(), go.destroy_requested());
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
            // A parent 800 wide with anchors at 0.25 and 0.75 and a size delta of 20 gives 400 +
            // 20 = 420; with equal anchors the delta alone is the size.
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
    // Must come before the component loop, which changes group and clip: rewalk() would otherwise
    // apply this element's own group twice, turning alpha 0.5 into 0.25. It follows the layout
    // writes above, so the stored version already includes any change they made.
    record(true, false);

    // Groups, masks and selectables of this element first: they apply to its own graphics too.
    const std::size_t first_graphic = scratch_.size();
    for (const auto& c : go.components()) {
        if (c->destroy_requested() || c->family() != Component::Family::Ui) continue;
        auto* ub = static_cast<UiBehaviour*>(c.get());
        if (!ub->is_active_and_enabled()) continue;
        watch_.push_back({Ref<UiBehaviour>(ub), ub->revision(), node_index});
        switch (ub->kind()) {
        case UiBehaviour::Kind::Group: {
            const auto* g = static_cast<const CanvasGroup*>(ub);
            // Dropping the inherited state first leaves this group's own settings in force.
            // Otherwise alphas multiply (0.5 inside 0.5 gives 0.25) and a false flag holds until a
            // deeper group ignores its parents.
            if (g->ignore_parent_groups()) group = Group{};
            group.alpha *= g->alpha();
            group.interactable = group.interactable && g->interactable();
            group.blocks = group.blocks && g->blocks_raycasts();
            break;
        }
        case UiBehaviour::Kind::Mask: {
            Rect r = drawn.bounds(rect);
            // Intersecting with the inherited clip lets one index stand for the whole chain of
            // masks.
            if (clip >= 0) r = r.intersected(clips_[static_cast<std::size_t>(clip)]);
            clips_.push_back(r);
            clip = static_cast<int>(clips_.size() - 1);
            break;
        }
        case UiBehaviour::Kind::Selectable: static_cast<Selectable*>(ub)->set_group_interactable(group.interactable); break;
        // Held back so that a mask or group later in the component list still applies.
        case UiBehaviour::Kind::Graphic: scratch_.push_back(static_cast<Graphic*>(ub)); break;
        case UiBehaviour::Kind::Other: break;
        }
    }
    for (std::size_t i = first_graphic; i < scratch_.size(); ++i) {
        Graphic* g = scratch_[i];
        draw_.push_back({g, drawn, rect, group.alpha, clip, 0, 0});
        if (g->raycast_target() && group.blocks) hits_.push_back({Ref<Graphic>(g), placement.inverse(), rect, clip});
    }
    scratch_.resize(first_graphic);
    // Children come after the element's own graphics, so they draw over it and raycast() meets
    // them first.
    for (Transform* child : t.children()) {
        walk(*child, placement, drawn, rect, group, clip, false);
    }
    // Looked up by index, as the recursion may have reallocated nodes_.
    nodes_[node_index].end = static_cast<std::uint32_t>(nodes_.size());
}

Graphic* Canvas::raycast(glm::vec2 screen) const {
    if (!built_ || scale_ <= 0.0f || !is_active_and_enabled()) return nullptr;
    const glm::vec2 p = screen / scale_;
    // Backwards, because later entries are drawn on top.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Checked again because an element can be switched off or destroyed between two layouts.
        if (!g || !g->is_active_and_enabled() || !g->raycast_target()) continue;
        if (it->clip >= 0 && !clips_[static_cast<std::size_t>(it->clip)].contains(p)) continue;
        if (g->hit(it->inverse.apply(p), it->rect)) return g;
    }
    return nullptr;
}

} // namespace engine::ui
