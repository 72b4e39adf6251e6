/*
 * Runs the UI's share of a frame from one engine hook: pointer input is dispatched first, against
 * the canvas order left by the previous layout pass, and then the root canvases are sorted and
 * laid out anew. That order is the state the rest shares: layout() fills it, render() walks it
 * forwards to draw, and raycast() walks it backwards so that the topmost canvas answers first. A
 * pressed pointer keeps a PointerState from press to release, and its handlers are found by
 * climbing from the hit object through the parents. Objects are held through Ref and checked again
 * at each use, because a handler may destroy them.
 */
#include "engine/ui/UiSystem.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSpriteLibrary.h"

#include <algorithm>
#include <stdexcept>

namespace engine::ui {
namespace {

// Each constructor saves the old value in previous_, so systems destroyed in reverse order of
// creation hand the role back.
UiSystem* current_system = nullptr;

// The nearest object from `from` up through its parents with an active component of kind T.
template <class T>
GameObject* find_handler(GameObject* from) {
    // A null start gives null. Only a live, enabled component counts, so a disabled button lets
    // the search go on to its parents.
    for (GameObject* g = from; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            if (!c->destroy_requested() && c->is_active_and_enabled() && dynamic_cast<T*>(c.get())) return g;
        }
    }
    return nullptr;
}

// Calls `fn` on every active component of kind T of the object. The list is taken first: a
// handler may add components.
template <class T, class F>
void send(GameObject* target, F&& fn) {
    // Callers may pass the result of find_handler() unchecked, null included.
    if (!target) return;
    std::vector<Ref<Component>> list;
    for (const auto& c : target->components()) {
        if (dynamic_cast<T*>(c.get())) list.emplace_back(c.get());
    }
    // Whether a component is active is tested just before its own call, so one that an earlier
    // handler disabled or destroyed is skipped.
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        if (c && !c->destroy_requested() && c->is_active_and_enabled()) fn(*dynamic_cast<T*>(c));
    }
}

// The object itself comes first and its root last; set_hover() relies on this order.
std::vector<Ref<GameObject>> chain_of(GameObject* g) {
    std::vector<Ref<GameObject>> out;
    for (; g; g = g->parent()) out.emplace_back(g);
    return out;
}

bool in_chain(const std::vector<Ref<GameObject>>& chain, const GameObject* g) {
    return std::any_of(chain.begin(), chain.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
}

} // namespace

UiSystem::UiSystem(Engine& engine) : UiSystem(engine, Options{}) {}

UiSystem::UiSystem(Engine& engine, Options options)
    : engine_(engine), atlas_(std::make_unique<render::SpriteAtlas>(options.atlas_size)), previous_(current_system) {
    if (options.shared_fonts) {
        // Shared fonts are taken as they are; the default fonts are loaded only into a library the
        // system makes for itself.
        fonts_ = options.shared_fonts;
    } else {
        own_fonts_ = std::make_unique<render::FontLibrary>();
        fonts_ = own_fonts_.get();
        if (!options.assets_dir.empty() && !fonts_->load_default_fonts(options.assets_dir)) {
            Log::warning("UiSystem: no fonts under '" + options.assets_dir.string() +
                         "/fonts'; texts will not show. Build the project so the fonts are copied there.");
        }
    }
    sprite_cache_dir_ = options.sprite_cache_dir;
    // A failure here is logged and construction goes on, so the UI still runs.
    if (options.build_sprites &&
        !atlas_->add_painted(sprite_cache_dir_, "ui_sprites", UiSpriteLibrary::kPaintKey, &UiSpriteLibrary::build)) {
        Log::error("UiSystem: the sprite atlas is too small for the stock sprites; raise Options::atlas_size");
    }
    current_system = this;
    hook_ = engine_.add_hook(FramePhase::AfterLateUpdate, [this] { update(); });
}

UiSystem::~UiSystem() {
    // The hook's lambda holds this object's address, so it must be gone before the members are;
    // the engine therefore has to be alive here.
    engine_.remove_hook(hook_);
    if (current_system == this) current_system = previous_;
}

UiSystem& UiSystem::current() {
    if (!current_system) {
        throw std::logic_error("No UI system is running. Create an engine::ui::UiSystem after the Engine.");
    }
    return *current_system;
}

bool UiSystem::has_current() { return current_system != nullptr; }

void UiSystem::set_screen_size(glm::vec2 pixels) {
    // A zero or negative size is ignored and the last good one stays, so canvases are never scaled
    // to an empty screen.
    if (pixels.x > 0.0f && pixels.y > 0.0f) screen_size_ = pixels;
}

void UiSystem::update() {
    // Input goes first because the user aimed at the layout already on screen. Whatever the
    // handlers change is then laid out in the same frame.
    process_input(engine_.input());
    layout();
}

// [SECTION] layout and drawing

