// The race car and its steering: the drag becomes the steering value, the steering places the car
// within the road of the level, pickups and the finish line are met however fast the car goes.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/sound/SoundClip.h"
#include "engine/runtime/Engine.h"
#include "meta/race/CarRaceModel.h"
#include "meta/race/FinishPlatform.h"
#include "meta/race/InputsController.h"
#include "meta/race/WorldObstacleMoney.h"
#include "meta/race/RaceTrackFixture.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace race_test {
namespace {

using Common::BaseLogic::MetaRace::CarRaceModel;
using Common::BaseLogic::MetaRace::Inputs::InputsController;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Ticks the steering and the car as the update dispatcher does in the Game state: the input and
// the car's input feed every frame, the car's drive every physics step.
class Drive : public engine::Component {
public:
    InputsController* inputs = nullptr;
    CarRaceModel* car = nullptr;
    void update() override {
        if (inputs) inputs->OnUpdate();
        if (car) car->OnUpdate();
    }
    void fixed_update() override {
        if (car) car->OnFixedUpdate();
    }
};

class RaceCar : public TrackFixture {
protected:
    // A race car as the car catalogue fits one: a 1.8 m wide, 4 m long box trigger on its root, the
    // trigger relay and the driving component; no visible model, no acceleration.
    CarRaceModel& MakeCar(glm::vec3 at = glm::vec3(0.0f), float speed = 18.0f) {
        auto* root = engine::GameObject::create("RaceCar");
        root->transform().set_position(at);
        auto* box = root->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->center = {0.0f, 0.6f, 0.0f};
        box->size = {1.8f, 1.2f, 4.0f};
        auto* relay = root->add_component<TriggerEventReceiver>();
        relay->_collider = box;
        auto* car = root->add_component<CarRaceModel>();
        car->_triggerEventReceiver = relay;
        car->_collider = box;
        car->_moveSpeedZ = speed;
        car->_accelerationSeconds = 0.0f;
        car->Init([this] { return steer; }, [this](std::int64_t money) { paid.push_back(money); }, [this] { ++starts; });
        return *car;
    }
    Drive& Driving(CarRaceModel& car, InputsController* inputs = nullptr) {
        auto* drive = engine::GameObject::create("Drive")->add_component<Drive>();
        drive->car = &car;
        drive->inputs = inputs;
        return *drive;
    }
    InputsController& MakeInputs(float deadZone, float width) {
        auto* inputs = engine::GameObject::create("Inputs")->add_component<InputsController>();
        inputs->_deadZonePercent = deadZone;
        inputs->OnGetScreenWidthFunc = [width] { return width; };
        inputs->IsPointerOverInterfaceFunc = [this] { return overInterface; };
        inputs->Init();
        inputs->Blocked(false);
        return *inputs;
    }
    // Where the finger is from the next frame on, and whether it is down.
    void Finger(float x, bool down) {
        fingerX = x;
        fingerDown = down;
        if (fingerHook == 0) {
            fingerHook = eng().add_hook(engine::FramePhase::Input, [this] {
                eng().input().set_mouse_position({fingerX, 300.0f});
                eng().input().set_mouse_button(0, fingerDown);
            });
        }
    }
    // A money pickup of the shipped kind lying on the road at `at`.
    WorldObstacleMoney& Coin(glm::vec3 at, std::int64_t cost) {
        if (content.Locations.empty()) Content({Describe()});
        auto* money = content.Locations[0].money->instantiate()->get_component<WorldObstacleMoney>();
        money->transform().set_position(at);
        money->_cost = cost;
        return *money;
    }

