#pragma once
// A scene for the car tests: a running engine with the local ads service and the UI (for the
// toast), a fresh data folder and the data manager, plus small stand-in cars made in code (one
// box a piece) so that a catalogue builds in a moment. The stand-in cars have the shape of the
// real ones: a body with a painted and a plain piece, and per swappable category one variant a
// upgrade, each with a painted and a plain piece; the upgrade catalogue offers every variant.

#include "ads/AdsTestSupport.h"
#include "core/GameManager.h"
#include "core/RuntimeConsoleConfig.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Toast.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarController.h"
#include "meta/car/CarModel.h"
#include "meta/car/CarNames.h"
#include "meta/car/UpgradeCarConfig.h"
#include "meta/car/UpgradeController.h"
#include "persistence/DataManager.h"
#include "support/ScopedDataDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace car_test {

namespace MetaCar = Common::BaseLogic::MetaCar;
using MetaCar::CarUpgradeData;
using MetaCar::TypeCarEnum;
using MetaCar::TypeCategoryUpgradeCarEnum;
using MetaCar::TypeUpgradeCarEnum;
using Category = TypeCategoryUpgradeCarEnum;
using Upgrade = TypeUpgradeCarEnum;

inline Upgrade U(const char* name) { return *MetaCar::ParseUpgradeName(name); }

// The colour of colour n (0 is ColorBase) of a stand-in car.
inline glm::vec4 StandInColor(TypeCarEnum car, int n) {
    return {0.1f * static_cast<float>(n + 1), 0.2f + 0.2f * static_cast<float>(car), 0.9f - 0.1f * static_cast<float>(n), 1.0f};
}

inline Common::BaseLogic::Game::Content::PartDescription Box(glm::vec3 at, glm::vec3 size = glm::vec3(0.3f)) {
    Common::BaseLogic::Game::Content::PartDescription part;
    part.shape = Common::BaseLogic::Game::Content::PrimitiveShape::Box;
    part.position = at;
    part.size = size;
    part.color = {0.2f, 0.2f, 0.2f, 1.0f};
    return part;
}

// `variants` upgrades per swappable category (the first ones of each).
inline MetaCar::CarModelDescription StandInCar(TypeCarEnum car, int variants = 5) {
    MetaCar::CarModelDescription d;
    d.car = car;
    d.file = "test/" + std::string(MetaCar::CarName(car)) + ".json";
    d.paint = {0.5f, 0.5f, 0.5f, 1.0f};
    d.body.push_back({Box({0, 0.6f, 0}, {1.8f, 0.6f, 4.0f}), true});
    d.body.push_back({Box({0, 1.1f, 0}, {1.4f, 0.4f, 1.6f}), false});
    for (Category category : MetaCar::kAllCategories) {
        if (category == Category::Color) continue;
        for (int i = 0; i < variants; ++i) {
            MetaCar::CarVariantDescription v;
            v.upgrade = static_cast<Upgrade>(static_cast<int>(MetaCar::BaseUpgrade(category)) + i);
            v.field = MetaCar::UpgradeName(v.upgrade);
            const float z = static_cast<float>(category) - 2.0f;
            v.pieces.push_back({Box({0.3f * static_cast<float>(i), 0.3f, z}), true});
            v.pieces.push_back({Box({0.3f * static_cast<float>(i), 0.7f, z}), false});
            d.Variants(category).push_back(std::move(v));
        }
    }
    for (Category category : MetaCar::kAllCategories) {
        const float n = static_cast<float>(category);
        d.cameras.push_back({category, {n, 1.0f, 2.0f}, {10.0f + n, 20.0f, 0.0f}});
    }
    return d;
}

inline std::shared_ptr<const MetaCar::CarConfig> StandInCars(std::initializer_list<TypeCarEnum> cars, int variants = 5) {
    auto config = std::make_shared<MetaCar::CarConfig>();
    for (TypeCarEnum car : cars) config->_carInformationDataset.push_back(MetaCar::CarConfig::MakeEntry(StandInCar(car, variants)));
    return config;
}

