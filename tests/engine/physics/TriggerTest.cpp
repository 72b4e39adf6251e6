/*
 * Builds small scenes of trigger colliders, lets the engine run, and compares the exact order of
 * enter, stay and exit calls with what is expected. The helpers give each object a collider and a
 * listener that appends lines to a shared journal. A test moves, disables or destroys objects,
 * steps the engine, then takes the journal, which also empties it, so an expectation covers only
 * the calls since the previous take. Since the lists are compared in order, the tests fix who is
 * told first as well as who is told. Tests that loop over cases destroy their objects, step and
 * take once more, so that late exits don't leak into the next case.
 */
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "support/EngineFixture.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::SphereCollider;

namespace {

// Writes every trigger call into a shared journal as "<own object> <event> <other object>".
class Recorder : public engine::Component, public engine::TriggerListener {
public:
    // Keeps a reference, so the journal has to outlive the component and the exits it may receive
    // during engine teardown.
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_trigger_exit(Collider& other) override { note("exit", other); }

    // Runs after the call is noted.
    std::function<void(const char* event, Collider& other)> then;

private:
    // The line is written before the hook runs, so a hook that throws, or that sets off further
    // calls, still leaves its own call in the journal, ahead of the nested ones.
    void note(const char* event, Collider& other) {
        journal_.push_back(name() + " " + event + " " + other.name());
        if (then) {
            then(event, other);
        }
    }
    std::vector<std::string>& journal_;
};

class Triggers : public test::EngineFixture {
protected:
    // Members of this class are destroyed before those of the base fixture. Without the reset
    // here, exits sent while the engine shuts down would be written into vectors that no longer
    // exist. A second reset, after a test has already done one, does nothing.
    ~Triggers() override { engine_.reset(); } // before the journals go
    Triggers() {
        // One fixed step per frame, so each step() is one trigger pass.
        eng().time().set_fixed_delta_time(kFrame);
    }

    // The order in which a test calls these helpers matters: in the expected lists the object made
    // first is the first of its pair to be told.
    GameObject* sphere(const std::string& name, glm::vec3 at, float radius, bool trigger = true) {
        GameObject* go = GameObject::create(name);
        go->transform().set_position(at);
        auto* c = go->add_component<SphereCollider>();
        c->radius = radius;
        c->is_trigger = trigger;
        go->add_component<Recorder>(journal);
        return go;
    }
    GameObject* box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = true) {
        GameObject* go = GameObject::create(name);
        go->transform().set_position(at);
        auto* c = go->add_component<BoxCollider>();
        c->size = size;
        c->is_trigger = trigger;
        go->add_component<Recorder>(journal);
        return go;
    }
    // The journal since the last call.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    // Separates the calls of a listener added in the middle of a run from those of the listener
    // already on the same object.
    std::vector<std::string> second_journal;
};

using Lines = std::vector<std::string>;

TEST_F(Triggers, MovingInStayingAndMovingOutTellsBothSides) {
    sphere("Pickup", {0, 0, 0}, 0.5f);
    // The car is not a trigger, yet it is told as well: one trigger in the pair is enough for both
    // sides to hear.
    GameObject* car = box("Car", {5, 0, 0}, {1, 1, 1}, false);
    step();
    EXPECT_EQ(take(), Lines{});

    car->transform().set_position({0.9f, 0, 0}); // box face at 0.4, inside the sphere's 0.5
    step();
    EXPECT_EQ(take(), (Lines{"Pickup enter Car", "Car enter Pickup"}));
    // Two passes give two pairs of stay lines. The pass that reported the enter sent no stay of
    // its own.
    step(2);
    EXPECT_EQ(take(), (Lines{"Pickup stay Car", "Car stay Pickup", "Pickup stay Car", "Car stay Pickup"}));

    car->transform().set_position({1.1f, 0, 0}); // face at 0.6: apart
    step();
    EXPECT_EQ(take(), (Lines{"Pickup exit Car", "Car exit Pickup"}));
    step(3);
    EXPECT_EQ(take(), Lines{});
    // The exit also drops the contact from the physics world's own count, so no record of the pair
    // is left behind.
    EXPECT_EQ(eng().physics().contact_count(), 0u);
}

