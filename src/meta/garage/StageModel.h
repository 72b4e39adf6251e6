#pragma once
// StageModel: the root component of every model a garage stage can show (the floor and walls,
// the roof, a car on its stand, ...). Its main transform is the object the garage tutorial
// points at; on the car stage it is the car itself, whose root carries the car's CarModel.
//
// Built by the garage model builder from the stage catalogue (StageInforationConfig); main
// thread only.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Common::BaseLogic::MetaGarage {

class StageModel : public engine::Component {
public:
    engine::Ref<engine::GameObject> _mainTransform;  // the model's root when empty

    [[nodiscard]] engine::GameObject* MainTransform() { return _mainTransform ? _mainTransform.get() : &game_object(); }
};

} // namespace Common::BaseLogic::MetaGarage