// Prices: colour n and part n cost 100 x n (the first part is free), the last of each list is
// bought with a video. `categories` are configured, in order.
inline std::shared_ptr<MetaCar::UpgradeCarConfig> StandInUpgrades(std::initializer_list<TypeCarEnum> cars, int parts = 5,
                                                                  int categories = 5) {
    auto config = std::make_shared<MetaCar::UpgradeCarConfig>();
    for (int i = 0; i < categories; ++i) {
        MetaCar::CategoryUpgradeCarData c;
        c.typeCategoryUpgradeCar = static_cast<Category>(i);
        config->_categoryUpgradeCarDataset.push_back(c);
    }
    for (TypeCarEnum car : cars) {
        MetaCar::UpgradeCarInformationData offer;
        offer._typeCar = car;
        auto fill = [](MetaCar::UpgradeCarData& e, Category category, Upgrade upgrade, int n, int last) {
            e._typeCategoryUpgradeCar = category;
            e._typeUpgradeCar = upgrade;
            e._costUpgrade = 100 * n;
            e._isAds = n == last;
        };
        for (int n = 0; n <= 5; ++n) {
            MetaCar::ColorUpgradeCarData e;
            fill(e, Category::Color, static_cast<Upgrade>(1 + n), n, 5);
            e._bodyColor = StandInColor(car, n);
            offer._colorUpgradeDataset.push_back(e);
        }
        for (int n = 0; n < parts; ++n) {
            auto upgrade = [n](Category c) { return static_cast<Upgrade>(static_cast<int>(MetaCar::BaseUpgrade(c)) + n); };
            fill(offer._frontBumperUpgradeDataset.emplace_back(), Category::FrontBumper, upgrade(Category::FrontBumper), n, parts - 1);
            fill(offer._rearBumperUpgradeDataset.emplace_back(), Category::RearBumper, upgrade(Category::RearBumper), n, parts - 1);
            fill(offer._wheelUpgradeDataset.emplace_back(), Category::Wheel, upgrade(Category::Wheel), n, parts - 1);
            fill(offer._spoilerUpgradeDataset.emplace_back(), Category::Spoiler, upgrade(Category::Spoiler), n, parts - 1);
        }
        config->_upgradeCarInformationDataset.push_back(std::move(offer));
    }
    return config;
}

// What a purchase reported: exactly one of the three is expected per call.
struct Outcome {
    int success = 0;
    int failed = 0;
    int skipped = 0;
    [[nodiscard]] int calls() const { return success + failed + skipped; }
};

class CarFixture : public test::AdsFixture {
protected:
    using DataManager = Common::BaseLogic::Data::DataManager;

    CarFixture() {
        MakeUi();
        data().Init("CarTest", true, std::nullopt, "EN");
        step(); // the managers start, the save is loaded
    }

    DataManager& data() { return DataManager::Instance(); }
    Common::BaseLogic::Data::SaveMetaCarData& carData() { return data().PlayerData().MetaGameData.SaveMetaCarData; }

    MetaCar::UpgradeController* MakeUpgrades(std::shared_ptr<const MetaCar::UpgradeCarConfig> config, int countToNextCategoryCar = 3) {
        auto meta = std::make_shared<Common::BaseLogic::Meta::MetaGameConfig>();
        meta->_countToNextCategoryCar = countToNextCategoryCar;
        auto* upgrades = engine::GameObject::create("UpgradeController")->add_component<MetaCar::UpgradeController>();
        upgrades->_texts = [](std::string_view key) { return "text:" + std::string(key); };
        upgrades->Init(std::move(config), meta);
        return upgrades;
    }

    MetaCar::CarController* MakeCars(std::shared_ptr<const MetaCar::CarConfig> config) {
        auto* cars = engine::GameObject::create("CarController")->add_component<MetaCar::CarController>();
        cars->Init(std::move(config));
        return cars;
    }

    // A copy of the show model of a car of the catalogue.
    static MetaCar::CarModel* Instantiate(const MetaCar::CarConfig& cars, TypeCarEnum car) {
        const auto* entry = cars.Find(car);
        return entry ? entry->Model()->instantiate()->get_component<MetaCar::CarModel>() : nullptr;
    }

    // Sets the runtime switches the game manager keeps.
    static void SetUnlockAll(bool on) {
        auto runtime = std::make_shared<Common::BaseLogic::RuntimeConsoleConfig>();
        runtime->UnlockAll = on;
        Common::BaseLogic::GameManager::Instance().Init(true, false, Common::BaseLogic::StateGameEnum::Menu, "", 0.0f, runtime);
    }

    // A buy with callbacks that count into `outcome`.
    void Buy(MetaCar::UpgradeController& upgrades, TypeCarEnum car, Category category, Upgrade upgrade, Outcome& outcome) {
        upgrades.BuyUpgrade(car, category, upgrade, [&outcome] { ++outcome.success; }, [&outcome] { ++outcome.failed; },
                            [&outcome] { ++outcome.skipped; });
    }

    [[nodiscard]] const Common::BaseLogic::Data::SaveCarData* Record(TypeCarEnum car) {
        for (const auto& c : carData().CarDataset) {
            if (c.TypeCar == car) return &c;
        }
        return nullptr;
    }

    test_support::ScopedDataDir dir;
};

} // namespace car_test
