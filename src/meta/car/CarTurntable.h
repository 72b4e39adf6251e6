#pragma once
// CarTurntable: the turning stage the car stands on in the car scene. While the overview shows it
// turns slowly, so the player sees the car all round; when a category is framed it turns back to
// its rest angle (the car's nose along +Z) and stops there, since the camera settings frame the
// car in that pose. It turns its own object about the vertical axis, on game time.
//
//     turntable->Spin();   // the overview
//     turntable->Rest();   // a category's close-up

#include "engine/object/Component.h"

namespace Common::BaseLogic::MetaCar {

class CarTurntable : public engine::Component {
public:
    // [SECTION] editor values
    float _spinSpeed = 14.0f;     // degrees a second while spinning
    float _restSpeed = 160.0f;    // degrees a second at most on the way back to rest
    float _restAngle = 0.0f;      // degrees about +Y

    void Spin() { _spinning = true; }
    void Rest() { _spinning = false; }

    [[nodiscard]] bool IsSpinning() const { return _spinning; }
    // At rest and standing at its rest angle.
    [[nodiscard]] bool IsAtRest() const;
    [[nodiscard]] float Angle() const { return _angle; }

protected:
    void update() override;

private:
    float _angle = 0.0f;   // degrees, kept within [0, 360)
    bool _spinning = false;
};

} // namespace Common::BaseLogic::MetaCar
