/*
 * Checks that a component on a trigger zone hands physics contacts on to callbacks set from
 * outside. A car with a collider is placed outside, inside and outside the zone by setting its
 * position, with several frames run after each move so that physics can notice it. The last part
 * repeats the entry with one callback unset.
 */
#include "core/utilities/TriggerEventReceiver.h"

#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace {

class TriggerEventReceiverTest : public test::EngineFixture {};

TEST_F(TriggerEventReceiverTest, ContactsOfItsObjectReachTheCallbacks) {
    auto* finish = engine::GameObject::create("Finish");
    auto* zone = finish->add_component<engine::SphereCollider>();
    zone->is_trigger = true;
    auto* relay = finish->add_component<Utilities::TriggerEventReceiver>();
    auto* car = engine::GameObject::create("Car");
    car->add_component<engine::SphereCollider>();
    // Starts far from the zone, so there is no contact until the test makes one.
    car->transform().set_position({10, 0, 0});

    std::vector<std::string> seen;
    relay->OnTriggerEnterAction = [&](engine::Collider& c) { seen.push_back("enter " + c.game_object().name()); };
    relay->OnTriggerExitAction = [&](engine::Collider& c) { seen.push_back("exit " + c.game_object().name()); };
    int stays = 0;
    relay->OnTriggerStayAction = [&](engine::Collider&) { ++stays; };

    step(5);
    EXPECT_TRUE(seen.empty());
    car->transform().set_position({0.5f, 0, 0});
    step(10);
    car->transform().set_position({10, 0, 0});
    step(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Car", "exit Car"}));
    // The number of stay calls depends on how many physics steps fit into the frames, so just
    // their presence is checked.
    EXPECT_GT(stays, 0);

    relay->OnTriggerEnterAction = nullptr; // a callback that isn't set is simply skipped
    // The car is left inside the zone, so its exit is still to come when the checks are done.
    car->transform().set_position({0, 0, 0});
    step(5);
    EXPECT_EQ(seen.size(), 2u);
    engine_.reset(); // the callbacks hold this test's locals: the teardown's exits must come now
}

} // namespace
