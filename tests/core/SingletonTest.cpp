/*
 * Checks how Instance() comes by a singleton component: from a live one in the scene, from an
 * object that bears the full name, from a registered template, or from a plain new object. Radio
 * and Lamp are the two test singletons, and the template test uses Lamp. The tests reach the
 * instance through static calls on the class, so they look at object names, object counts and the
 * log to tell which way it came about.
 */
#include "core/Singleton.h"
#include "support/EngineFixture.h"

using Common::BaseLogic::Singleton;
using engine::GameObject;

namespace {

class Radio : public Singleton<Radio> {
public:
    static constexpr std::string_view kFullName = "Tests.Radio";
};

class Lamp : public Singleton<Lamp> {
public:
    static constexpr std::string_view kFullName = "Tests.Lamp";
    static constexpr std::string_view kPrefabName = "";
    // Stays 0 unless the template's builder sets it to 1, so the value tells which way the lamp
    // was made.
    int from_template = 0;
};

class SingletonLookup : public test::EngineFixture {};

TEST_F(SingletonLookup, WithNothingInTheSceneAnObjectNamedAfterTheClassIsMade) {
    EXPECT_FALSE(Radio::IsAwake());
    Radio& r = Radio::Instance();
    EXPECT_TRUE(Radio::IsAwake());
    EXPECT_EQ(r.game_object().name(), "Tests.Radio");
    EXPECT_EQ(&Radio::Instance(), &r) << "a live instance is returned without a new search";
    EXPECT_EQ(eng().world().find_objects_of_type<Radio>().size(), 1u);
}

TEST_F(SingletonLookup, AHandPlacedComponentIsFoundAndUsed) {
    auto* placed = GameObject::create("Speakers")->add_component<Radio>();
    EXPECT_EQ(&Radio::Instance(), placed);
    EXPECT_EQ(eng().world().object_count(), 1u) << "no second object is created";
}

TEST_F(SingletonLookup, AnObjectWithTheFullNameGetsTheComponentAdded) {
    // The "(Clone)" ending does not prevent the match with "Tests.Radio".
    auto* go = GameObject::create("Tests.Radio(Clone)");
    EXPECT_EQ(&Radio::Instance().game_object(), go);
}

TEST_F(SingletonLookup, TwoActiveInstancesAreReportedAndTheFirstIsKept) {
    auto* first = GameObject::create("a")->add_component<Radio>();
    GameObject::create("b")->add_component<Radio>();
    // The capture must exist before Instance() runs, as the message is logged during that search.
    engine::LogCapture log;
    EXPECT_EQ(&Radio::Instance(), first);
    EXPECT_TRUE(log.contains("Too many (2) prefab singletons of type: Tests.Radio"));
}

TEST_F(SingletonLookup, ADestroyedInstanceCountsAsAbsent) {
    Radio& r = Radio::Instance();
    engine::destroy(&r.game_object());
    // A frame runs between the destruction and the check, so nothing is pinned down here about
    // IsAwake() within the same frame.
    step();
    EXPECT_FALSE(Radio::IsAwake());
    // r refers to the destroyed component from here on and must not be used, hence the second
    // reference.
    Radio& again = Radio::Instance();
    EXPECT_TRUE(again.alive());
}

TEST_F(SingletonLookup, ThePrefabTemplateIsUsedWhenPresentAndItsFailureIsSwallowed) {
    engine::Templates::add("Tests.Lamp", [](GameObject& root) { root.add_component<Lamp>()->from_template = 1; });
    EXPECT_EQ(Lamp::Instance().from_template, 1);
    EXPECT_EQ(Lamp::Instance().game_object().name(), "Tests.Lamp(Clone)");
    engine::destroy(&Lamp::Instance().game_object());
    step();
    // Adding under the same name displaces the working builder; if that one still ran,
    // from_template would be 1 below.
    engine::Templates::add("Tests.Lamp", [](GameObject&) { throw std::runtime_error("broken template"); });
    EXPECT_EQ(Lamp::Instance().from_template, 0) << "falls back to a plain new object";
    // Templates are registered through static calls and not through the fixture's engine, so the
    // entry is taken out by hand.
    engine::Templates::remove("Tests.Lamp");
}

TEST_F(SingletonLookup, ActivationEventsFollowEnableAndDisable) {
    std::vector<bool> seen;
    // Subscribing comes before the first Instance() call, because making the object already sends
    // the first true.
    int id = Radio::OnActivated().subscribe([&](bool on) { seen.push_back(on); });
    Radio& r = Radio::Instance();
    r.game_object().set_active(false);
    r.game_object().set_active(true);
    // The handler writes to the local seen by reference, so it has to be gone before the test
    // returns.
    Radio::OnActivated().unsubscribe(id);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

} // namespace
