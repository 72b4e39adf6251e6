/*
 * Sets the camera's vertical angle every late update from the car's speed and the screen's shape.
 */
#include "meta/race/RaceCameraFeel.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "game/camera/CameraConstantWidth.h"
#include "meta/race/CarRaceModel.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::MetaRace {

float RaceCameraFeel::FovFor(float speedShare, float aspect) const {
    const float share = std::isfinite(speedShare) ? std::clamp(speedShare, 0.0f, 1.0f) : 0.0f;
    const float vertical = _baseFov + _fovBoost * share;
    // Written as a negated comparison so that NaN is caught too; late_update passes 0 for a screen
    // without height.
    if (!(aspect > 0.0f) || !std::isfinite(aspect) || !(_referenceAspect > 0.0f)) return vertical;
    // The width seen at the reference shape, kept on this screen.
    const float across = Utilities::CameraConstantWidth::VerticalFov(vertical, 1.0f / _referenceAspect);
    // At the reference shape the two conversions cancel out and give `vertical` back; a narrower
    // screen gets a larger angle.
    return Utilities::CameraConstantWidth::VerticalFov(across, aspect);
}

void RaceCameraFeel::late_update() {
    auto* view = game_object().get_component<engine::render::CameraView>();
    if (!view) return;
    // Searches only while no car is held, and takes the first found.
    if (!_car) {
        auto cars = engine::World::current().find_objects_of_type<CarRaceModel>();
        if (!cars.empty()) _car = cars.front();
    }
    const glm::ivec2 size = view->camera.screen_size();
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 0.0f;
    view->camera.fov_y_degrees = FovFor(_car ? _car->SpeedShare() : 0.0f, aspect);
}

} // namespace Common::BaseLogic::MetaRace
