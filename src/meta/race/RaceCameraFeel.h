#pragma once
// RaceCameraFeel: the sense of speed of the race camera. Put it on the camera's object beside its
// CameraView: every late update it opens the view's angle with the race car's speed, from
// _baseFov at a standstill to _baseFov + _fovBoost at full speed, and keeps the width the view
// shows on screens of any shape (measured at the 9 : 16 reference, as CameraConstantWidth does).
// It finds the race car by itself once the car exists. Angles in degrees.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SceneComponents.h"

namespace Common::BaseLogic::MetaRace {

class CarRaceModel;

class RaceCameraFeel : public engine::Component {
public:
    float _baseFov = 58.0f;      // vertical, at the reference shape
    float _fovBoost = 9.0f;      // more at full speed
    float _referenceAspect = 720.0f / 1280.0f;
    engine::Ref<CarRaceModel> _car;  // found by itself when not set

    // The vertical angle for a speed share (0 to 1) on a screen of that width / height.
    [[nodiscard]] float FovFor(float speedShare, float aspect) const;

protected:
    void late_update() override;
};

} // namespace Common::BaseLogic::MetaRace
