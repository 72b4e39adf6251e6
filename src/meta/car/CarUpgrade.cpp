/*
 * Dresses the show model by sending each upgrade entry to the setter of its category. Colour goes
 * through the lookup and then a colour part, while the swappable categories share Show, which
 * switches the part objects on and off. ShownUpgrade reads those same object flags back, so only
 * the colour needs a remembered value, _appliedColor.
 */
#include "meta/car/CarUpgrade.h"

#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "meta/car/CarNames.h"

#include <string>

namespace Common::BaseLogic::MetaCar {

// Entries are applied one by one, so of two wheel entries the later one decides what shows. A
// category without an entry keeps its present look.
void CarUpgrade::SetUpgrade(const std::vector<CarUpgradeData>& upgrades) {
    for (const CarUpgradeData& entry : upgrades) {
        switch (entry.TypeCategoryUpgrade) {
        case TypeCategoryUpgradeCarEnum::Color: SetColor(entry.TypeUpgrade); break;
        case TypeCategoryUpgradeCarEnum::FrontBumper: SetFrontBumper(entry.TypeUpgrade); break;
        case TypeCategoryUpgradeCarEnum::RearBumper: SetRearBumper(entry.TypeUpgrade); break;
        case TypeCategoryUpgradeCarEnum::Wheel: SetWheel(entry.TypeUpgrade); break;
        case TypeCategoryUpgradeCarEnum::Spoiler: SetSpoiler(entry.TypeUpgrade); break;
        default:
            engine::Log::warning("CarUpgrade: category " + std::to_string(static_cast<int>(entry.TypeCategoryUpgrade)) +
                                 " names no category; the entry is skipped");
        }
    }
}

void CarUpgrade::SetColor(TypeUpgradeCarEnum upgrade) {
    const std::string what = std::string(CarName(_typeCar)) + " " + UpgradeName(upgrade);
    // An unset lookup counts as no colour, because calling an empty std::function would throw.
    const auto color = OnGetColorFunc ? OnGetColorFunc(_typeCar, upgrade) : std::nullopt;
    if (!color) {
        engine::Log::warning("CarUpgrade: " + what + " has no colour in the upgrade catalogue; the body keeps its colour");
        return;
    }
    for (const auto& ref : _colorBaseUpgradeParts) {
        const ColorUpgradePart* part = ref.get();
        // The first living part of this upgrade ends the search. _appliedColor changes only on
        // this path, so a failed call leaves the earlier value standing.
        if (!part || part->TypeUpgradeCar() != upgrade) continue;
        part->ApplyColor(*color);
        _appliedColor = upgrade;
        return;
    }
    engine::Log::warning("CarUpgrade: the model of " + std::string(CarName(_typeCar)) + " has no colour part for " +
                         UpgradeName(upgrade) + "; the body keeps its colour");
}

template <class Part>
void CarUpgrade::Show(const std::vector<engine::Ref<Part>>& parts, TypeUpgradeCarEnum upgrade,
                      TypeCategoryUpgradeCarEnum category) {
    // The loop never stops at a match, since the parts after it must still be switched off: with
    // parts A, B, C and upgrade B they end up off, on, off.
    bool shown = false;
    for (const auto& ref : parts) {
        const Part* part = ref.get();
        if (!part) continue;
        const bool match = part->TypeUpgradeCar() == upgrade;
        if (engine::GameObject* object = part->PartTransform()) object->set_active(match);
        shown = shown || match;
    }
    if (!shown) {
        engine::Log::warning("CarUpgrade: the model of " + std::string(CarName(_typeCar)) + " has no " +
                             std::string(CategoryName(category)) + " part for " + UpgradeName(upgrade) +
                             "; the car shows none");
    }
}

void CarUpgrade::SetFrontBumper(TypeUpgradeCarEnum upgrade) {
    Show(_frontBumperUpgradeParts, upgrade, TypeCategoryUpgradeCarEnum::FrontBumper);
}
void CarUpgrade::SetRearBumper(TypeUpgradeCarEnum upgrade) {
    Show(_rearBumperUpgradeParts, upgrade, TypeCategoryUpgradeCarEnum::RearBumper);
}
void CarUpgrade::SetWheel(TypeUpgradeCarEnum upgrade) { Show(_wheelUpgradeParts, upgrade, TypeCategoryUpgradeCarEnum::Wheel); }
void CarUpgrade::SetSpoiler(TypeUpgradeCarEnum upgrade) {
    Show(_spoilerUpgradeParts, upgrade, TypeCategoryUpgradeCarEnum::Spoiler);
}

// The list is emptied first, so a second call does not add the same parts again; the other part
// lists are left alone.
void CarUpgrade::TestGet() {
    _wheelUpgradeParts.clear();
    for (WheelUpgradePart* part : game_object().get_components_in_children<WheelUpgradePart>(true)) {
        _wheelUpgradeParts.emplace_back(part);
    }
}

namespace {

// Answers with the first part in list order whose object is active, which is the flag Show sets;
// dead parts and parts without an object are passed over.
template <class Part>
TypeUpgradeCarEnum ShownIn(const std::vector<engine::Ref<Part>>& parts) {
    for (const auto& ref : parts) {
        const Part* part = ref.get();
        const engine::GameObject* object = part ? part->PartTransform() : nullptr;
        if (object && object->active_self()) return part->TypeUpgradeCar();
    }
    return TypeUpgradeCarEnum::None;
}

} // namespace

// Color falls to the default and gives None, as it switches no objects; AppliedColor answers for
// it.
TypeUpgradeCarEnum CarUpgrade::ShownUpgrade(TypeCategoryUpgradeCarEnum category) const {
    switch (category) {
    case TypeCategoryUpgradeCarEnum::FrontBumper: return ShownIn(_frontBumperUpgradeParts);
    case TypeCategoryUpgradeCarEnum::RearBumper: return ShownIn(_rearBumperUpgradeParts);
    case TypeCategoryUpgradeCarEnum::Wheel: return ShownIn(_wheelUpgradeParts);
    case TypeCategoryUpgradeCarEnum::Spoiler: return ShownIn(_spoilerUpgradeParts);
    default: return TypeUpgradeCarEnum::None;
    }
}

} // namespace Common::BaseLogic::MetaCar
