// The car's show and race models: built from a description, the part switcher shows exactly the
// chosen part of each category and a colour reaches every renderer drawn in the body colour; the
// car controller spawns the current car, replacing the one before, and repairs a stored car the
// catalogue does not hold.

#include "engine/physics/BoxCollider.h"
#include "meta/car/CarFixture.h"
#include "meta/car/ColorUpgradePart.h"

#include <algorithm>
#include <set>

using namespace car_test;

namespace {

class CarModelTest : public CarFixture {
protected:
    // The renderers under a part's object.
    static std::vector<engine::render::MeshRenderer*> Renderers(engine::GameObject& object) {
        return object.get_components_in_children<engine::render::MeshRenderer>(true);
    }
    // The objects of a category's parts that are active.
    template <class Part>
    static std::vector<Upgrade> Shown(const std::vector<engine::Ref<Part>>& parts) {
        std::vector<Upgrade> out;
        for (const auto& part : parts) {
            if (part->PartTransform()->active_self()) out.push_back(part->TypeUpgradeCar());
        }
        return out;
    }
    static std::vector<Upgrade> Shown(MetaCar::CarUpgrade& upgrade, Category category) {
        switch (category) {
        case Category::FrontBumper: return Shown(upgrade._frontBumperUpgradeParts);
        case Category::RearBumper: return Shown(upgrade._rearBumperUpgradeParts);
        case Category::Wheel: return Shown(upgrade._wheelUpgradeParts);
        default: return Shown(upgrade._spoilerUpgradeParts);
        }
    }
    static MetaCar::CarUpgrade::ColorLookup Colors(TypeCarEnum car) {
        auto config = StandInUpgrades({car});
        return [config](TypeCarEnum c, Upgrade u) { return config->BodyColor(c, u); };
    }
};

TEST_F(CarModelTest, ACopyOfTheShowModelHasEveryPartAndStartsWithTheFirstOfEach) {
    auto cars = StandInCars({TypeCarEnum::Car2});
    auto* model = Instantiate(*cars, TypeCarEnum::Car2);
    ASSERT_NE(model, nullptr);
    auto* upgrade = model->GetCarUpgrade();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(model->TypeCar(), TypeCarEnum::Car2);
    EXPECT_EQ(upgrade->_colorBaseUpgradeParts.size(), 6u);
    for (Category category : {Category::FrontBumper, Category::RearBumper, Category::Wheel, Category::Spoiler}) {
        SCOPED_TRACE(std::string(MetaCar::CategoryName(category)));
        EXPECT_EQ(Shown(*upgrade, category), std::vector<Upgrade>{MetaCar::BaseUpgrade(category)});
    }
    EXPECT_EQ(model->_cameraSettingDataset.size(), 5u);
    // The editor aid finds the same wheel parts the builder listed.
    const auto listed = upgrade->_wheelUpgradeParts;
    upgrade->TestGet();
    EXPECT_EQ(upgrade->_wheelUpgradeParts, listed);
}

TEST_F(CarModelTest, OnlyTheChosenPartOfEachCategoryShows) {
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    model->Init(TypeCarEnum::Car1, Colors(TypeCarEnum::Car1));
    struct Case {
        Category category;
        Upgrade upgrade;
    };
    for (const Case& c : {Case{Category::Wheel, U("Wheel3")}, Case{Category::Wheel, U("Wheel5")}, Case{Category::Wheel, U("Wheel1")},
                          Case{Category::FrontBumper, U("FrontBumper2")}, Case{Category::RearBumper, U("RearBumper4")},
                          Case{Category::Spoiler, U("Spoiler5")}}) {
        SCOPED_TRACE(MetaCar::UpgradeName(c.upgrade));
        model->SetUpgrade({{c.category, c.upgrade}});
        EXPECT_EQ(Shown(*model->GetCarUpgrade(), c.category), std::vector<Upgrade>{c.upgrade});
    }
    // One list for every category at once; the others keep what they showed.
    model->SetUpgrade({{Category::FrontBumper, U("FrontBumper4")}, {Category::Spoiler, U("Spoiler2")}});
    EXPECT_EQ(Shown(*model->GetCarUpgrade(), Category::FrontBumper), std::vector<Upgrade>{U("FrontBumper4")});
    EXPECT_EQ(Shown(*model->GetCarUpgrade(), Category::Spoiler), std::vector<Upgrade>{U("Spoiler2")});
    EXPECT_EQ(Shown(*model->GetCarUpgrade(), Category::RearBumper), std::vector<Upgrade>{U("RearBumper4")});

    // A part the model lacks: the whole category hides, and that is logged.
    auto few = StandInCars({TypeCarEnum::Car3}, 2);
    auto* small = Instantiate(*few, TypeCarEnum::Car3);
    engine::LogCapture log;
    small->SetUpgrade({{Category::Wheel, U("Wheel4")}});
    EXPECT_TRUE(Shown(*small->GetCarUpgrade(), Category::Wheel).empty());
    EXPECT_TRUE(log.contains("has no Wheel part for Wheel4"));
}

TEST_F(CarModelTest, AColourReachesEveryRendererOfThePaintWhicheverPartItBelongsTo) {
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    model->Init(TypeCarEnum::Car1, Colors(TypeCarEnum::Car1));
    auto* upgrade = model->GetCarUpgrade();

    // The painted renderers: the body's and one in every variant of every category, shown or not.
    std::set<engine::render::MeshRenderer*> painted;
    for (const auto& ref : upgrade->_colorBaseUpgradeParts) {
        for (const auto& r : ref->MeshRenderers()) painted.insert(r.get());
    }
    EXPECT_EQ(painted.size(), 1u + 4u * 5u);
    for (const auto& part : upgrade->_wheelUpgradeParts) {
        const auto renderers = Renderers(*part->PartTransform());
        EXPECT_EQ(std::count_if(renderers.begin(), renderers.end(), [&](auto* r) { return painted.count(r) > 0; }), 1);
    }

    const glm::vec4 plainBefore = [&] {
        for (auto* r : Renderers(model->game_object())) {
            if (!painted.count(r)) return r->material.base_color;
        }
        return glm::vec4(-1.0f);
    }();
    for (int n : {2, 5, 0}) {
        const Upgrade colour = static_cast<Upgrade>(1 + n);
        SCOPED_TRACE(MetaCar::UpgradeName(colour));
        model->SetUpgrade({{Category::Color, colour}});
        for (auto* r : painted) EXPECT_EQ(r->material.base_color, StandInColor(TypeCarEnum::Car1, n));
        for (auto* r : Renderers(model->game_object())) {
            if (painted.count(r)) continue;
            EXPECT_EQ(r->material.base_color, plainBefore) << "a plain piece keeps its colour";
        }
    }
    // A part switched on after the colour already wears it.
    model->SetUpgrade({{Category::Color, U("Color4")}, {Category::Spoiler, U("Spoiler3")}});
    auto spoiler = std::find_if(upgrade->_spoilerUpgradeParts.begin(), upgrade->_spoilerUpgradeParts.end(),
                                [](const auto& p) { return p->TypeUpgradeCar() == U("Spoiler3"); });
    bool worn = false;
    for (auto* r : Renderers(*(*spoiler)->PartTransform())) worn = worn || r->material.base_color == StandInColor(TypeCarEnum::Car1, 4);
    EXPECT_TRUE(worn);

    // A colour the catalogue does not know leaves the paint as it is.
    model->Init(TypeCarEnum::Car1, [](TypeCarEnum, Upgrade) { return std::optional<glm::vec4>(); });
    engine::LogCapture log;
    EXPECT_NO_THROW(model->SetUpgrade({{Category::Color, U("Color1")}}));
    for (auto* r : painted) EXPECT_EQ(r->material.base_color, StandInColor(TypeCarEnum::Car1, 4));
    EXPECT_TRUE(log.contains("has no colour in the upgrade catalogue"));
}

TEST_F(CarModelTest, EveryCategoryHasItsCameraSettingAndAMissingOneIsNone) {
    auto description = StandInCar(TypeCarEnum::Car1);
    description.cameras.erase(description.cameras.begin() + 3);  // no Wheel setting
    auto config = std::make_shared<MetaCar::CarConfig>();
    config->_carInformationDataset.push_back(MetaCar::CarConfig::MakeEntry(description));
    auto* model = Instantiate(*config, TypeCarEnum::Car1);
    const auto* spoiler = model->GetCameraSetting(Category::Spoiler);
    ASSERT_NE(spoiler, nullptr);
    EXPECT_EQ(spoiler->TypeCategoryUpgrade, Category::Spoiler);
    EXPECT_EQ(spoiler->OffsetCamera, glm::vec3(4.0f, 1.0f, 2.0f));
    EXPECT_EQ(model->GetCameraSetting(Category::Wheel), nullptr);
}

// [SECTION] the car controller

TEST_F(CarModelTest, SpawningAgainReplacesTheShowModel) {
    auto* controller = MakeCars(StandInCars({TypeCarEnum::Car1, TypeCarEnum::Car2}));
    auto* content = engine::GameObject::create("Content");
    controller->_contentCar = content;
    auto* first = controller->SpawnModelCar();
    ASSERT_NE(first, nullptr);
    engine::Ref<MetaCar::CarModel> firstRef(first);
    data().SetCar(TypeCarEnum::Car2);
    controller->Init(controller->GetCarConfig());
    auto* second = controller->SpawnModelCar();
    ASSERT_NE(second, nullptr);
    step();
    EXPECT_FALSE(firstRef.valid());
    EXPECT_EQ(controller->CurrentCarModel(), second);
    EXPECT_EQ(second->TypeCar(), TypeCarEnum::Car2);
    EXPECT_EQ(content->transform().children().size(), 1u);
    EXPECT_EQ(&second->game_object().transform().parent()->game_object(), content);
}

// A driving component as the race layer fits one: it records its start and its sound calls.
class TestRaceCar : public engine::Component, public MetaCar::ICarRaceModel {
public:
    void Init(InputsFunc onGetInputs, MoneyAction onAddMoneyAction, StartAction onStartAction) override {
        inputs = std::move(onGetInputs);
        money = std::move(onAddMoneyAction);
        started = std::move(onStartAction);
        ++inits;
    }
    void SoundCar(bool isRun) override { sounds.push_back(isRun); }
    InputsFunc inputs;
    MoneyAction money;
    StartAction started;
    int inits = 0;
    std::vector<bool> sounds;
};

TEST_F(CarModelTest, TheRaceModelCarriesTheDressableCarAndStartsTheRaceDriver) {
    auto config = std::make_shared<MetaCar::CarConfig>();
    config->_carInformationDataset.push_back(MetaCar::CarConfig::MakeEntry(StandInCar(TypeCarEnum::Car1), "", [](engine::GameObject& root, MetaCar::CarModel& model) {
        root.add_component<TestRaceCar>();
        EXPECT_EQ(model.TypeCar(), TypeCarEnum::Car1);
    }));
    auto* controller = MakeCars(config);
    controller->EnableSoundRaceCar();  // no race car yet: nothing happens
    std::int64_t collected = 0;
    auto* race = controller->SpawnRaceCar([] { return glm::vec3(0.5f, 0.0f, 0.0f); }, [&](std::int64_t m) { collected += m; }, {});
    ASSERT_NE(race, nullptr);
    auto* driver = dynamic_cast<TestRaceCar*>(race);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->inits, 1);
    EXPECT_EQ(driver->inputs().x, 0.5f);
    driver->money(25);
    EXPECT_EQ(collected, 25);
    controller->EnableSoundRaceCar();
    EXPECT_EQ(driver->sounds, std::vector<bool>{false});