TEST_F(Triggers, OnlyPairsWithATriggerReport) {
    struct Case {
        bool a_trigger, b_trigger, reports;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    // Centres 1 apart with radii adding up to 2 overlap in each case, so the trigger flags alone
    // decide whether anything is reported.
    for (const auto& c : cases) {
        GameObject* a = sphere("A", {0, 0, 0}, 1, c.a_trigger);
        GameObject* b = sphere("B", {1, 0, 0}, 1, c.b_trigger);
        step();
        EXPECT_EQ(!take().empty(), c.reports) << "triggers " << c.a_trigger << "," << c.b_trigger;
        engine::destroy(a);
        engine::destroy(b);
        step();
        take();
    }
}

TEST_F(Triggers, NoPassWhileTheGameIsPaused) {
    sphere("Zone", {0, 0, 0}, 1);
    sphere("Ball", {0.5f, 0, 0}, 0.2f);
    // With time standing still no fixed step falls due, so five frames run no pass. The overlap is
    // first noticed after the scale returns, hence an enter and not a stay.
    eng().time().set_time_scale(0.0f);
    step(5);
    EXPECT_EQ(take(), Lines{});
    eng().time().set_time_scale(1.0f);
    step();
    EXPECT_EQ(take(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(Triggers, DisablingEndsContactsAtOnceAndEnablingStartsThemAgain) {
    // Three ways for one side to stop taking part, each telling the exit to both sides at once.
    struct Case {
        const char* what;
        std::function<void(GameObject&)> stop;
        std::function<void(GameObject&)> resume;
    } cases[] = {
        {"collider disabled", [](GameObject& g) { g.get_component<Collider>()->set_enabled(false); },
         [](GameObject& g) { g.get_component<Collider>()->set_enabled(true); }},
        {"object deactivated", [](GameObject& g) { g.set_active(false); }, [](GameObject& g) { g.set_active(true); }},
        {"parent deactivated", [](GameObject& g) { g.parent()->set_active(false); },
         [](GameObject& g) { g.parent()->set_active(true); }},
    };
    for (const auto& c : cases) {
        GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4});
        // The holder exists for the third case, which switches off the parent instead of the ball.
        GameObject* holder = GameObject::create("Holder");
        GameObject* ball = sphere("Ball", {1, 0, 0}, 0.5f, false);
        ball->transform().set_parent(&holder->transform());
        step(2);
        EXPECT_EQ(take(), (Lines{"Zone enter Ball", "Ball enter Zone", "Zone stay Ball", "Ball stay Zone"})) << c.what;

        // No step lies between this call and the next expectation: the exits have to be sent from
        // inside the call that stops the ball.
        c.stop(*ball);
        EXPECT_EQ(take(), (Lines{"Zone exit Ball", "Ball exit Zone"})) << c.what;
        step(2);
        EXPECT_EQ(take(), Lines{}) << c.what;

        c.resume(*ball);
        EXPECT_EQ(take(), Lines{}) << c.what << ": the enter waits for the pass";
        step();
        EXPECT_EQ(take(), (Lines{"Zone enter Ball", "Ball enter Zone"})) << c.what;

        engine::destroy(zone);
        // The ball goes with its holder. If it stayed, the next case would see extra lines from
        // it.
        engine::destroy(holder);
        step();
        take();
    }
}

TEST_F(Triggers, DestroyingDuringAStayTellsTheOtherSideOnceAndNothingAfter) {
    GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4});
    GameObject* ball = sphere("Ball", {1, 0, 0}, 0.5f);
    engine::Ref<Collider> ball_collider = ball->get_component<Collider>();
    step(2);
    take();

    engine::destroy(ball);
    // The object lives to the end of the frame; its own listeners, being destroyed, hear nothing.
    step();
    EXPECT_FALSE(ball_collider.valid());
    // The zone gets the exit but no stay for this frame, because the ball was already marked for
    // destruction when the frame began.
    EXPECT_EQ(take(), (Lines{"Zone exit Ball"}));
    step(3);
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(eng().physics().collider_count(), 1u);
    EXPECT_EQ(eng().physics().contact_count(), 0u);
    EXPECT_TRUE(zone->alive());
}

