#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Ref;

namespace {

class Scenes : public test::EngineFixture {
protected:
    void SetUp() override {
        eng().scenes().register_scene("first", [this](const engine::Scene&) { first_obj = GameObject::create("first_obj"); });
        eng().scenes().register_scene("second", [this](const engine::Scene& s) {
            second_obj = GameObject::create("second_obj");
            built_index = s.build_index;
        });
    }
    Ref<GameObject> first_obj, second_obj;
    int built_index = -1;
};

TEST_F(Scenes, LoadSwitchesAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    eng().scenes().load_first("first");
    auto* keeper = GameObject::create("keeper");
    engine::dont_destroy_on_load(keeper);
    Ref<GameObject> keeper_ref(keeper);
    std::vector<std::string> loaded;
    eng().scenes().scene_loaded.subscribe([&](const engine::Scene& s) { loaded.push_back(s.name); });
    EXPECT_TRUE(eng().scenes().load_scene("second"));
    EXPECT_TRUE(first_obj.valid()) << "no switch before the end of the frame";
    step();
    EXPECT_FALSE(first_obj.valid());
    EXPECT_TRUE(second_obj.valid());
    EXPECT_TRUE(keeper_ref.valid());
    EXPECT_EQ(loaded, std::vector<std::string>{"second"});
    EXPECT_EQ(eng().scenes().active_scene().name, "second");
    EXPECT_EQ(built_index, 1);
}

TEST_F(Scenes, ByBuildIndexAndUnknownScenes) {
    eng().scenes().load_first("first");
    engine::LogCapture log;
    EXPECT_FALSE(eng().scenes().load_scene("nowhere"));
    EXPECT_FALSE(eng().scenes().load_scene(7));
    EXPECT_EQ(log.errors(), 2);
    EXPECT_TRUE(eng().scenes().load_scene(1));
    step();
    EXPECT_EQ(eng().scenes().active_scene().name, "second");
}

TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
    eng().scenes().load_first("first");
    auto op = eng().scenes().load_scene_async("second");
    ASSERT_TRUE(op);
    op->allow_scene_activation = false;
    bool completed = false;
    op->on_completed = [&] { completed = true; };
    step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_TRUE(first_obj.valid());
    op->allow_scene_activation = true;
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(completed);
    EXPECT_TRUE(second_obj.valid());
}

} // namespace

namespace {
// Counts the starts of its kind; an object of the first scene made active in the frame the scene
// is left queues one that must never come.
struct CountsStarts : engine::Component {
    static inline int starts = 0;
    void start() override { ++starts; }
};
// Shows its object's inactive child in its update: after the frame's start phase.
struct ShowsChildInUpdate : engine::Component {
    engine::Ref<engine::GameObject> child;
    void update() override {
        if (child) child->set_active(true);
    }
};
} // namespace

TEST_F(Scenes, AComponentEnabledInTheFrameItsSceneGoesNeverStarts) {
    eng().scenes().load_first("first");
    auto* parent = GameObject::create("parent");
    auto* child = GameObject::create("child", parent);
    child->set_active(false);
    child->add_component<CountsStarts>();
    auto* shower = parent->add_component<ShowsChildInUpdate>();
    step(); // the parent starts
    CountsStarts::starts = 0;
    Ref<GameObject> gone(child);
    shower->child = gone;  // its next update shows the child, whose start would come next frame
    EXPECT_TRUE(eng().scenes().load_scene("second"));
    step(); // the child is enabled again in this frame's update, and the scene goes at its end
    EXPECT_FALSE(gone.valid());
    step(2); // the next frames' start phases must not reach the freed component
    EXPECT_EQ(CountsStarts::starts, 0);
}
