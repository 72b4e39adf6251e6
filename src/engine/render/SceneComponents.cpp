/*
 * Collects the scene's cameras, meshes and particle systems and passes them to the renderer.
 * draw() sorts the enabled cameras, fills one draw list and uses it for every camera, so the scene
 * is gathered once a frame however many cameras look at it. The environment and the scratch lists
 * are function-local statics, made on first use and shared by all calls.
 */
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

// The frame's camera order and draw list, kept from frame to frame so drawing allocates nothing
// once the scene has settled. Main thread only.
struct FrameScratch {
    std::vector<CameraView*> cameras;
    DrawList list;
};
FrameScratch& scratch() {
    static FrameScratch frame;
    return frame;
}
} // namespace

const Aabb& MeshRenderer::world_bounds() const {
    const Mesh* m = mesh.get();
    const Transform& t = transform();
    // The cached box holds for one mesh pointer, mesh revision and transform version; a difference
    // in any of them rebuilds it. Without a mesh the result is a default Aabb.
    if (m != bounds_mesh_ || !m || m->revision() != bounds_mesh_revision_ || t.version() != bounds_transform_version_) {
        // Reading the matrix settles the transform: any later move raises its version again.
        const glm::mat4& model = t.local_to_world();
        world_bounds_ = m ? m->bounds().transformed(model) : Aabb{};
        // Kept for comparison only and never dereferenced, so it does not need to own the mesh.
        bounds_mesh_ = m;
        bounds_mesh_revision_ = m ? m->revision() : 0;
        bounds_transform_version_ = t.version();
    }
    return world_bounds_;
}

void ParticleRenderer::late_update() {
    auto& time = Engine::current().time();
    // The system gets its place before update(), so the step runs with this frame's position and
    // rotation.
    system.position = transform().position();
    system.rotation = transform().rotation();
    system.update(use_unscaled_time ? time.unscaled_delta_time() : time.delta_time());
}

// Writes into the camera member and returns a reference to it, so a later call changes what an
// earlier caller holds. A target's own size replaces the given one.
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
    World::current().for_each_of_type<CameraView>([&](CameraView& c) {
        // The strict comparison keeps the first camera visited when depths are equal.
        if (!c.target && c.enabled() && (!best || c.depth < best->depth)) {
            best = &c;
        }
    });
    return best;
}

Environment& SceneDrawing::environment() { return shared_environment(); }

// Assigns in place, so references handed out by environment() stay valid.
void SceneDrawing::reset_environment() { shared_environment() = Environment{}; }

void SceneDrawing::draw(Renderer& renderer, int width, int height) {
    auto& world = World::current();
    FrameScratch& frame = scratch();
    std::vector<CameraView*>& cameras = frame.cameras;
    cameras.clear();
    world.for_each_of_type<CameraView>([&](CameraView& c) {
        if (c.enabled()) cameras.push_back(&c);
    });
    if (cameras.empty()) {
        return;
    }
    // A texture camera of depth 5 comes before screen cameras of depth -1 and 0. The stable sort
    // keeps equal depths in the order they were visited.
    std::stable_sort(cameras.begin(), cameras.end(), [](CameraView* a, CameraView* b) {
        // Cameras drawing into textures go first, so the screen cameras' frames can show them.
        if (static_cast<bool>(a->target) != static_cast<bool>(b->target)) return static_cast<bool>(a->target);
        return a->depth < b->depth;
    });
    DrawList& list = frame.list;
    list.clear();
    world.for_each_of_type<MeshRenderer>([&](MeshRenderer& m) {
        if (m.visible && m.enabled() && m.mesh) {
            list.add(*m.mesh, m.material, m.transform().local_to_world(), m.world_bounds());
        }
    });
    world.for_each_of_type<ParticleRenderer>([&](ParticleRenderer& p) {
        if (p.enabled()) {
            list.add(p.system);
        }
    });
    for (auto* c : cameras) {
        renderer.draw_scene(c->placed(width, height), list, environment(), c->target.get());
    }
    // Nothing of the frame is held past it.
    list.clear();
    // These are plain pointers to components that may be gone by the next frame; clearing drops
    // them but keeps the vector's capacity.
    cameras.clear();
}

} // namespace engine::render
