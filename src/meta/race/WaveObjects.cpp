/*
 * Gathers links into _waves, gives each a weight by its place in the chain, and on every update
 * writes a sine-driven turn and shift onto them. Both start() and AddTransformForWave end in
 * ComputeParameters, because every weight depends on the length of the chain. The swing is added
 * to the recorded rest pose, not to the current one, so it doesn't pile up from frame to frame.
 */
#include "meta/race/WaveObjects.h"

#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace Utilities {

WaveObjects::Wave WaveObjects::MakeWave(engine::GameObject& link) {
    Wave wave;
    wave.CurrentTransform = &link;
    wave.StartAngle = link.transform().local_euler_angles();
    wave.StartPosition = link.transform().local_position();
    return wave;
}

void WaveObjects::start() {
    // Links added before the start stay, after those of the list.
    std::vector<Wave> waves;
    // A negative count would turn into a huge index as size_t.
    const std::size_t first = static_cast<std::size_t>(std::max(0, _countFreeze));
    for (std::size_t i = first; i < _transformsList.size(); ++i) {
        if (engine::GameObject* link = _transformsList[i].get()) waves.push_back(MakeWave(*link));
    }
    waves.insert(waves.end(), _waves.begin(), _waves.end());
    _waves = std::move(waves);
    ComputeParameters();
}

void WaveObjects::ComputeParameters() {
    const std::size_t n = _waves.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A single link has nothing to grow from: weight 1 instead of 0 / 0.
        const float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        // Five links get the weights 0, 1/64, 1/8, 27/64 and 1: the base holds still and the tip
        // swings fully.
        const float weight = along * along * along;
        _waves[i].OffsetAngel = weight;
        _waves[i].OffsetPosition = weight;
    }
    const float links = n > 0 ? static_cast<float>(n - 1) : 0.0f;
    // An offset of 50 and five links give 50 * 4 / 10 = 20.
    _rotationHelperOffset = _rotationOffset * links / 10.0f;
    _positionHelperOffset = _positionOffset * links / 10.0f;
}

void WaveObjects::AddTransformForWave(engine::GameObject* link) {
    _isInit = false;
    // A null link adds nothing, yet the chain still begins to sway.
    if (link) _waves.push_back(MakeWave(*link));
    ComputeParameters();
    _isInit = true;
}

std::vector<engine::Ref<engine::GameObject>> WaveObjects::ClearWave() {
    std::vector<engine::Ref<engine::GameObject>> links;
    links.reserve(_waves.size());
    for (const Wave& wave : _waves) links.push_back(wave.CurrentTransform);
    _waves.clear();
    return links;
}

void WaveObjects::update() {
    if (!_isInit) return;
    // The phase is computed in double, since a float of milliseconds grows too coarse in a long
    // session.
    const double ms = engine::Engine::current().time().realtime_since_startup() * 1000.0;
    const float rotationSine = static_cast<float>(std::sin(static_cast<double>(_rotationSpeed) * ms));
    const float positionSine = static_cast<float>(std::sin(static_cast<double>(_positionSpeed) * ms));
    for (Wave& wave : _waves) {
        engine::GameObject* link = wave.CurrentTransform.get();
        if (!link) continue;
        // With no swing the rotation isn't written at all, so other code may set it.
        if (_rotationHelperOffset != 0.0f) {
            const float b = rotationSine * _rotationHelperOffset * wave.OffsetAngel;
            wave.finalAngle = wave.StartAngle + _rotationVector * b;
            link->transform().set_local_euler_angles(wave.finalAngle);
        }
        if (_positionHelperOffset != 0.0f) {
            const float b = positionSine * _positionHelperOffset * wave.OffsetPosition;
            wave.finalPosition = wave.StartPosition + _positionVector * b;
            link->transform().set_local_position(wave.finalPosition);
        }
    }
}

} // namespace Utilities