TEST_F(Triggers, AHandlerDestroyingTheOtherSideDuringAStayIsSafe) {
    GameObject* collector = sphere("Collector", {0, 0, 0}, 1);
    sphere("Coin", {0.5f, 0, 0}, 0.2f);
    sphere("Coin2", {-0.5f, 0, 0}, 0.2f);
    // The coins sit 1 apart with radii adding up to 0.4, so they don't meet and the collector is
    // in both pairs. Acting on stay alone lets the enters pass first and ignores the exits that
    // the destruction itself causes.
    collector->get_component<Recorder>()->then = [](const char* event, Collider& other) {
        if (std::string(event) == "stay") {
            // Destruction is deferred, so the collider passed in remains usable for the rest of
            // the call, and both exits come after both stays.
            engine::destroy(&other.game_object());
        }
    };
    step(); // enters
    take();
    step(); // stays: the collector destroys both coins; they go at the end of this frame
    EXPECT_EQ(take(),
              (Lines{"Collector stay Coin", "Collector stay Coin2", "Collector exit Coin", "Collector exit Coin2"}))
        << "the coins, being destroyed, hear nothing more";
    step();
    EXPECT_EQ(take(), Lines{});
}

TEST_F(Triggers, ExitsOfADestroyedObjectReachTheOtherSideAtTheEndOfTheFrame) {
    sphere("Collector", {0, 0, 0}, 1);
    GameObject* coin = sphere("Coin", {0.5f, 0, 0}, 0.2f);
    step(2);
    take();
    engine::destroy(coin);
    EXPECT_EQ(take(), Lines{});
    // Runs the end-of-frame destruction by itself, without a pass, which shows that the exit comes
    // from the removal and not from a later overlap test.
    eng().world().flush_destroyed();
    EXPECT_EQ(take(), (Lines{"Collector exit Coin"}));
}

TEST_F(Triggers, BreakingUpAPairInsideAnEnterKeepsEachSideInOrder) {
    GameObject* zone = sphere("Zone", {0, 0, 0}, 1);
    GameObject* ball = sphere("Ball", {0.5f, 0, 0}, 0.2f);
    // The zone is told first (it was made first); its handler switches the ball off before the
    // ball hears its enter. The ball must then hear neither the enter nor an exit.
    zone->get_component<Recorder>()->then = [ball](const char* event, Collider&) {
        // Switching the ball off sends the zone its exit from within this handler, so the hook is
        // entered a second time with "exit". The test on the event name lets that nested call fall
        // through.
        if (std::string(event) == "enter") {
            ball->set_active(false);
        }
    };
    step();
    EXPECT_EQ(take(), (Lines{"Zone enter Ball", "Zone exit Ball"}));
    step();
    EXPECT_EQ(take(), Lines{});
}

TEST_F(Triggers, AHandlerThatThrowsIsLoggedAndThePassGoesOn) {
    GameObject* zone = sphere("Zone", {0, 0, 0}, 1);
    sphere("Ball", {0.5f, 0, 0}, 0.2f);
    zone->get_component<Recorder>()->then = [](const char*, Collider&) { throw std::runtime_error("boom"); };
    // Has to exist before the step, since it is there to catch what the pass logs. The zone's line
    // is in the journal because it was noted before the throw, and the ball's because the pass
    // carried on.
    engine::LogCapture log;
    step();
    EXPECT_EQ(take(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_TRUE(log.contains("on_trigger_enter"));
    EXPECT_TRUE(log.contains("boom"));
}

TEST_F(Triggers, TurnedBoxesMeetOnlyWhereTheyReallyOverlap) {
    // A unit box turned 45 degrees about Y reaches 0.707 along X. A sphere of radius 0.1 at
    // x = 0.75 touches it; unturned (reaching 0.5) it would not.
    struct Case {
        float turn_degrees;
        float ball_x;
        bool touching;
    } cases[] = {{45, 0.75f, true}, {0, 0.75f, false}, {45, 0.85f, false}, {0, 0.55f, true}, {90, 0.55f, true}};
    // The ball's near side is its x minus 0.1. At 0.75 that is 0.65, inside 0.707 but outside 0.5;
    // at 0.85 it is 0.75, outside both; at 0.55 it is 0.45, inside the unturned face. A quarter
    // turn leaves the cube's reach at 0.5.
    for (const auto& c : cases) {
        GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1});
        gate->transform().set_euler_angles({0, c.turn_degrees, 0});
        GameObject* ball = sphere("Ball", {c.ball_x, 0, 0}, 0.1f);
        step();
        EXPECT_EQ(!take().empty(), c.touching) << "turn " << c.turn_degrees << " ball at " << c.ball_x;
        engine::destroy(gate);
        engine::destroy(ball);
        step();
        take();
    }
}

