#pragma once
// WaveObjects: sways a chain of transforms (a palm's trunk, a flag, a row of reeds): every link
// turns about _rotationVector and/or slides along _positionVector by a sine of the clock, all in
// one phase, the links further along the chain swinging further (weight (i / (N - 1))^3 for the
// i-th of N links; a chain of one link has weight 1 and no swing, since the swing's size grows
// with N - 1).
//
// The links are the transforms of _transformsList from index _countFreeze on (the first ones
// stay still; they are taken when the component starts) and every transform handed to
// AddTransformForWave, in that order. Nothing moves until AddTransformForWave has been called at
// least once. The clock is the engine's real time since start-up, in milliseconds, so every
// chain of a scene swings together.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace Utilities {

class WaveObjects : public engine::Component {
public:
    struct Wave {
        engine::Ref<engine::GameObject> CurrentTransform;
        glm::vec3 StartAngle{0.0f};    // local Euler angles when added
        glm::vec3 StartPosition{0.0f}; // local position when added
        glm::vec3 finalAngle{0.0f};    // last applied
        glm::vec3 finalPosition{0.0f};
        float OffsetPosition = 0.0f;   // weights of the swing
        float OffsetAngel = 0.0f;
    };

    std::vector<engine::Ref<engine::GameObject>> _transformsList;
    std::vector<Wave> _waves;
    float _rotationSpeed = 0.001f; // radians of phase a millisecond
    float _rotationOffset = 50.0f;
    float _rotationHelperOffset = 50.0f;
    float _positionSpeed = 0.001f;
    float _positionOffset = 1.2f;
    float _positionHelperOffset = 50.0f;
    int _countFreeze = 0;
    glm::vec3 _rotationVector{0.0f};
    glm::vec3 _positionVector{0.0f};
    bool _isInit = false;

    [[nodiscard]] int CountFreeze() const { return _countFreeze; }
    // Adds a link at the end of the chain and lets the chain sway.
    void AddTransformForWave(engine::GameObject* link);
    // The links, in order; the chain is empty afterwards.
    std::vector<engine::Ref<engine::GameObject>> ClearWave();

protected:
    void start() override;
    void update() override;

private:
    [[nodiscard]] static Wave MakeWave(engine::GameObject& link);
    void ComputeParameters();
};

} // namespace Utilities