    glm::vec3 steer{0.0f};
    std::vector<std::int64_t> paid;
    int starts = 0;
    bool overInterface = false;
    float fingerX = 0.0f;
    bool fingerDown = false;
    int fingerHook = 0;
};

// [SECTION] the steering table

struct SteerCase {
    const char* name;
    float deadZone;      // share of the screen width for full deflection
    float width;         // screen width in pixels
    float pressX, dragX; // where the finger went down and where it is now
    float roadHalfWidth; // the level's road (NaN: not a width)
    float carStartX;
    float steering;      // expected steering value
    float carX;          // expected x of the car after one step (where it stands when it waits)
};

const SteerCase kSteerCases[] = {
    // 135 px of 270 px full deflection: half, 5 m with 10 m per unit
    {"HalfRight", 0.25f, 1080.0f, 500.0f, 635.0f, 12.0f, 0.0f, 0.5f, 5.0f},
    {"FullLeft", 0.25f, 1080.0f, 500.0f, 230.0f, 12.0f, 0.0f, -1.0f, -10.0f},
    // from where the car stood at touch-down
    {"FromWhereItStood", 0.25f, 1080.0f, 500.0f, 365.0f, 12.0f, 3.0f, -0.5f, -2.0f},
    // dragging beyond full deflection reads more than 1; the road holds the car (12 - 0.9 - 0.4)
    {"PastFullDeflection", 0.25f, 1080.0f, 100.0f, 1000.0f, 12.0f, 0.0f, 900.0f / 270.0f, 10.7f},
    {"NarrowRoad", 0.25f, 1080.0f, 500.0f, 635.0f, 4.0f, 0.0f, 0.5f, 2.7f},
    // a wide road lets the car reach its edges, further than any fixed bound would
    {"WideRoad", 0.25f, 1080.0f, 100.0f, 586.0f, 20.0f, 0.0f, 1.8f, 18.0f},
    {"WideRoadEdge", 0.25f, 1080.0f, 100.0f, 1000.0f, 20.0f, 0.0f, 900.0f / 270.0f, 18.7f},
    // a road too narrow for the car: it keeps to the middle
    {"RoadNarrowerThanTheCar", 0.25f, 1080.0f, 500.0f, 635.0f, 0.5f, 0.0f, 0.5f, 0.0f},
    // a dead zone that is not a share above 0 steers with the default quarter, never NaN
    {"DeadZoneZero", 0.0f, 1080.0f, 500.0f, 635.0f, 12.0f, 0.0f, 0.5f, 5.0f},
    {"DeadZoneNegative", -0.5f, 1080.0f, 500.0f, 635.0f, 12.0f, 0.0f, 0.5f, 5.0f},
    {"DeadZoneNaN", kNaN, 1080.0f, 500.0f, 635.0f, 12.0f, 0.0f, 0.5f, 5.0f},
    {"DeadZoneInfinite", std::numeric_limits<float>::infinity(), 1080.0f, 500.0f, 635.0f, 12.0f, 0.0f, 0.5f, 5.0f},
    // an unknown screen width reads no steering (and the car keeps waiting)
    {"WidthZero", 0.25f, 0.0f, 500.0f, 635.0f, 12.0f, 1.0f, 0.0f, 1.0f},
    {"WidthNaN", 0.25f, kNaN, 500.0f, 635.0f, 12.0f, 1.0f, 0.0f, 1.0f},
    // a press without sideways motion does not start the car
    {"StillFinger", 0.25f, 1080.0f, 500.0f, 500.0f, 12.0f, 0.0f, 0.0f, 0.0f},
    // a road width that is not a number leaves the bounds as they were (±7)
    {"RoadWidthNaN", 0.25f, 1080.0f, 100.0f, 1000.0f, kNaN, 0.0f, 900.0f / 270.0f, 7.0f},
};

class SteeringTable : public RaceCar, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTable, TheDragPlacesTheCarWithinTheRoad) {
    const SteerCase& c = GetParam();
    engine::Log::set_console(false);  // the repaired values are logged
    InputsController& inputs = MakeInputs(c.deadZone, c.width);
    CarRaceModel& car = MakeCar({c.carStartX, 0.0f, 0.0f});
    car.SetRoadHalfWidth(c.roadHalfWidth);
    car.OnGetInputs = [&inputs] { return glm::vec3(inputs.MoveDirectHorizontal(), 0.0f, inputs.MoveDirectVertical()); };
    Driving(car, &inputs);

    Finger(c.pressX, true);
    step();
    EXPECT_EQ(inputs.MoveDirectHorizontal(), 0.0f) << "the frame of the press reads 0";
    EXPECT_TRUE(car.IsBlock()) << "the car waits for the first sideways drag";
    Finger(c.dragX, true);
    step();
    EXPECT_FALSE(std::isnan(inputs.MoveDirectHorizontal()));
    EXPECT_NEAR(inputs.MoveDirectHorizontal(), c.steering, 1e-4f);
    step();  // the step after the feed: the car is where the finger puts it
    const glm::vec3 at = car.transform().position();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.z));
    EXPECT_NEAR(at.x, c.carX, 1e-4f);
    EXPECT_EQ(car.IsBlock(), c.steering == 0.0f);
    EXPECT_EQ(starts, c.steering == 0.0f ? 0 : 1);
    if (c.steering == 0.0f) {
        EXPECT_EQ(at.z, 0.0f) << "a waiting car does not move";
    }
    engine::Log::set_console(true);
}