TEST_F(Triggers, TwoTurnedBoxesUseTheirOwnAxes) {
    // Two long planks crossing at 90 degrees overlap; turned 45 degrees apart and offset, their
    // bounds overlap while the planks themselves do not.
    GameObject* a = box("PlankA", {0, 0, 0}, {6, 0.2f, 0.2f});
    GameObject* b = box("PlankB", {0, 0, 0}, {6, 0.2f, 0.2f});
    b->transform().set_euler_angles({0, 90, 0});
    step();
    EXPECT_EQ(take(), (Lines{"PlankA enter PlankB", "PlankB enter PlankA"}));

    // Both planks now lie parallel, and the offset is square to their length. Each is only 0.1
    // thick to either side of its line, so 1.41 between the lines leaves a clear gap.
    a->transform().set_euler_angles({0, 45, 0});
    b->transform().set_euler_angles({0, 45, 0});
    b->transform().set_position({1, 0, 1}); // 1.41 to the side of plank A's line
    step();
    EXPECT_EQ(take(), (Lines{"PlankA exit PlankB", "PlankB exit PlankA"}));
    // Each plank's bounds reach about 2.19 from its centre along X and Z, and the centres are 1
    // apart on both axes. A pair counted here shows that the exit was decided by the boxes' own
    // axes and not by the bounds.
    EXPECT_GT(eng().physics().last_pass().bound_pairs, 0u) << "the bounds still overlap";
}

TEST_F(Triggers, ScaleGrowsSpheresByTheirLargestAxisAndBoxesPerAxis) {
    struct Case {
        const char* what;
        bool sphere_target;
        glm::vec3 scale;
        float ball_x;
        bool touching;
    } cases[] = {
        {"sphere r 0.5 scaled 3: reaches 1.5", true, {3, 3, 3}, 1.55f, true},
        {"sphere r 0.5 unscaled", true, {1, 1, 1}, 1.55f, false},
        {"sphere scaled 3 along z only stays round", true, {1, 1, 3}, 1.55f, true},
        {"sphere scaled 3 out of reach", true, {3, 3, 3}, 1.65f, false},
        {"box scaled 4 along x: face at 2", false, {4, 1, 1}, 2.05f, true},
        {"box scaled 4 along z only", false, {1, 1, 4}, 2.05f, false},
        {"box mirrored (-4 along x)", false, {-4, 1, 1}, 2.05f, true},
    };
    // The ball reaches 0.1 towards the target: at 1.55 its near side is 1.45, within a sphere
    // grown to 0.5 * 3 = 1.5, while at 1.65 it is 1.55 and misses. For boxes, 2.05 gives 1.95,
    // within a face at 0.5 * 4 = 2. The mirrored box gives the same face, so the sign of the scale
    // must not matter.
    for (const auto& c : cases) {
        GameObject* target = c.sphere_target ? sphere("Target", {0, 0, 0}, 0.5f) : box("Target", {0, 0, 0}, {1, 1, 1});
        target->transform().set_local_scale(c.scale);
        GameObject* ball = sphere("Ball", {c.ball_x, 0, 0}, 0.1f);
        step();
        EXPECT_EQ(!take().empty(), c.touching) << c.what;
        engine::destroy(target);
        engine::destroy(ball);
        step();
        take();
    }
}