void UiSystem::layout() {
    stats_ = {};
    order_.clear();
    // Taken first: a canvas's layout may enable or disable canvases. The buffer is kept from
    // frame to frame.
    std::vector<Canvas*>& roots = layout_roots_;
    roots.clear();
    for (Canvas* c : Canvas::all()) {
        if (c->is_active_and_enabled() && c->is_root()) roots.push_back(c);
    }
    // Lower sort orders come first and are drawn underneath; ties go to the lower enable sequence.
    // Canvases with (order, sequence) of (0, 5), (10, 1) and (0, 2) end up as (0, 2), (0, 5), (10,
    // 1).
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sort_order() != b->sort_order()) return a->sort_order() < b->sort_order();
        return a->enable_sequence() < b->enable_sequence();
    });
    for (Canvas* c : roots) {
        if (c->update_layout(screen_size_, this)) ++stats_.rebuilt;
        ++stats_.canvases;
        stats_.quads += c->batch().quad_count();
        stats_.draw_commands += c->batch().commands().size();
        order_.emplace_back(c);
    }
    // The raw pointers are dropped at once, since a canvas could be destroyed before the next
    // pass; order_ keeps Refs instead.
    roots.clear();
}

void UiSystem::render(render::Renderer& renderer) const {
    for (const Ref<Canvas>& r : order_) {
        const Canvas* c = r.get();
        // A canvas disabled or destroyed since the layout pass is skipped; one enabled since then
        // has to wait for the next pass to be in the list.
        if (c && c->is_active_and_enabled() && !c->batch().empty()) renderer.draw_ui(c->batch());
    }
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : order_) {
        if (Canvas* c = r.get()) out.push_back(c);
    }
    return out;
}

// [SECTION] queries

Graphic* UiSystem::raycast(glm::vec2 screen) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if (const Canvas* c = it->get()) {
            if (Graphic* g = c->raycast(screen)) return g;
        }
    }
    return nullptr;
}

GameObject* UiSystem::object_at(glm::vec2 screen) const {
    Graphic* g = raycast(screen);
    return g ? &g->game_object() : nullptr;
}

bool UiSystem::is_pointer_over_ui(int pointer_id) const {
    const Input& input = engine_.input();
    // The mouse is tested wherever it is, pressed or not, while a finger must be among this
    // frame's touches.
    if (pointer_id == kMousePointerId) return raycast(input.mouse_position()) != nullptr;
    for (const Touch& t : input.touches()) {
        if (t.finger_id == pointer_id) return raycast(t.position) != nullptr;
    }
    return false;
}

bool UiSystem::is_any_touch_over_ui() const {
    const Input& input = engine_.input();
    return std::any_of(input.touches().begin(), input.touches().end(),
                       [this](const Touch& t) { return raycast(t.position) != nullptr; });
}

// [SECTION] pointer dispatch

PointerEventData UiSystem::event_for(int id, const PointerState& s, GameObject* hit) const {
    // The delta is not filled in here; the callers that send on_drag() set it themselves.
    PointerEventData e;
    e.pointer_id = id;
    e.position = s.position;
    e.press_position = s.press_position;
    e.hit = hit;
    e.pressed = s.pressed.get();
    e.dragging = s.dragging;
    return e;
}

// Tells objects about a hover change by comparing the parent chains of the old and new object.
// Moving from one button to another in the same panel sends exit to the first and enter to the
// second, while the panel, being in both chains, hears nothing. Exits run from the inside out and
// enters from the outside in.
void UiSystem::set_hover(int id, Ref<GameObject>& hover, GameObject* now, const PointerEventData& e) {
    GameObject* before = hover.get();
    if (before == now) return;
    const std::vector<Ref<GameObject>> old_chain = chain_of(before);
    const std::vector<Ref<GameObject>> new_chain = chain_of(now);
    hover = Ref<GameObject>(now);
    PointerEventData ev = e;
    ev.pointer_id = id;
    for (const Ref<GameObject>& r : old_chain) {
        if (GameObject* g = r.get(); g && !in_chain(new_chain, g)) {
            send<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.on_pointer_exit(ev); });
        }
    }
    for (auto it = new_chain.rbegin(); it != new_chain.rend(); ++it) {
        if (GameObject* g = it->get(); g && !in_chain(old_chain, g)) {
            send<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.on_pointer_enter(ev); });
        }
    }
}

void UiSystem::pointer_down(int id, glm::vec2 position) {
    // A second press under an id still held first cancels the old one, so its handlers get their
    // release but no click.
    if (pointers_.count(id)) pointer_up(id, pointers_[id].position, true);
    PointerState& s = pointers_[id];
    s.position = s.press_position = position;
    s.seen = true;
    GameObject* hit = object_at(position);
    set_hover(id, s.hover, hit, event_for(id, s, hit));
    // A press on nothing still keeps its state, so later moves can hover, but it has no press or
    // drag target.
    if (!hit) return;
    GameObject* down = find_handler<PointerDownHandler>(hit);
    // An object that handles only clicks is remembered as pressed too, or pointer_up() would have
    // nothing to match the click against.
    s.pressed = Ref<GameObject>(down ? down : find_handler<PointerClickHandler>(hit));
    if (down) {
        const PointerEventData e = event_for(id, s, hit);
        send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.on_pointer_down(e); });
    }
    // The drag target is searched for separately, so a press can belong to a button while the drag
    // belongs to one of its parents.
    GameObject* drag = find_handler<DragHandler>(hit);
    s.drag = Ref<GameObject>(drag);
    bool immediate = false;
    send<DragHandler>(drag, [&](DragHandler& h) { immediate = immediate || h.drag_immediately(); });
    if (drag && immediate) {
        s.dragging = true;
        const PointerEventData e = event_for(id, s, hit);
        send<DragHandler>(drag, [&](DragHandler& h) { h.on_begin_drag(e); });
    }
}

