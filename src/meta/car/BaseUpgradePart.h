#pragma once
// BaseUpgradePart: one upgrade's part on a car's show model: the upgrade it stands for and the
// object that is shown while it is in use (PartTransform). The four swappable categories have a
// class each, so the car's part switcher (CarUpgrade) keeps one list per category; they add
// nothing. The colour parts (ColorUpgradePart) add the renderers the colour goes on.
//
// The parts sit on the model's root object beside the CarUpgrade; their PartTransform objects are
// children of the model. The car model builder sets them up; nothing else changes them.

#include "core/types/CarTypes.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Common::BaseLogic::MetaCar {

class BaseUpgradePart : public engine::Component {
public:
    TypeUpgradeCarEnum _typeUpgradeCar = TypeUpgradeCarEnum::None;
    engine::Ref<engine::GameObject> _partTransform;

    [[nodiscard]] TypeUpgradeCarEnum TypeUpgradeCar() const { return _typeUpgradeCar; }
    // Null once the object is gone.
    [[nodiscard]] engine::GameObject* PartTransform() const { return _partTransform.get(); }
};

class FrontBumperUpgradePart : public BaseUpgradePart {};
class RearBumperUpgradePart : public BaseUpgradePart {};
class WheelUpgradePart : public BaseUpgradePart {};
class SpoilerUpgradePart : public BaseUpgradePart {};

} // namespace Common::BaseLogic::MetaCar
