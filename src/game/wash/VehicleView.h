#pragma once
// VehicleView: a vehicle of the wash game shown in the scene. It stands on its object (the
// turntable's spawn point) and draws the vehicle through one MeshRenderer a draw part, on child
// objects placed at the vehicle's origin; every frame it runs the surfaces' finish flashes on
// game time and uploads what the jet painted, so the dirt masks and the flash tints on screen
// follow the paint.
//
// It shares the vehicle with whoever loaded it (the level controller's asset); the vehicle lives
// at least as long as the view.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SceneComponents.h"
#include "game/vehicles/VehicleModel.h"

#include <memory>
#include <vector>

#include <span>

namespace Common::BaseLogic::Game {

class VehicleView : public engine::Component {
public:
    // Shows `vehicle` (null shows nothing); replaces the one shown before.
    void Show(std::shared_ptr<Content::VehicleModel> vehicle);
    [[nodiscard]] Content::VehicleModel* Vehicle() const { return _vehicle.get(); }
    [[nodiscard]] std::size_t RendererCount() const { return _renderers.size(); }

    // The flashes advance and the masks are uploaded (also called by update()).
    void Advance(float dt);
    // Makes the dirt left on these surfaces glow with `glow` (added light; zero for none) and
    // takes it off every other surface.
    void SetDirtGlow(std::span<const engine::paint::PaintSurface* const> surfaces, const glm::vec3& glow);
    // The glow the dirt of a surface has now (zero when none; for tests and tools).
    [[nodiscard]] glm::vec3 DirtGlowOf(const engine::paint::PaintSurface* surface) const;

protected:
    void update() override;
    void on_destroy() override;

private:
    void Clear();

    std::shared_ptr<Content::VehicleModel> _vehicle;
    std::vector<engine::Ref<engine::render::MeshRenderer>> _renderers;  // one a draw part, same order
};

} // namespace Common::BaseLogic::Game
