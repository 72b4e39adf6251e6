#pragma once
// UpgradeCarConfig: the catalogue of the car upgrades, read from assets/cars/UpgradeCarConfig.json:
// the upgrade categories in the order they open (each with its tab icon), and per car the
// colours, front bumpers, rear bumpers, wheels and spoilers on offer, in display order, each with
// its icons, its price and whether a rewarded video buys it instead. The colours also carry the
// body colour they paint; ColorBase is the colour of a new car and is never offered.
//
// The file:
//   { "categories": [ {"category": "Color", "icon": "CarCategoryIcon/Color", "name": "car_category_color"}, ... ],
//     "cars": [ { "car": "Car1",
//                 "colors": [ {"upgrade": "ColorBase", "color": "#E8412F"},
//                             {"upgrade": "Color1", "color": "#2D7FF9", "cost": 150}, ... ],
//                 "frontBumpers": [ {"upgrade": "FrontBumper1"}, {"upgrade": "FrontBumper2", "cost": 200},
//                                   {"upgrade": "FrontBumper5", "isAds": true}, ... ],
//                 "rearBumpers": [...], "wheels": [...], "spoilers": [...] }, ... ] }
// An entry's "cost" (0 or less: free), "isAds", "icon" and "iconBig" are optional; the icons
// default to the painted icons "CarIcon/<car>/<upgrade>" and "CarIconBig/<car>/<upgrade>".
// A category's "name" is the localization key of its title.
//
// Checked when read: known fields (an unknown one is a warning), every name known, every
// upgrade of its list's category and named once per car, every car once, the categories in
// their opening order (a category's place in the list is its value: a list out of order is cut
// where it goes wrong), a colour list holding ColorBase. Every problem is reported with the
// file and the field; a broken entry is left out and the rest is kept.
//
// Plain data, shared read-only once loaded.

#include "core/types/CarTypes.h"
#include "engine/services/DataReader.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaCar {

class CategoryUpgradeCarData {
public:
    TypeCategoryUpgradeCarEnum typeCategoryUpgradeCar = TypeCategoryUpgradeCarEnum::Color;
    std::string _upgradeSprite;  // address of the tab icon; may be empty
    std::string _nameKey;        // localization key of the title; may be empty

    [[nodiscard]] TypeCategoryUpgradeCarEnum TypeCategoryUpgradeCar() const { return typeCategoryUpgradeCar; }
    [[nodiscard]] const std::string& UpgradeSprite() const { return _upgradeSprite; }
    [[nodiscard]] const std::string& NameKey() const { return _nameKey; }
};

// One upgrade on offer.
class UpgradeCarData {
public:
    TypeCategoryUpgradeCarEnum _typeCategoryUpgradeCar = TypeCategoryUpgradeCarEnum::Color;
    TypeUpgradeCarEnum _typeUpgradeCar = TypeUpgradeCarEnum::None;
    std::string _modelSprite;     // address of the small icon; may be empty
    std::string _modelBigSprite;  // address of the large icon; may be empty
    std::int64_t _costUpgrade = 0;  // 0 or less: free
    bool _isAds = false;            // a rewarded video buys it

    [[nodiscard]] TypeCategoryUpgradeCarEnum TypeCategoryUpgradeCar() const { return _typeCategoryUpgradeCar; }
    [[nodiscard]] TypeUpgradeCarEnum TypeUpgradeCar() const { return _typeUpgradeCar; }
    [[nodiscard]] const std::string& ModelSprite() const { return _modelSprite; }
    [[nodiscard]] const std::string& ModelBigSprite() const { return _modelBigSprite; }
    [[nodiscard]] std::int64_t CostUpgrade() const { return _costUpgrade; }
    [[nodiscard]] bool IsAds() const { return _isAds; }
    // Neither a price nor a video: put in use without buying.
    [[nodiscard]] bool IsFree() const { return !_isAds && _costUpgrade <= 0; }
};

class ColorUpgradeCarData : public UpgradeCarData {
public:
    glm::vec4 _bodyColor{1.0f};

    [[nodiscard]] const glm::vec4& BodyColor() const { return _bodyColor; }
};
class FrontBumperUpgradeCarData : public UpgradeCarData {};
class RearBumperUpgradeCarData : public UpgradeCarData {};
class WheelUpgradeCarData : public UpgradeCarData {};
class SpoilerUpgradeCarData : public UpgradeCarData {};

