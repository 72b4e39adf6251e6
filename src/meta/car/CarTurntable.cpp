/*
 * Steps one angle each update, either onward at the spin speed or back to rest by the shorter way,
 * then writes it as the object's local rotation; IsAtRest judges by that same angle.
 */
#include "meta/car/CarTurntable.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderMath.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::MetaCar {

namespace {

float Wrap(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// The shortest turn from `from` to `to`, in (-180, 180].
float Towards(float from, float to) {
    // From 350 to 10 this gives +20, from 10 to 350 it gives -20.
    float d = Wrap(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

} // namespace

bool CarTurntable::IsAtRest() const { return !_spinning && std::abs(Towards(_angle, _restAngle)) < 0.01f; }

void CarTurntable::update() {
    const float dt = engine::Engine::current().time().delta_time();
    if (_spinning) {
        _angle = Wrap(_angle + _spinSpeed * dt);
    } else {
        const float left = Towards(_angle, _restAngle);
        // Eases in over the last 30 degrees, never faster than the rest speed.
        const float step = std::min(std::abs(left), std::max(std::abs(left) * 6.0f, 20.0f) * dt);
        // At the default 160 the cap holds until about 27 degrees remain; the floor of 20 takes
        // over below 3.3.
        const float capped = std::min(step, _restSpeed * dt);
        _angle = std::abs(left) <= capped ? Wrap(_restAngle) : Wrap(_angle + std::copysign(capped, left));
    }
    transform().set_local_rotation(engine::render::euler_degrees(0.0f, _angle, 0.0f));
}

} // namespace Common::BaseLogic::MetaCar
