/*
 * Turns a camera and a draw list into ordered lists of what is in view. build computes the
 * matrices first, since the frustum comes from them, then culls, sorts by depth and copies out
 * bare pointers. These point at the list's own items, so the list must stay alive and unchanged
 * while the set is read.
 */
#include "engine/render/VisibleSet.h"

#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace engine::render {

void VisibleSet::build(const Camera& camera, float aspect, const DrawList& list) {
    view = camera.view_matrix();
    projection = camera.projection_matrix(aspect);
    view_projection = projection * view;
    camera_position = camera.position;
    camera_forward = camera.forward();
    camera_right = camera.right();
    camera_up = camera.up();
    const Frustum frustum(view_projection);

    // Clearing keeps the vectors' capacity, so rebuilding seldom allocates.
    opaque_keyed_.clear();
    transparent_keyed_.clear();
    opaque_.clear();
    transparent_.clear();
    particles_.clear();
    culled_ = 0;
    for (const DrawItem& item : list.items()) {
        if (!item.mesh || !item.material || item.mesh->empty()) continue;
        const Aabb& world = item.world_bounds;
        if (!frustum.intersects(world)) {
            ++culled_;
            continue;
        }
        // Depth is measured along the view direction, not as straight distance: forward (0,0,1)
        // and an offset of (3,0,4) give 4, not 5.
        const float depth = glm::dot(world.center() - camera_position, camera_forward);
        (item.material->transparent() ? transparent_keyed_ : opaque_keyed_).push_back({&item, depth});
    }
    // Opaque: front to back; ties keep the list order (stable) so materials stay grouped.
    std::stable_sort(opaque_keyed_.begin(), opaque_keyed_.end(),
                     [](const Keyed& a, const Keyed& b) { return a.depth < b.depth; });
    std::stable_sort(transparent_keyed_.begin(), transparent_keyed_.end(),
                     [](const Keyed& a, const Keyed& b) { return a.depth > b.depth; });
    for (const Keyed& k : opaque_keyed_) opaque_.push_back(k.item);
    for (const Keyed& k : transparent_keyed_) transparent_.push_back(k.item);

    for (const ParticleSystem* ps : list.particles()) {
        // Systems without live particles are skipped before the cull count.
        if (!ps || ps->alive() == 0) continue;
        if (!frustum.intersects(ps->bounds())) {
            ++culled_;
            continue;
        }
        particles_.push_back(ps);
    }
}

} // namespace engine::render
