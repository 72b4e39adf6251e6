#pragma once
// ICarRaceModel: the race car as the car controller sees it. The race layer's driving component
// implements it on the root of the race model (see CarModelBuilder's fitter); the car controller
// starts it right after spawning and quiets its engine before the race begins.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

namespace Common::BaseLogic::MetaCar {

class ICarRaceModel {
public:
    using InputsFunc = std::function<glm::vec3()>;          // the steering input; only x is used
    using MoneyAction = std::function<void(std::int64_t)>;  // told of every collected amount
    using StartAction = std::function<void()>;              // once, when the car starts to drive

    virtual ~ICarRaceModel() = default;

    // Called once, right after the car is made.
    virtual void Init(InputsFunc onGetInputs, MoneyAction onAddMoneyAction, StartAction onStartAction) = 0;
    // The engine loop of driving (true) or of idling (false) becomes the audible one.
    virtual void SoundCar(bool isRun) = 0;
};

} // namespace Common::BaseLogic::MetaCar