INSTANTIATE_TEST_SUITE_P(Race, SteeringTable, ::testing::ValuesIn(kSteerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceCar, LiftingTheFingerKeepsTheCarsPlaceAndAPressOnTheInterfaceIsNoDrag) {
    InputsController& inputs = MakeInputs(0.25f, 1080.0f);
    CarRaceModel& car = MakeCar();
    car.SetRoadHalfWidth(12.0f);
    car.OnGetInputs = [&inputs] { return glm::vec3(inputs.MoveDirectHorizontal(), 0.0f, 0.0f); };
    Driving(car, &inputs);
    Finger(500.0f, true);
    step();
    Finger(635.0f, true);
    step(2);
    EXPECT_NEAR(car.transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(car.CurrentAngelRotate(), 0.0f) << "the model turned into the move";
    // Held still: the car keeps its x and the model turns towards its left turn, as far as it goes.
    step(3);
    EXPECT_NEAR(car.transform().position().x, 5.0f, 1e-4f);
    EXPECT_LT(car.CurrentAngelRotate(), 0.0f);
    step(60);
    EXPECT_EQ(car.CurrentAngelRotate(), -car._angelRotate);
    Finger(635.0f, false);
    step(2);
    EXPECT_EQ(inputs.MoveDirectHorizontal(), 0.0f);
    EXPECT_NEAR(car.transform().position().x, 5.0f, 1e-4f) << "lifting the finger leaves the car where it is";
    EXPECT_EQ(car.CurrentAngelRotate(), 0.0f) << "and straightens the model at once";
    const float z = car.transform().position().z;
    EXPECT_GT(z, 0.0f);
    // A new drag starts from where the car is now; a press on a button is not one.
    overInterface = true;
    Finger(100.0f, true);
    step();
    Finger(1000.0f, true);
    step(2);
    EXPECT_FALSE(inputs.ActiveInput());
    EXPECT_NEAR(car.transform().position().x, 5.0f, 1e-4f);
    overInterface = false;
    Finger(1000.0f, false);
    step();
    Finger(500.0f, true);
    step();
    Finger(365.0f, true);
    step(2);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1e-4f);
}

TEST_F(RaceCar, ABlockedDragGoesOnFromWhereTheFingerIsWhenTheSteeringIsFreedAgain) {
    InputsController& inputs = MakeInputs(0.25f, 1080.0f);
    Driving(MakeCar(), &inputs);
    Finger(500.0f, true);
    step();
    Finger(600.0f, true);
    step();
    inputs.Blocked(true);
    EXPECT_TRUE(inputs.SaveTouch());
    step();
    EXPECT_EQ(inputs.MoveDirectHorizontal(), 0.0f) << "blocked steering reads 0";
    Finger(700.0f, true);
    step();
    inputs.Blocked(false);
    EXPECT_TRUE(inputs.ActiveInput());
    EXPECT_EQ(inputs.StartPos(), 700.0f);
    Finger(835.0f, true);
    step();
    EXPECT_NEAR(inputs.MoveDirectHorizontal(), 0.5f, 1e-5f);
    // A finger lifted while blocked has ended its drag.
    inputs.Blocked(true);
    Finger(835.0f, false);
    step();
    inputs.Blocked(false);
    EXPECT_FALSE(inputs.ActiveInput());
}

TEST_F(RaceCar, ASteeringValueThatIsNotANumberNeverReachesTheCar) {
    CarRaceModel& car = MakeCar({2.0f, 0.0f, 0.0f});
    Driving(car);
    steer = {kNaN, 0.0f, kNaN};
    step(3);
    EXPECT_TRUE(car.IsBlock()) << "not a number is no steering";
    steer = {0.1f, 0.0f, 0.0f};
    step(2);
    steer = {kNaN, 0.0f, 0.0f};
    step(2);
    const glm::vec3 at = car.transform().position();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.z));
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
}

// [SECTION] pickups and the finish, swept along the way

class FastCar : public RaceCar, public ::testing::WithParamInterface<float> {};

TEST_P(FastCar, EveryPickupOnTheWayPaysOnceHoweverFastTheCarGoes) {
    const float speed = GetParam();
    CarRaceModel& car = MakeCar(glm::vec3(0.0f), speed);
    car.SetRoadHalfWidth(12.0f);
    Driving(car);
    // Coins straight ahead every 7 m, and one off to the side the car never passes.
    std::int64_t expected = 0;
    for (int i = 1; i <= 20; ++i) {
        Coin({0.0f, 0.5f, 7.0f * static_cast<float>(i)}, i);
        expected += i;
    }
    WorldObstacleMoney& aside = Coin({9.0f, 0.5f, 30.0f}, 1000);
    steer = {0.0001f, 0.0f, 0.0f};  // the least sideways drag starts it
    step_until([&] { return car.transform().position().z > 200.0f; }, 20000);
    std::int64_t total = 0;
    for (std::int64_t p : paid) total += p;
    EXPECT_EQ(paid.size(), 20u) << "at " << speed << " m/s";
    EXPECT_EQ(total, expected);
    EXPECT_FALSE(aside.IsDead());
}

INSTANTIATE_TEST_SUITE_P(Race, FastCar, ::testing::Values(18.0f, 600.0f, 6000.0f));

