#pragma once
// Canvas: the root of a piece of UI drawn over the screen (a screen-space overlay): the screens of
// a scene, the popups, the top bar, the toast. Put it on a root object made with
// create_ui_object(); the UI elements are that object's descendants.
//
// Scaling: the canvas measures in units of a reference resolution. With ScaleWithScreenSize (the
// default) the scale from canvas units to screen pixels follows the window: matching the width
// (match 0), the height (match 1) or a blend of the two in log space (as a phone canvas scaler
// does); Expand and Shrink take the smaller or larger of the two ratios. With ConstantPixelSize
// the scale is scale_factor. The root's rect always covers the whole window.
//
// Order: canvases draw by sort_order, lower first (ties in the order they were enabled); inside a
// canvas, parents draw before children and siblings in sibling order, so later siblings are on
// top. Pointer hits take the topmost graphic in the same order. A Canvas on an object inside
// another canvas is only a plain element of the outer one.
//
// Each frame the UiSystem runs one layout pass over every canvas (after LateUpdate): a canvas
// whose elements did not change keeps last frame's layout and quads and costs one walk over its
// change counters. When only elements moved or their graphics changed (a progress bar filling,
// a counter ticking), the canvas lays out those elements again and writes their quads over the
// old ones in place, as long as they still take as many quads with the same textures; any other
// change (an element shown, hidden, added or removed, a new window size) rebuilds the layout and
// the quads of that canvas only.
// Layout results (rects, the hit list, the batch) stay valid until the next pass.

#include "engine/render/sprites/QuadBatch.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiGeometry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace engine::ui {

class Graphic;
class UiSystem;

