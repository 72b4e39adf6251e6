/*
 * Drives the engine frame by frame and checks which component callbacks run, in which order, and
 * what references and world queries report as objects come and go. Recorder components write each
 * callback to one shared journal, and most tests compare the whole journal, so an extra or missing
 * call fails as surely as a misplaced one. Tests clear it midway to judge only what follows.
 * Immediate effects are checked before step() and deferred ones after it, so moving a step()
 * changes what a test proves.
 */
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

// Kept outside the recorders so that entries such as "a.destroy" can still be read once the
// component that wrote them is gone.
std::vector<std::string> journal;

// Turns every callback into a "tag.callback" entry. The tag tells recorders apart when a test uses
// several, as with "first" and "second" in the template test.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void awake() override { journal.push_back(tag_ + ".awake"); }
    void on_enable() override { journal.push_back(tag_ + ".enable"); }
    void start() override { journal.push_back(tag_ + ".start"); }
    void update() override { journal.push_back(tag_ + ".update"); }
    void late_update() override { journal.push_back(tag_ + ".late"); }
    void on_disable() override { journal.push_back(tag_ + ".disable"); }
    void on_destroy() override { journal.push_back(tag_ + ".destroy"); }
    void on_application_quit() override { journal.push_back(tag_ + ".quit"); }

private:
    std::string tag_;
};

// Deliberately not a Component: queries for it must find components through a second base class.
// The virtual destructor makes it polymorphic, which the dynamic_cast back to Tagged in the
// per-type list test needs.
struct Marker {
    virtual ~Marker() = default;
};
class Tagged : public Component, public Marker {};

class Lifecycle : public test::EngineFixture {
protected:
    // The journal is global, so without this entries from an earlier test in the same process
    // would show up here.
    void SetUp() override { journal.clear(); }
};

