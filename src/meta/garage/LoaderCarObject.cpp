/*
 * Turns pointer events into presses on a scene object. update() remembers a valid press-down in
 * _down, _downAt and _downTime, and on the release checks time, distance, state and place before
 * calling Press(). HitAt() does the place test by casting a camera ray and walking from the
 * collider hit up through its parents.
 */
#include "meta/garage/LoaderCarObject.h"

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Common::BaseLogic::MetaGarage {

bool LoaderCarObject::HitAt(const glm::vec2& screen) const {
    auto* view = engine::render::CameraView::main();
    if (!view || !engine::PhysicsWorld::has_current()) return false;
    // The drawable's size: the camera's last drawing, else the interface's screen.
    glm::ivec2 size = view->camera.screen_size();
    if ((size.x <= 0 || size.y <= 0) && engine::ui::UiSystem::has_current()) {
        size = glm::ivec2(engine::ui::UiSystem::current().screen_size());
    }
    // At least one pixel each way, so the camera is not placed for an empty screen.
    const engine::render::Camera& camera = view->placed(std::max(size.x, 1), std::max(size.y, 1));
    const engine::render::Ray ray = camera.screen_point_to_ray(screen);
    // One hit is looked at: if it belongs to another object, the answer is false even with this
    // one behind it.
    const auto hit = engine::PhysicsWorld::current().raycast(ray.origin, ray.direction, camera.far_plane);
    if (!hit || !hit->collider) return false;
    // The object itself or anything under it.
    for (const engine::GameObject* go = &hit->collider->game_object(); go; go = go->parent()) {
        if (go == &game_object()) return true;
    }
    return false;
}

void LoaderCarObject::Press() {
    ++_presses;
    if (OnPressAction) {
        OnPressAction();
    } else if (GameManager::IsAwake()) {
        GameManager::Instance().LoadMetaCarGame();
    }
}

void LoaderCarObject::update() {
    auto& engine = engine::Engine::current();
    auto& input = engine.input();
    const bool overUi = engine::ui::UiSystem::has_current() && engine::ui::UiSystem::current().is_pointer_over_ui();
    // Without a game manager the object counts as playable, so OnPressAction works on its own.
    const bool playing = !GameManager::IsAwake() || GameManager::Instance().CurrentStateGame() == StateGameEnum::Game;
    const glm::vec2 at = input.mouse_position();
    if (input.mouse_button_down(0)) {
        _down = playing && !overUi && HitAt(at);
        _downAt = at;
        _downTime = engine.time().unscaled_time();
        return;
    }
    if (!_down || !input.mouse_button_up(0)) return;
    _down = false;
    const bool quick = engine.time().unscaled_time() - _downTime <= kPressSeconds;
    // Measured from press point to release point: a shift of (15, 20) is 25 pixels and fails the
    // limit of 24.
    const bool still = glm::length(at - _downAt) <= kPressSlop;
    if (quick && still && playing && !overUi && HitAt(at)) Press();
}

} // namespace Common::BaseLogic::MetaGarage
