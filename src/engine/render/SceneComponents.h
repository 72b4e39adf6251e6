#pragma once
// The drawing side of scene objects: a MeshRenderer draws a mesh with a material at its object's
// place, a ParticleRenderer owns a particle system that follows its object, and a CameraView is a
// camera placed by its object's transform. SceneDrawing gathers them each frame and hands them to
// the renderer, camera by camera (lowest depth first), with the scene's environment (light, fog,
// sky), which the game's scenery code sets.

#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

#include <memory>

namespace engine::render {

class Renderer;

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    Material material;
    // Cleared: not drawn (the object stays active).
    bool visible = true;

    // The mesh's bounds placed where the object is, in world space. Worked out again only when
    // the object, one of its parents or the mesh changed since the last call (most of a scene
    // stands still).
    [[nodiscard]] const Aabb& world_bounds() const;

private:
    mutable Aabb world_bounds_;
    mutable const Mesh* bounds_mesh_ = nullptr;
    mutable std::uint64_t bounds_mesh_revision_ = 0;
    mutable std::uint64_t bounds_transform_version_ = 0;
};

class ParticleRenderer : public Component {
public:
    explicit ParticleRenderer(ParticleEmitterSettings settings = {}, std::uint32_t seed = 1) : system(settings, seed) {}
    ParticleSystem system;
    // Game time drives the particles: they stand still while the game's time stops.
    bool use_unscaled_time = false;

protected:
    void late_update() override;
};

class CameraView : public Component {
public:
    Camera camera;
    // Cameras draw from the lowest depth up; a later one draws over an earlier one.
    int depth = 0;
    // When set, the camera draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> target;

    // The camera placed where its object is, for the given drawable.
    [[nodiscard]] const Camera& placed(int width, int height);
    // The camera of the screen with the lowest depth, if any (what "the main camera" means).
    [[nodiscard]] static CameraView* main();
};

class SceneDrawing {
public:
    // The look of the scene: light, ambient, fog, sky. Shared by every camera.
    static Environment& environment();
    static void reset_environment();
    // Draws every active camera's view of every active mesh and particle renderer.
    static void draw(Renderer& renderer, int width, int height);
};

} // namespace engine::render
