#include "engine/render/SceneComponents.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine::render {

namespace {
Environment& shared_environment() {
    static Environment environment;
    return environment;
}
} // namespace

void ParticleRenderer::late_update() {
    auto& time = Engine::current().time();
    system.position = transform().position();
    system.rotation = transform().rotation();
    system.update(use_unscaled_time ? time.unscaled_delta_time() : time.delta_time());
}

const Camera& CameraView::placed(int width, int height) {
    camera.position = transform().position();
    camera.rotation = transform().rotation();
    if (target) {
        camera.set_screen_size(target->width(), target->height());
    } else {
        camera.set_screen_size(width, height);
    }
    return camera;
}

CameraView* CameraView::main() {
    CameraView* best = nullptr;
    for (auto* c : World::current().find_objects_of_type<CameraView>()) {
        if (!c->target && c->enabled() && (!best || c->depth < best->depth)) {
            best = c;
        }
    }
    return best;
}

Environment& SceneDrawing::environment() { return shared_environment(); }

void SceneDrawing::reset_environment() { shared_environment() = Environment{}; }

void SceneDrawing::draw(Renderer& renderer, int width, int height) {
    auto& world = World::current();
    auto cameras = world.find_objects_of_type<CameraView>();
    std::erase_if(cameras, [](CameraView* c) { return !c->enabled(); });
    if (cameras.empty()) {
        return;
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](CameraView* a, CameraView* b) {
        // Cameras drawing into textures go first, so the screen cameras' frames can show them.
        if (static_cast<bool>(a->target) != static_cast<bool>(b->target)) return static_cast<bool>(a->target);
        return a->depth < b->depth;
    });
    DrawList list;
    for (auto* m : world.find_objects_of_type<MeshRenderer>()) {
        if (m->visible && m->enabled() && m->mesh) {
            list.add(*m->mesh, m->material, m->transform().local_to_world());
        }
    }
    for (auto* p : world.find_objects_of_type<ParticleRenderer>()) {
        if (p->enabled()) {
            list.add(p->system);
        }
    }
    for (auto* c : cameras) {
        renderer.draw_scene(c->placed(width, height), list, environment(), c->target.get());
    }
}

} // namespace engine::render
