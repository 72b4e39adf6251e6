#pragma once
// UiBehaviour: base of every UI component (graphics, canvas groups, masks, selectables).
//
// The canvas rebuilds its layout and its quads only when something it draws changed. Each UI
// component keeps a revision that its setters raise (set_dirty()); the canvas compares them with
// the revisions of its last build; a component disabled or destroyed raises its own revision, so
// only its canvas rebuilds. Changes of structure that no canvas can see from its last build (a UI
// component enabled, an element reparented or moved among its siblings) raise one epoch shared
// by all canvases, which then all rebuild at their next layout pass. Main thread only.

#include "engine/object/Component.h"

#include <cstdint>

namespace engine::ui {

class RectTransform;

class UiBehaviour : public Component {
public:
    // What the canvas's layout pass needs to know of a component without casting.
    enum class Kind { Other, Group, Mask, Selectable, Graphic };
    [[nodiscard]] Kind kind() const { return kind_; }

    // Raised whenever what this component draws or how it takes input may have changed.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }
    void set_dirty() { ++revision_; }

    // The object's rect transform, or null when the object was made with a plain transform
    // (make UI objects with create_ui_object()).
    [[nodiscard]] RectTransform* rect_transform() const;

    // The structure epoch shared by every canvas.
    [[nodiscard]] static std::uint64_t structure_epoch() { return epoch_; }
    static void mark_structure_changed() { ++epoch_; }

protected:
    explicit UiBehaviour(Kind kind = Kind::Other) : Component(Family::Ui), kind_(kind) {}

    // Subclasses that override these call them first.
    void on_enable() override { mark_structure_changed(); }
    void on_disable() override { set_dirty(); }
    void on_destroy() override { set_dirty(); }

private:
    Kind kind_;
    std::uint64_t revision_ = 1;
    static inline std::uint64_t epoch_ = 1;
};

} // namespace engine::ui
