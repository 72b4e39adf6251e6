/*
 * Extends, paints with and draws a water jet between a start and an end point. EnablePrepare and
 * DisablePrepare slide the end point out and in, and CurrentJet measures between the points as
 * they stand, so painting and drawing follow the slide. PaintFrame sets _paintedThisFrame;
 * late_update then fits stream, splash and drops to the painter's last hit and clears the flag.
 * Init must record the extended position before the first slide.
 */
#include "game/wash/WashObject.h"

#include "engine/render/RenderMath.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Game {

void WashObject::Configure(const Setup& setup) {
    _hitEffectsTransform = setup.hitEffectsTransform;
    _hitEffects.assign(setup.hitEffects.begin(), setup.hitEffects.end());
    _effects.assign(setup.effects.begin(), setup.effects.end());
    _startWashPoint = setup.startWashPoint;
    _endWashPoint = setup.endWashPoint;
    _stream = setup.stream;
    _speedActivate = setup.speedActivate;
    _streamRadius = setup.streamRadius;
    _painter = engine::paint::JetPainter(setup.painter);
}

void WashObject::Init() {
    if (auto* end = _endWashPoint.get()) _startPosition = end->transform().local_position();
}

void WashObject::EnablePrepare() {
    _spraying = true;
    if (auto* hit = _hitEffectsTransform.get()) hit->set_active(true);
    for (auto& effect : _effects) {
        if (auto* e = effect.get(); e && !e->system.emitting) e->system.emitting = true;
    }
    if (auto* end = _endWashPoint.get()) {
        // Ends a retraction still under way, so a quick second press extends the jet from where it
        // stands.
        engine::tween::tweens().kill_target(&end->transform());
        engine::tween::move_local(end->transform(), _startPosition, _speedActivate);
    }
}

void WashObject::DisablePrepare() {
    _spraying = false;
    if (auto* hit = _hitEffectsTransform.get()) hit->set_active(false);
    for (auto& effect : _hitEffects) {
        if (auto* e = effect.get(); e && e->system.emitting) e->system.emitting = false;
    }
    // The stream's own water stops with the tap as well.
    for (auto& effect : _effects) {
        if (auto* e = effect.get()) e->system.emitting = false;
    }
    _painter.stop();
    auto* end = _endWashPoint.get();
    auto* start = _startWashPoint.get();
    if (end && start) {
        engine::tween::tweens().kill_target(&end->transform());
        // Retracting takes half the extending time, 0.125 seconds for 0.25. The start point's
        // local position is used as the end point's, so both need the same parent space.
        engine::tween::move_local(end->transform(), start->transform().local_position(), _speedActivate * 0.5f);
    }
}

engine::paint::Jet WashObject::CurrentJet() const {
    engine::paint::Jet jet;
    auto* start = _startWashPoint.get();
    auto* end = _endWashPoint.get();
    if (!start || !end) return jet;
    jet.origin = start->transform().position();
    const glm::vec3 reach = end->transform().position() - jet.origin;
    jet.length = glm::length(reach);
    // A retracted jet keeps pointing along the water part, so it still has a direction.
    jet.direction = jet.length > 1e-5f ? reach / jet.length : end->transform().parent()
                                                                  ? end->transform().parent()->forward()
                                                                  : glm::vec3(0, 0, 1);
    return jet;
}

engine::paint::PaintFrameStats WashObject::PaintFrame(std::span<const engine::paint::PaintTarget> targets) {
    _paintedThisFrame = true;
    const engine::paint::Jet jet = CurrentJet();
    // Too short to give a useful ray, as when fully retracted; the painter is stopped instead.
    if (jet.length < 1e-3f) {
        _painter.stop();
        return {};
    }
    return _painter.paint(jet, targets);
}

void WashObject::StopPainting() {
    _painter.stop();
}

void WashObject::late_update() {
    const engine::paint::Jet jet = CurrentJet();
    const std::optional<engine::paint::JetHit>& hit = _painter.last_hit();
    // The painter's last hit may be from an earlier frame or lie beyond a jet that is still
    // extending, so it counts only if painted this frame and within the present length.
    const bool hits = _spraying && _paintedThisFrame && hit.has_value() && hit->distance <= jet.length;
    const float reach = hits ? hit->distance : jet.length;
    if (auto* stream = _stream.get()) {
        stream->visible = reach > 0.05f;
        if (stream->visible) {
            auto& t = stream->transform();
            // The cylinder is placed by its middle: with a hit at distance 4 on a jet of length 6,
            // it is 4 long and centred 2 from the nozzle.
            t.set_position(jet.origin + jet.direction * (reach * 0.5f));
            // The stream mesh is a unit cylinder along its Y axis.
            t.set_rotation(engine::render::look_rotation(jet.direction) * engine::render::euler_degrees(90.0f, 0.0f, 0.0f));
            t.set_local_scale(glm::vec3(_streamRadius, reach, _streamRadius));
        }
    }
    if (auto* splash = _hitEffectsTransform.get()) {
        if (hits) {
            // Without a hit the splash stays where it was and only its emission stops.
            splash->transform().set_position(hit->world);
            splash->transform().set_rotation(engine::render::look_rotation(-jet.direction));
        }
        for (auto& effect : _hitEffects) {
            if (auto* e = effect.get()) e->system.emitting = hits;
        }
    }
    // Water drops fly from the nozzle and end about where the stream ends.
    for (auto& effect : _effects) {
        if (auto* e = effect.get()) {
            // The floor of 0.1 avoids dividing by zero. Speeds of 8 to 12 average 10, so a reach
            // of 4 gives lifetimes of 0.34 to 0.4 seconds.
            const float speed = std::max(0.5f * (e->system.settings.speed_min + e->system.settings.speed_max), 0.1f);
            const float life = std::clamp(reach / speed, 0.02f, 2.0f);
            e->system.settings.lifetime_min = life * 0.85f;
            e->system.settings.lifetime_max = life;
            e->system.emitting = _spraying && reach > 0.05f;
        }
    }
    // A frame in which PaintFrame was not called also stops the painter.
    if (!_paintedThisFrame) _painter.stop();
    _paintedThisFrame = false;
}

} // namespace Common::BaseLogic::Game