TEST_F(Lifecycle, CallsComeInTheUsualOrderAcrossFrames) {
    auto* go = GameObject::create("a");
    go->add_component<Recorder>("a");
    // Awake and enable run inside add_component, before any frame; start waits for the first step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable"}));
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.late"}));
    journal.clear();
    engine::destroy(go);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    step();
    // An object on its way out is not ticked again.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, DestroyedObjectsAreNotTickedAndRefsReadEmpty) {
    auto* go = GameObject::create("a");
    auto* r = go->add_component<Recorder>("a");
    // The refs are taken while both objects live. After the step that destroys them only the refs
    // are asked, and the raw pointers are not followed again.
    Ref<GameObject> go_ref(go);
    Ref<Recorder> r_ref(r);
    step();
    journal.clear();
    engine::destroy(go);
    EXPECT_TRUE(go_ref.valid()) << "still usable until the end of the frame";
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "a.destroy"}));
    EXPECT_FALSE(go_ref.valid());
    EXPECT_FALSE(r_ref.valid());
    EXPECT_EQ(r_ref.get(), nullptr);
    journal.clear();
    // One more frame shows that disable and destroy are not delivered a second time.
    step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, InactiveObjectsWaitForAwakeAndStopTicking) {
    auto* parent = GameObject::create("p");
    // Switched off before the child exists, so the child is inactive from its creation although
    // its own flag is on.
    parent->set_active(false);
    auto* child = GameObject::create("c", parent);
    child->add_component<Recorder>("c");
    EXPECT_TRUE(journal.empty()) << "no awake while inactive in the hierarchy";
    step();
    EXPECT_TRUE(journal.empty());
    parent->set_active(true);
    // The held-back awake and enable arrive within set_active itself, without a step.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.enable"}));
    step();
    journal.clear();
    parent->set_active(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
    EXPECT_FALSE(child->active_in_hierarchy());
    // The parent's switch changes only the state in the hierarchy; the child's own flag stays on,
    // so it comes back with the parent.
    EXPECT_TRUE(child->active_self());
    step();
    // The journal was not cleared before the step, so the single entry proves the frame added
    // nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStartUntilEnabled) {
    auto* go = GameObject::create("a");
    auto* r = go->add_component<Recorder>("a");
    // Awake and enable have already run in add_component, so this adds a disable entry and leaves
    // start pending.
    r->set_enabled(false);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable", "a.disable"}));
    journal.clear();
    r->set_enabled(true);
    step();
    // Awake is not repeated on enabling again, while the pending start comes just before the first
    // update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(Lifecycle, BatchDelaysAwakeUntilTheWholeCopyExists) {
    auto t = engine::Templates::add("Pair", [](GameObject& root) {
        root.add_component<Recorder>("first");
        EXPECT_TRUE(journal.empty()) << "awake must wait for the end of the instantiation";
        auto* child = GameObject::create("child", &root);
        child->add_component<Recorder>("second");
    });
    GameObject* copy = t->instantiate();
    EXPECT_EQ(copy->name(), "Pair(Clone)");
    // Each component gets its awake and enable as a pair before the next component's turn; it is
    // not all awakes first and then all enables.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.awake", "first.enable", "second.awake", "second.enable"}));
    // Templates are registered through static calls under a name, so the test takes its entry out
    // again by hand.
    engine::Templates::remove("Pair");
}

TEST_F(Lifecycle, QuitReachesEveryAwokenComponentOnce) {
    GameObject::create("a")->add_component<Recorder>("a");
    step();
    journal.clear();
    eng().shutdown();
    eng().shutdown();
    // Exactly one entry after two shutdowns: the second call must not repeat the quit, and no
    // disable or destroy is recorded.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.quit"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    // Adds a recorder from inside a running update. The done_ flag limits this to one; otherwise
    // the second frame would add another and its awake and enable would spoil the expected
    // journal.
    class Spawner : public Component {
    protected:
        void update() override {
            if (!done_) {
                done_ = true;
                game_object().add_component<Recorder>("late");
            }
        }
        bool done_ = false;
    };
    GameObject::create("s")->add_component<Spawner>();
    step();
    // Awake and enable run at once even in the middle of a frame, but the newcomer gets no start,
    // update or late_update until the next step, not even the late_update of this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake", "late.enable"}));
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake", "late.enable", "late.start", "late.update", "late.late"}));
}

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    class Thrower : public Component {
    protected:
        void update() override { throw std::runtime_error("kaput"); }
    };
    engine::LogCapture log;
    GameObject::create("bad")->add_component<Thrower>();
    GameObject::create("good")->add_component<Recorder>("good");
    step();
    EXPECT_TRUE(log.contains("kaput"));
    // The log must also name the object whose callback threw, not just carry the exception's text.
    EXPECT_TRUE(log.contains("'bad'"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good.update"), journal.end());
}

TEST_F(Lifecycle, FindByTypeInterfaceAndName) {
    auto* a = GameObject::create("alpha");
    auto* tagged = a->add_component<Tagged>();
    auto* b = GameObject::create("beta");
    b->set_active(false);
    // Added while beta is inactive, so this component has not awoken, yet the query that includes
    // inactive objects must still count it: 1 without the flag, 2 with it.
    b->add_component<Tagged>();
    EXPECT_EQ(eng().world().find_object_of_type<Tagged>(), tagged);
    EXPECT_EQ(eng().world().find_object_of_type<Marker>(), tagged) << "found by interface";
    EXPECT_EQ(eng().world().find_objects_of_type<Marker>().size(), 1u) << "inactive objects are skipped";
    EXPECT_EQ(eng().world().find_objects_of_type<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::find("alpha"), a);
    EXPECT_EQ(GameObject::find("beta"), nullptr) << "find by name sees active objects only";
    EXPECT_EQ(a->get_component<Marker>(), tagged);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenAndOnDestroyMayDestroyMore) {
    // Asks for another object's destruction from within its own, that is, while the engine is
    // already destroying.
    class Chain : public Component {
    public:
        GameObject* next = nullptr;

    protected:
        void on_destroy() override { engine::destroy(next); }
    };
    auto* parent = GameObject::create("p");
    auto* child = GameObject::create("c", parent);
    auto* other = GameObject::create("o");
    parent->add_component<Chain>()->next = other;
    Ref<GameObject> c(child), o(other);
    engine::destroy(parent);
    // A single step must clear all three: p was asked for, c goes with its parent, and o is only
    // requested while p is being destroyed.
    step();
    EXPECT_FALSE(c.valid());
    EXPECT_FALSE(o.valid());
    EXPECT_EQ(eng().world().object_count(), 0u);
}

} // namespace

// The per-type lists the world keeps for per-frame lookups (cameras, renderers) answer as a walk
// over every component would: in creation order, interfaces included, without what went or is
// going, and with what came after the list was first asked for.
TEST_F(Lifecycle, PerTypeListsFollowComponentsAsTheyComeAndGo) {
    auto& world = eng().world();
    // Collects what the walk visits, in order. Every call also compares the count with
    // find_objects_of_type under the same flag, so the two ways of asking cannot drift apart
    // unnoticed.
    auto listed = [&](bool include_inactive = false) {
        std::vector<Tagged*> out;
        world.for_each_of_type<Marker>([&](Marker& m) { out.push_back(dynamic_cast<Tagged*>(&m)); }, include_inactive);
        EXPECT_EQ(out.size(), world.find_objects_of_type<Marker>(include_inactive).size());
        return out;
    };
    GameObject* a = GameObject::create("a");
    Tagged* first = a->add_component<Tagged>();
    a->add_component<Recorder>("plain");
    // The list is first asked for here, before second and third exist, so later checks cover
    // additions to an existing list. The plain Recorder is no Marker and must not appear.
    EXPECT_EQ(listed(), std::vector<Tagged*>{first});

    GameObject* b = GameObject::create("b");
    Tagged* second = b->add_component<Tagged>();
    // Goes on a after b got its component, so the expected order shows that creation of the
    // component counts, not grouping by object.
    Tagged* third = a->add_component<Tagged>();
    EXPECT_EQ(listed(), (std::vector<Tagged*>{first, second, third})) << "creation order";
    EXPECT_EQ(world.find_object_of_type<Marker>(), static_cast<Marker*>(first));

    b->set_active(false);
    EXPECT_EQ(listed(), (std::vector<Tagged*>{first, third}));
    EXPECT_EQ(listed(true), (std::vector<Tagged*>{first, second, third}));

    engine::destroy(third);
    // Checked before the step: lists drop a component as soon as its destruction is requested,
    // whereas a Ref stays valid until the end of the frame.
    EXPECT_EQ(listed(true), (std::vector<Tagged*>{first, second})) << "asked to go: out at once";
    step();
    engine::destroy(a);
    step();
    EXPECT_EQ(listed(true), std::vector<Tagged*>{second});

    // Many come and go (the list compacts itself) and the ones that stay keep their order.
    std::vector<Tagged*> kept{second};
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::create("g" + std::to_string(i));
        Tagged* t = g->add_component<Tagged>();
        // Keeps i = 0, 3, ..., 99, which is 34 components, and destroys the other 66; with second,
        // kept holds 35.
        if (i % 3 == 0) {
            kept.push_back(t);
        } else {
            engine::destroy(g);
        }
    }
    step();
    EXPECT_EQ(listed(true), kept);

    // Components added while the list is walked are visited in the same walk.
    int visited = 0;
    world.for_each_of_type<Marker>([&](Marker&) {
        // Only the first visit creates an object. Creating one on each visit would keep extending
        // the walk. With 35 kept, 36 visits are expected.
        if (++visited == 1) GameObject::create("late")->add_component<Tagged>();
    }, true);
    EXPECT_EQ(visited, static_cast<int>(kept.size()) + 1);
}
