#pragma once
// Pointer events of the UI: what a press, a release, a click or a drag tells its handler, and the
// handler interfaces a component implements to receive them (next to deriving from Component).
//
// Dispatch (UiSystem, once a frame after LateUpdate, against the layout that was on screen):
//   - A pointer that goes down hits the topmost raycast target. The press goes to the nearest
//     object, from the hit object up through its parents, with a PointerDownHandler (or, when
//     there is none, a PointerClickHandler); that object is captured for the pointer.
//   - When the pointer goes up the captured object gets on_pointer_up wherever the pointer is, and
//     on_pointer_click only when the nearest click handler above the object now under the pointer
//     is the captured object: a press that slides off a button and is released elsewhere clicks
//     nothing.
//   - Drags go to the nearest DragHandler above the pressed object: begin once the pointer moved
//     drag_threshold pixels (or at once for handlers that ask for it), then on_drag every frame it
//     moves, and end when it goes up.
//   - Enter and exit follow the object under each pointer (the mouse while it hovers, a finger
//     while it is down).
// Handlers are only called on components that are enabled on active objects.

#include "engine/object/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

// The pointer id of the mouse; fingers have their touch's finger id (0, 1, ...), the mouse acting
// as a finger while its left button is down has id 0 like the first finger on a phone.
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointer_id = kMousePointerId;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // since the last frame
    glm::vec2 press_position{0.0f}; // where it went down
    GameObject* hit = nullptr;       // the object under the pointer now (may be null)
    GameObject* pressed = nullptr;   // the object that captured the press (may be null)
    bool dragging = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEventData& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEventData& e) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEventData& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // True to begin dragging on the press itself (sliders), false to wait for the threshold.
    [[nodiscard]] virtual bool drag_immediately() const { return false; }
    virtual void on_begin_drag(const PointerEventData& e) = 0;
    virtual void on_drag(const PointerEventData& e) = 0;
    virtual void on_end_drag(const PointerEventData& e) = 0;
};

} // namespace engine::ui