TEST_F(Triggers, ParentsPlaceScaleAndTurnTheVolume) {
    // The collider sits on a child offset by its centre; the parent moves, turns and scales.
    GameObject* parent = GameObject::create("Truck");
    GameObject* child = GameObject::create("Bed", parent);
    auto* bed = child->add_component<BoxCollider>();
    bed->is_trigger = true;
    // The offset is in the child's own space, so the parent's scale and turn apply to it: 1 along
    // Z becomes 2 along world X, which puts the centre at 10 + 2 = 12. Were it ignored, the volume
    // would span 9 to 11 and miss the ball.
    bed->center = {0, 0, 1};
    child->add_component<Recorder>(journal);
    parent->transform().set_position({10, 0, 0});
    parent->transform().set_euler_angles({0, 90, 0}); // +Z of the truck is world +X
    parent->transform().set_local_scale({2, 2, 2});   // the centre is 2 along world +X

    sphere("Ball", {12, 0, 0}, 0.1f);
    step();
    EXPECT_EQ(take(), (Lines{"Bed enter Ball", "Ball enter Bed"}));
    engine::physics::Aabb b = bed->world_bounds();
    // The box is 1 wide before scaling and 2 after, so it reaches 1 to either side of 12.
    EXPECT_NEAR(b.min.x, 11.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 13.0f, 1e-4f);
}