TEST_F(RaceCar, AFastSwipeAcrossTheRoadTakesThePickupOnTheWay) {
    CarRaceModel& car = MakeCar({-9.0f, 0.0f, 0.0f}, 6.0f);
    car.SetRoadHalfWidth(12.0f);
    Driving(car);
    Coin({0.0f, 0.5f, 1.0f}, 25);
    steer = {1.8f, 0.0f, 0.0f};  // -9 to +9 in one step
    step(2);
    EXPECT_NEAR(car.transform().position().x, 9.0f, 1e-4f);
    EXPECT_EQ(paid, std::vector<std::int64_t>{25});
}

TEST_F(RaceCar, ASecondContactWithTheSamePickupPaysNothing) {
    CarRaceModel& car = MakeCar();
    WorldObstacleMoney& coin = Coin({0.0f, 0.5f, 50.0f}, 30);
    engine::Collider* collider = coin._collider.get();
    ASSERT_NE(collider, nullptr);
    car.CheckCollider(*collider);
    car.CheckCollider(*collider);
    EXPECT_EQ(paid, std::vector<std::int64_t>{30});
}

TEST_P(FastCar, TheFinishLineIsMetHoweverFastTheCarGoes) {
    const float speed = GetParam();
    int finishes = 0;
    CarRaceModel* car = nullptr;
    LevelController& track = [&]() -> LevelController& {
        Content({Describe()});
        auto config = std::make_shared<LevelsInforationConfig>();
        config->_levelData = {Level({1.0f, 4.0f})};
        content.Levels = config;
        engine::GameObject* parent = engine::GameObject::create("Track");
        spawn = engine::GameObject::create("Spawn", parent);
        controller = engine::GameObject::create("Controller", parent)->add_component<LevelController>();
        controller->_spawnLocationObjectsTransform = spawn;
        controller->_locations = content.BuildLocations(parent);
        controller->InitAction([&] { ++finishes; }, [&]() -> engine::Transform* { return car ? &car->transform() : nullptr; });
        controller->Init(content.Levels, content.Objects, 0, &random);
        return *controller;
    }();
    ASSERT_NE(track.FinishPlatform(), nullptr);
    car = &MakeCar(glm::vec3(0.0f), speed);
    Driving(*car);
    steer = {0.0001f, 0.0f, 0.0f};
    step_until([&] { return car->transform().position().z > 300.0f; }, 20000);
    EXPECT_EQ(finishes, 1) << "at " << speed << " m/s";
}

// [SECTION] the engine sound

TEST_F(RaceCar, TheEngineIdlesAtTheStartRunsWhileDrivingFollowsTheSpeedAndStopsWithTheCar) {
    auto& sound = static_cast<engine::HeadlessSoundService&>(eng().sound());
    ASSERT_TRUE(sound.add_clip("engine_loop", std::make_shared<engine::SoundClip>(engine::SoundClip::silence(0.5))));
    CarRaceModel& car = MakeCar();
    car._accelerationSeconds = 1.0f;
    Driving(car);
    auto heard = [&](int id) {
        const auto* voice = sound.output(id);
        return voice && !voice->paused && voice->gain > 0.0f;
    };
    auto gain = [&](int id) { return sound.output(id) ? sound.output(id)->gain : -1.0f; };
    ASSERT_GE(car.IdleAudio(), 0);
    ASSERT_GE(car.RunAudio(), 0);
    ASSERT_GE(car.RunLowAudio(), 0);
    EXPECT_FALSE(heard(car.IdleAudio()) || heard(car.RunAudio()) || heard(car.RunLowAudio())) << "all start paused";
    car.SoundCar(false);  // the race begins: the idle engine
    step();
    EXPECT_TRUE(heard(car.IdleAudio()));
    EXPECT_FALSE(heard(car.RunAudio()) || heard(car.RunLowAudio()));
    steer = {0.2f, 0.0f, 0.0f};
    step(6);
    EXPECT_FALSE(heard(car.IdleAudio())) << "driving: the running engine";
    EXPECT_TRUE(car.IsRunSound());
    const float lowEarly = gain(car.RunLowAudio()), highEarly = gain(car.RunAudio());
    EXPECT_GT(lowEarly, highEarly) << "slow: mostly the low pitch";
    step(90);
    EXPECT_NEAR(car.SpeedShare(), 1.0f, 1e-5f);
    EXPECT_GT(gain(car.RunAudio()), highEarly) << "the high pitch grows with the speed";
    EXPECT_LT(gain(car.RunLowAudio()), lowEarly);
    // The finish: the car stops where it is; its loops keep their state until the race stops all sounds.
    car.EndGame();
    const glm::vec3 at = car.transform().position();
    step(10);
    EXPECT_EQ(car.transform().position(), at);
    EXPECT_TRUE(car.IsRunSound());
}

} // namespace
} // namespace race_test
