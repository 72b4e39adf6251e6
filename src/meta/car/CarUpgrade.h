#pragma once
// CarUpgrade: the part switcher of a car's show model. Given the upgrades in use (one entry per
// category), it tints the body with the chosen colour and shows, in each swappable category,
// exactly the part of the chosen upgrade.
//
//     carUpgrade->OnGetColorFunc = lookup;          // the colour of (car, colour upgrade)
//     carUpgrade->SetUpgrade(inUse);                // every entry, in list order, by its category
//
// Applying one entry:
//   Color: asks the colour lookup for (the model's car, the entry's upgrade) and puts the colour
//     on every renderer of the first colour part of that upgrade. A colour the lookup does not
//     know, or an upgrade without a colour part, is logged and changes nothing.
//   the other categories: every part of the category shows its object exactly when its upgrade is
//     the entry's; with no matching part the whole category hides (and that is logged).
// The model keeps the last upgrades applied. Main thread only.

#include "core/types/CarTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "meta/car/BaseUpgradePart.h"
#include "meta/car/ColorUpgradePart.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace Common::BaseLogic::MetaCar {

class CarUpgrade : public engine::Component {
public:
    // The colour of a colour upgrade of a car; empty when the catalogue has none.
    using ColorLookup = std::function<std::optional<glm::vec4>(TypeCarEnum, TypeUpgradeCarEnum)>;

    ColorLookup OnGetColorFunc;
    std::vector<engine::Ref<ColorUpgradePart>> _colorBaseUpgradeParts;
    std::vector<engine::Ref<FrontBumperUpgradePart>> _frontBumperUpgradeParts;
    std::vector<engine::Ref<RearBumperUpgradePart>> _rearBumperUpgradeParts;
    std::vector<engine::Ref<WheelUpgradePart>> _wheelUpgradeParts;
    std::vector<engine::Ref<SpoilerUpgradePart>> _spoilerUpgradeParts;
    TypeCarEnum _typeCar = TypeCarEnum::Car1;

    void SetUpgrade(const std::vector<CarUpgradeData>& upgrades);
    void SetColor(TypeUpgradeCarEnum upgrade);
    void SetFrontBumper(TypeUpgradeCarEnum upgrade);
    void SetRearBumper(TypeUpgradeCarEnum upgrade);
    void SetWheel(TypeUpgradeCarEnum upgrade);
    void SetSpoiler(TypeUpgradeCarEnum upgrade);

    // An aid for building models: fills the wheel list with every wheel part found on the model
    // (this object and its children, inactive ones included).
    void TestGet();

    // The upgrade whose part shows in a swappable category, or None when none shows.
    [[nodiscard]] TypeUpgradeCarEnum ShownUpgrade(TypeCategoryUpgradeCarEnum category) const;
    // The colour upgrade applied last (None before any).
    [[nodiscard]] TypeUpgradeCarEnum AppliedColor() const { return _appliedColor; }

private:
    template <class Part>
    void Show(const std::vector<engine::Ref<Part>>& parts, TypeUpgradeCarEnum upgrade, TypeCategoryUpgradeCarEnum category);

    TypeUpgradeCarEnum _appliedColor = TypeUpgradeCarEnum::None;
};

} // namespace Common::BaseLogic::MetaCar