    // The visible car is a show model the upgrade controller can dress, inside the car's trigger.
    auto* car = controller->CurrentRaceCarModel();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetCarUpgrade()->_wheelUpgradeParts.size(), 5u);
    auto* trigger = controller->CurrentRaceObject()->get_component<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->is_trigger);
    EXPECT_GE(trigger->size.z, 4.0f);

    // Spawning again replaces it; the show model is left alone.
    engine::Ref<engine::GameObject> firstRace(controller->CurrentRaceObject());
    controller->SpawnRaceCar({}, {}, {});
    step();
    EXPECT_FALSE(firstRace.valid());
    EXPECT_NE(controller->CurrentRaceModel(), nullptr);
}

TEST_F(CarModelTest, WhatCannotBeSpawnedIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    // A race model without a driving component: the car stands there, nothing is started.
    auto* plain = MakeCars(StandInCars({TypeCarEnum::Car1}));
    EXPECT_EQ(plain->SpawnRaceCar({}, {}, {}), nullptr);
    EXPECT_NE(plain->CurrentRaceObject(), nullptr);
    EXPECT_TRUE(log.contains("carries no driving component"));
    EXPECT_NO_THROW(plain->EnableSoundRaceCar());

    // An empty catalogue: nothing to spawn, no exception, the stored car is kept.
    data().SetCar(TypeCarEnum::Car2);
    auto* empty = MakeCars(std::make_shared<MetaCar::CarConfig>());
    EXPECT_EQ(empty->SpawnModelCar(), nullptr);
    EXPECT_EQ(empty->SpawnRaceCar({}, {}, {}), nullptr);
    EXPECT_EQ(carData().CurrentTypeCar, TypeCarEnum::Car2);
    EXPECT_TRUE(log.contains("Car2 is not in the car catalogue"));
}

TEST_F(CarModelTest, AStoredCarTheCatalogueDoesNotHoldIsRepairedToItsFirstCar) {
    carData().CurrentTypeCar = TypeCarEnum::Car3;
    engine::LogCapture log;
    auto* controller = MakeCars(StandInCars({TypeCarEnum::Car2, TypeCarEnum::Car1}));
    EXPECT_EQ(controller->CurrentTypeCar(), TypeCarEnum::Car2);
    EXPECT_EQ(carData().CurrentTypeCar, TypeCarEnum::Car2);
    EXPECT_TRUE(log.contains("stored current car 2 is not in the car catalogue; it becomes Car2"));
    auto* model = controller->SpawnModelCar();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->TypeCar(), TypeCarEnum::Car2);
}

} // namespace