// One car's offer.
class UpgradeCarInformationData {
public:
    TypeCarEnum _typeCar = TypeCarEnum::Car1;
    std::vector<ColorUpgradeCarData> _colorUpgradeDataset;
    std::vector<FrontBumperUpgradeCarData> _frontBumperUpgradeDataset;
    std::vector<RearBumperUpgradeCarData> _rearBumperUpgradeDataset;
    std::vector<WheelUpgradeCarData> _wheelUpgradeDataset;
    std::vector<SpoilerUpgradeCarData> _spoilerUpgradeDataset;

    [[nodiscard]] TypeCarEnum TypeCar() const { return _typeCar; }
    [[nodiscard]] const std::vector<ColorUpgradeCarData>& ColorUpgradeDataset() const { return _colorUpgradeDataset; }
    [[nodiscard]] const std::vector<FrontBumperUpgradeCarData>& FrontBumperUpgradeDataset() const { return _frontBumperUpgradeDataset; }
    [[nodiscard]] const std::vector<RearBumperUpgradeCarData>& RearBumperUpgradeDataset() const { return _rearBumperUpgradeDataset; }
    [[nodiscard]] const std::vector<WheelUpgradeCarData>& WheelUpgradeDataset() const { return _wheelUpgradeDataset; }
    [[nodiscard]] const std::vector<SpoilerUpgradeCarData>& SpoilerUpgradeDataset() const { return _spoilerUpgradeDataset; }

    // The entries of a category in list order (none for a value that names no category).
    [[nodiscard]] std::vector<const UpgradeCarData*> Entries(TypeCategoryUpgradeCarEnum category) const;
    // The entry of an upgrade in the list of a category, or null.
    [[nodiscard]] const UpgradeCarData* Find(TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) const;
    [[nodiscard]] const ColorUpgradeCarData* FindColor(TypeUpgradeCarEnum upgrade) const;
};

class UpgradeCarConfig {
public:
    std::vector<UpgradeCarInformationData> _upgradeCarInformationDataset;
    std::vector<CategoryUpgradeCarData> _categoryUpgradeCarDataset;

    [[nodiscard]] const std::vector<UpgradeCarInformationData>& UpgradeCarInformationDataset() const {
        return _upgradeCarInformationDataset;
    }
    [[nodiscard]] const std::vector<CategoryUpgradeCarData>& CategoryUpgradeCarDataset() const {
        return _categoryUpgradeCarDataset;
    }
    // The car's entry, or null.
    [[nodiscard]] const UpgradeCarInformationData* Find(TypeCarEnum car) const;
    // The body colour of a colour upgrade of a car; empty when the catalogue has none.
    [[nodiscard]] std::optional<glm::vec4> BodyColor(TypeCarEnum car, TypeUpgradeCarEnum upgrade) const;

    // The address the catalogue is registered under (RegisterCarAssets).
    static constexpr std::string_view kAddress = "UpgradeCarConfig";
    // assets/cars/UpgradeCarConfig.json of the running game.
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // Reads the JSON text of a catalogue; `file` names it in the messages. Empty only when the
    // text is not a JSON object at all.
    [[nodiscard]] static std::optional<UpgradeCarConfig> Parse(std::string_view text, const std::string& file,
                                                               engine::DataIssues& issues);
    [[nodiscard]] static std::optional<UpgradeCarConfig> Load(const std::filesystem::path& path, engine::DataIssues& issues);
    // DefaultPath() as a shared asset; an empty catalogue (logged) when the file is broken.
    [[nodiscard]] static std::shared_ptr<const UpgradeCarConfig> LoadDefault();
};

// The painted icons' addresses of an upgrade of a car.
[[nodiscard]] std::string CarIconAddress(TypeCarEnum car, TypeUpgradeCarEnum upgrade, bool big);
inline constexpr std::string_view kCarIconPrefix = "CarIcon/";
inline constexpr std::string_view kCarIconBigPrefix = "CarIconBig/";
inline constexpr std::string_view kCategoryIconPrefix = "CarCategoryIcon/";

} // namespace Common::BaseLogic::MetaCar