class Canvas : public UiBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ~Canvas() override;
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

    // [SECTION] settings
    [[nodiscard]] int sort_order() const { return sort_order_; }
    void set_sort_order(int order);
    [[nodiscard]] ScaleMode scale_mode() const { return scale_mode_; }
    void set_scale_mode(ScaleMode mode);
    [[nodiscard]] glm::vec2 reference_resolution() const { return reference_resolution_; }
    void set_reference_resolution(glm::vec2 size);
    [[nodiscard]] MatchMode match_mode() const { return match_mode_; }
    void set_match_mode(MatchMode mode);
    // 0 matches the width, 1 the height (MatchWidthOrHeight only).
    [[nodiscard]] float match() const { return match_; }
    void set_match(float match);
    // Screen pixels per canvas unit for ConstantPixelSize.
    [[nodiscard]] float scale_factor() const { return scale_factor_; }
    void set_scale_factor(float factor);

    // The scale for a window of this size, in screen pixels per canvas unit.
    [[nodiscard]] float scale_for(glm::vec2 screen_size) const;

    // [SECTION] results of the last layout pass
    [[nodiscard]] float scale() const { return scale_; }
    // The canvas's size in canvas units (the window's size / scale).
    [[nodiscard]] glm::vec2 size() const { return size_; }
    [[nodiscard]] const render::QuadBatch& batch() const { return batch_; }
    // False for a canvas inside another canvas.
    [[nodiscard]] bool is_root() const;
    // The topmost raycast-target graphic under a screen point (pixels, origin bottom-left) whose
    // groups block raycasts; null when none.
    [[nodiscard]] Graphic* raycast(glm::vec2 screen) const;
    // How many times the layout and the quads were rebuilt, wholly or in part; of which how many
    // were partial (the changed elements written over their old quads).
    [[nodiscard]] std::uint64_t rebuild_count() const { return rebuilds_ + patches_; }
    [[nodiscard]] std::uint64_t patch_count() const { return patches_; }
    // Order of enabling, for ties of sort_order.
    [[nodiscard]] std::uint64_t enable_sequence() const { return sequence_; }

    // Rebuilds at the next pass even if nothing seems changed.
    void force_rebuild() { built_ = false; }

    // The layout pass of this canvas for a window of `screen_size` pixels; the system gives the
    // atlas and fonts to draw with (null draws nothing but still lays out). Returns true when it
    // rebuilt. Called by the UiSystem once a frame.
    bool update_layout(glm::vec2 screen_size, UiSystem* system);

    // Every enabled canvas, in the order they were enabled.
    [[nodiscard]] static const std::vector<Canvas*>& all();

    // Sizes of the last build: elements walked, graphics drawn, quads batched.
    [[nodiscard]] std::size_t element_count() const { return nodes_.size(); }
    [[nodiscard]] std::size_t graphic_count() const { return draw_.size(); }
    [[nodiscard]] std::size_t quad_count() const { return batch_.quad_count(); }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    struct Group {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
    };
    struct NodeState {
        Ref<GameObject> object;
        std::uint64_t version = 0;
        bool active = false;
        bool dying = false; // destroy() asked for; gone from the drawing at once
        // What the walk handed this element, to walk it again on its own.
        Affine2 parent_placement{};
        Affine2 parent_drawn{};
        Rect parent_rect{};
        Group group{};
        int clip = -1;
        // Its subtree: nodes [index, end), and where its entries start in the other lists.
        std::uint32_t end = 0;
        std::uint32_t first_watch = 0, first_draw = 0, first_hit = 0, first_clip = 0;
    };
    struct WatchState {
        Ref<UiBehaviour> component;
        std::uint64_t revision = 0;
        std::uint32_t node = 0;
    };
    struct DrawItem {
        Graphic* graphic;
        Affine2 placement;
        Rect rect;
        float alpha;
        int clip;
        std::uint32_t first_quad = 0; // its quads in the batch
        std::uint32_t quad_count = 0;
    };
    struct HitItem {
        Ref<Graphic> graphic;
        Affine2 inverse;
        Rect rect;
        int clip;
    };

    enum class Change { None, Elements, Whole };
    // What changed since the last build; for Elements, dirty_ lists the changed nodes.
    [[nodiscard]] Change changes(glm::vec2 size, float scale);
    void rebuild(UiSystem* system);
    // Lays out the dirty elements again and writes their quads over the old ones; false (with
    // nothing half done that a rebuild would not redo) when they no longer fit.
    bool patch(UiSystem* system);
    bool rewalk(std::uint32_t node, UiSystem* system);
    // Fills `into` with the quads of draw items [first, last), noting each item's quads.
    void populate(render::QuadBatch& into, std::size_t first, std::size_t last, UiSystem* system,
                  std::uint32_t quad_base);
    // `placement` is where the layout puts the parent (hits and queries use it); `drawn` adds the
    // visual scales of press feedback, which only the drawing follows.
    void walk(Transform& t, const Affine2& parent_placement, const Affine2& parent_drawn, const Rect& parent_rect,
              Group group, int clip, bool root);

    int sort_order_ = 0;
    ScaleMode scale_mode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 reference_resolution_{1080.0f, 1920.0f};
    MatchMode match_mode_ = MatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scale_factor_ = 1.0f;

    float scale_ = 0.0f;
    float pixel_ratio_ = 1.0f;
    float built_pixel_ratio_ = 1.0f;
    glm::vec2 size_{0.0f};
    bool built_ = false;
    std::uint64_t built_epoch_ = 0;
    std::uint64_t built_revision_ = 0;
    std::uint64_t rebuilds_ = 0;
    std::uint64_t patches_ = 0;
    std::uint64_t sequence_ = 0;

    std::vector<NodeState> nodes_;
    std::vector<WatchState> watch_;
    std::vector<DrawItem> draw_;
    std::vector<HitItem> hits_;
    std::vector<Rect> clips_; // canvas units
    std::vector<Graphic*> scratch_; // graphics of the elements being walked
    std::vector<std::uint32_t> dirty_; // nodes changed since the last build (changes())
    render::QuadBatch batch_;
    render::QuadBatch patch_batch_;    // the quads of re-laid elements, before they go into batch_
};

} // namespace engine::ui