TEST_F(Triggers, CollidersOfOneBodyIgnoreEachOtherAndTheBodyHearsThemAll) {
    GameObject* car = GameObject::create("Car");
    car->add_component<engine::Rigidbody>();
    // The car has a body and a listener but no collider, so whatever it hears comes from the
    // colliders below it.
    car->add_component<Recorder>(journal);
    GameObject* sensor = sphere("Sensor", {0, 0, 0}, 1);
    sensor->transform().set_parent(&car->transform());
    GameObject* wheel = box("Wheel", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    wheel->transform().set_parent(&car->transform());
    step();
    EXPECT_EQ(take(), Lines{}) << "the sensor and the wheel are one body";

    sphere("Coin", {-1.2f, 0, 0}, 0.3f);
    step();
    // The coin spans -1.5 to -0.9, which meets the sensor's edge at -1 but not the wheel, which
    // starts at 0.25. On the car's side the collider's own object is told before the body's
    // object; the coin is told once and is given the sensor, not the car.
    EXPECT_EQ(take(), (Lines{"Sensor enter Coin", "Car enter Coin", "Coin enter Sensor"}));
}

TEST_F(Triggers, ChangesOfBodiesAreSeenByTheNextPass) {
    GameObject* car = GameObject::create("Car");
    car->add_component<engine::Rigidbody>();
    GameObject* sensor = sphere("Sensor", {0, 0, 0}, 1);
    sensor->transform().set_parent(&car->transform());
    // The wheel overlaps the sensor for the whole test and nothing moves. Each enter and exit
    // below comes from a change in which body the colliders belong to.
    GameObject* wheel = sphere("Wheel", {0.5f, 0, 0}, 0.5f);
    wheel->transform().set_parent(&car->transform());
    step();
    EXPECT_EQ(take(), Lines{});

    wheel->transform().set_parent(nullptr); // knocked off: no longer part of the car
    step();
    EXPECT_EQ(take(), (Lines{"Sensor enter Wheel", "Wheel enter Sensor"}));
    wheel->transform().set_parent(&car->transform());
    step();
    EXPECT_EQ(take(), (Lines{"Sensor exit Wheel", "Wheel exit Sensor"}));

    engine::destroy(car->get_component<engine::Rigidbody>());
    step(); // the body goes at the end of this frame
    take();
    step();
    // Both spheres still hang under the car, yet they report: it is the shared body that keeps
    // them apart, not the shared parent.
    EXPECT_EQ(take(), (Lines{"Sensor enter Wheel", "Wheel enter Sensor"}));
    car->add_component<engine::Rigidbody>();
    step();
    EXPECT_EQ(take(), (Lines{"Sensor exit Wheel", "Wheel exit Sensor"}));
}

TEST_F(Triggers, ListenersComeAndGoWithTheirComponents) {
    GameObject* zone = sphere("Zone", {0, 0, 0}, 1);
    sphere("Ball", {0.5f, 0, 0}, 0.2f);
    step();
    take();
    // Only the listener goes. The zone's collider stays, so the contact keeps running and the ball
    // goes on hearing its stays.
    engine::destroy(zone->get_component<Recorder>());
    step();
    EXPECT_EQ(take(), (Lines{"Ball stay Zone"})) << "a listener asked to be destroyed hears nothing more";
    step();
    EXPECT_EQ(take(), (Lines{"Ball stay Zone"}));
    zone->add_component<Recorder>(journal);
    step();
    EXPECT_EQ(take(), (Lines{"Zone stay Ball", "Ball stay Zone"}))
        << "a listener added later joins the running contact";
}

TEST_F(Triggers, MovingFromOneZoneIntoTheNextTellsTheExitFirst) {
    // The far zone is made first on purpose: if the pass simply followed the order of creation,
    // its enter would come before the exit from the near one. The zones are 3 apart with radii
    // adding up to 2, so they don't pair with each other.
    sphere("Second", {3, 0, 0}, 1);
    sphere("First", {0, 0, 0}, 1);
    GameObject* ball = sphere("Ball", {0.5f, 0, 0}, 0.2f);
    step();
    take();
    ball->transform().set_position({2.5f, 0, 0});
    step();
    EXPECT_EQ(take(), (Lines{"First exit Ball", "Ball exit First", "Second enter Ball", "Ball enter Second"}));
}

TEST_F(Triggers, ASceneGoingAwayTellsTheObjectsThatStay) {
    GameObject* gate = box("Gate", {0, 0, 0}, {2, 2, 2});
    engine::dont_destroy_on_load(gate);
    GameObject* car = sphere("Car", {0, 0, 0}, 0.5f);
    step(2);
    take();
    // The exit is sent during this call, with no step needed, and only to the gate, since the
    // car's listener is going away with its scene.
    eng().world().destroy_scene(car->scene_id());
    EXPECT_EQ(take(), (Lines{"Gate exit Car"}));
    EXPECT_EQ(eng().physics().collider_count(), 1u);
    step();
    EXPECT_EQ(take(), Lines{});
}

TEST_F(Triggers, CollidersOnOneObjectNeverPair) {
    GameObject* go = sphere("Both", {0, 0, 0}, 1);
    // Both colliders are triggers around the same point and there is no rigidbody, so sharing one
    // object is enough to keep them from pairing.
    auto* second = go->add_component<BoxCollider>();
    second->is_trigger = true;
    step(2);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(Triggers, ListenersAddedByAHandlerHearFromTheNextCallOn) {
    GameObject* zone = sphere("Zone", {0, 0, 0}, 1);
    sphere("Ball", {0.5f, 0, 0}, 0.2f);
    zone->get_component<Recorder>()->then = [&](const char* event, Collider&) {
        if (std::string(event) == "enter") {
            // Adds to the zone's listeners while they are being told of the enter, which must
            // neither upset that round nor include the newcomer in it. The new recorder has no
            // hook, and the old one acts only on enter, so just one is added.
            zone->add_component<Recorder>(second_journal);
        }
    };
    step();
    EXPECT_TRUE(second_journal.empty());
    step();
    EXPECT_EQ(second_journal, (Lines{"Zone stay Ball"}));
}

TEST_F(Triggers, TheEngineTearsDownWithLiveContacts) {
    sphere("Zone", {0, 0, 0}, 1);
    sphere("Ball", {0.5f, 0, 0}, 0.2f);
    step(2);
    take();
    // Every collider leaves as its object goes (the last made goes first); the side still
    // standing hears the exit, the side being destroyed nothing.
    engine_.reset();
    // The ball was made last and so goes first, while the zone can still listen. By the time the
    // zone goes, the contact has ended and there is no one left to tell.
    EXPECT_EQ(take(), (Lines{"Zone exit Ball"}));
}

} // namespace