void UiSystem::pointer_move(int id, glm::vec2 position) {
    auto it = pointers_.find(id);
    // Moves of a finger whose press was not recorded are ignored.
    if (it == pointers_.end()) return;
    PointerState& s = it->second;
    s.seen = true;
    const glm::vec2 delta = position - s.position;
    s.position = position;
    GameObject* hit = object_at(position);
    set_hover(id, s.hover, hit, event_for(id, s, hit));
    GameObject* drag = s.drag.get();
    if (!drag) return;
    // The distance is measured from the press point, so slow movement adds up. With a threshold of
    // 10, a press at (100, 100) moved to (106, 100) is 6 away and waits; moved on to (106, 108) it
    // is 10 away and begins, and the first on_drag() carries only the last step, (0, 8).
    if (!s.dragging && glm::length(position - s.press_position) >= drag_threshold) {
        s.dragging = true;
        const PointerEventData e = event_for(id, s, hit);
        send<DragHandler>(drag, [&](DragHandler& h) { h.on_begin_drag(e); });
    }
    if (s.dragging && delta != glm::vec2(0.0f)) {
        PointerEventData e = event_for(id, s, hit);
        e.delta = delta;
        send<DragHandler>(drag, [&](DragHandler& h) { h.on_drag(e); });
    }
}

void UiSystem::pointer_up(int id, glm::vec2 position, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Moved out of the map first: a handler may press again (a new pointer state).
    PointerState s = std::move(it->second);
    pointers_.erase(it);
    const glm::vec2 delta = position - s.position;
    s.position = position;
    GameObject* hit = object_at(position);
    if (s.dragging) {
        // Movement that arrives together with the release is delivered before the drag ends, so
        // the drag finishes at the final position.
        if (GameObject* drag = s.drag.get(); drag && delta != glm::vec2(0.0f)) {
            PointerEventData e = event_for(id, s, hit);
            e.delta = delta;
            send<DragHandler>(drag, [&](DragHandler& h) { h.on_drag(e); });
        }
    }
    if (GameObject* pressed = s.pressed.get()) {
        const PointerEventData e = event_for(id, s, hit);
        send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.on_pointer_up(e); });
        // The nearest click handler under the release point must be the object taken at the press;
        // sliding off a button before lifting gives a release without a click.
        if (!canceled && hit && find_handler<PointerClickHandler>(hit) == pressed) {
            send<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.on_pointer_click(e); });
        }
    }
    if (s.dragging) {
        if (GameObject* drag = s.drag.get()) {
            const PointerEventData e = event_for(id, s, hit);
            send<DragHandler>(drag, [&](DragHandler& h) { h.on_end_drag(e); });
        }
    }
    // A finger that lifts leaves what it was over.
    set_hover(id, s.hover, nullptr, event_for(id, s, nullptr));
}

void UiSystem::process_input(const Input& input) {
    // pointer_down() and pointer_move() set the mark again; what stays unmarked had no event this
    // frame.
    for (auto& [id, s] : pointers_) s.seen = false;
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
        case TouchPhase::Began: pointer_down(t.finger_id, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: pointer_move(t.finger_id, t.position); break;
        case TouchPhase::Ended: pointer_up(t.finger_id, t.position, false); break;
        case TouchPhase::Canceled: pointer_up(t.finger_id, t.position, true); break;
        }
    }
    if (!input.mouse_as_touch) {
        // The mouse is its own pointer when it does not act as a finger.
        const glm::vec2 p = input.mouse_position();
        // Press and hold exclude each other, but the release is tested on its own, so a click that
        // starts and ends within one frame gets both calls.
        if (input.mouse_button_down(0)) pointer_down(kMousePointerId, p);
        else if (input.mouse_button(0)) pointer_move(kMousePointerId, p);
        if (input.mouse_button_up(0)) pointer_up(kMousePointerId, p, false);
    }
    // Pointers that vanished without lifting (the input was reset) are canceled.
    std::vector<int> gone;
    // The ids are gathered first because pointer_up() erases from the map being walked.
    for (const auto& [id, s] : pointers_) {
        if (!s.seen && id != kMousePointerId) gone.push_back(id);
    }
    for (int id : gone) pointer_up(id, pointers_[id].position, true);

    if (hover_with_mouse) {
        PointerEventData e;
        e.pointer_id = kMousePointerId;
        e.position = input.mouse_position();
        GameObject* hit = object_at(e.position);
        e.hit = hit;
        // The mouse's hover is kept apart from the pressed pointers, so it lasts between presses.
        set_hover(kMousePointerId, mouse_hover_, hit, e);
    }
}

} // namespace engine::ui
