/*
 * Runs a dispatcher through engine frames and counts which callbacks its registered items get in
 * which game state. The fixture creates one UpdaterController and calls Init() on it before any
 * item is added. Tests that count Game frames add their items, run one frame so that components
 * start, switch to Game through GameManager, and count from there. The pause test runs no frames
 * and calls OnChangeState() directly.
 */
#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "support/EngineFixture.h"

using namespace Common::BaseLogic;

namespace {

// Counts the calls per callback. The on_update hook lets a test change the dispatcher's list in
// the middle of a pass.
class Ticked : public engine::Component, public IUpdatable {
public:
    engine::GameObject* Obj() override { return &game_object(); }
    void OnManualUpdate() override { ++manual; }
    void OnUpdate() override {
        // Counted before the hook runs, so an item that removes itself in the hook still shows
        // this call.
        ++updates;
        if (on_update) {
            on_update();
        }
    }
    void OnFixedUpdate() override { ++fixed; }
    void OnLateUpdate() override { ++late; }
    void OnPause() override { ++pauses; }
    void OnContinue() override { ++continues; }
    int manual = 0, updates = 0, fixed = 0, late = 0, pauses = 0, continues = 0;
    std::function<void()> on_update;
};

class Dispatcher : public test::EngineFixture {
protected:
    void SetUp() override {
        dispatcher = engine::GameObject::create("Game")->add_component<UpdaterController>();
        dispatcher->Init();
    }
    Ticked* make(const char* name) {
        auto* t = engine::GameObject::create(name)->add_component<Ticked>();
        dispatcher->AddUpdatable(t);
        return t;
    }
    // Goes through GameManager and not straight to the dispatcher, so the link between the two is
    // tested as well.
    void state(StateGameEnum s) { GameManager::Instance().SetStateGame(s); }
    UpdaterController* dispatcher = nullptr;
};

TEST_F(Dispatcher, OutsideGameOnlyPhysicsStepsAreTicked) {
    auto* t = make("t");
    for (auto s : {StateGameEnum::Menu, StateGameEnum::Pause}) {
        state(s);
        step(10);
    }
    EXPECT_EQ(t->updates + t->manual + t->late, 0);
    // Only a lower bound is asked for, since physics steps need not match frames one to one.
    EXPECT_GT(t->fixed, 0);
}

TEST_F(Dispatcher, ThrottledTickRunsOnTheFirstGameFrameThenEveryThird) {
    auto* t = make("t");
    step(); // components start
    state(StateGameEnum::Game);
    std::vector<int> manual_at;
    for (int frame = 1; frame <= 10; ++frame) {
        int before = t->manual;
        step();
        if (t->manual != before) {
            manual_at.push_back(frame);
        }
    }
    // The frame run before Game does not shift the rhythm: the first Game frame ticks, then two
    // frames pass without a tick before the next one.
    EXPECT_EQ(manual_at, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(t->updates, 10);
    EXPECT_EQ(t->late, 10);
}

TEST_F(Dispatcher, InactiveItemsAreSkippedAndResumeWithoutRegisteringAgain) {
    auto* t = make("t");
    // make() has already added t, so this is the duplicate; Count() stays at 1.
    dispatcher->AddUpdatable(t);
    EXPECT_EQ(dispatcher->Count(), 1u);
    step();
    state(StateGameEnum::Game);
    step(2);
    EXPECT_EQ(t->updates, 2) << "registered twice, ticked once per pass";
    // The item stays in the list while inactive: 2 updates so far, none in the next two frames,
    // and the third comes after reactivation with no new AddUpdatable().
    t->game_object().set_active(false);
    step(2);
    EXPECT_EQ(t->updates, 2);
    t->game_object().set_active(true);
    step();
    EXPECT_EQ(t->updates, 3);
}

TEST_F(Dispatcher, RemovalDuringAPassSkipsTheNextItemAndAdditionsAreReached) {
    auto* a = make("a");
    auto* b = make("b");
    auto* c = make("c");
    step();
    state(StateGameEnum::Game);
    Ticked* added = nullptr;
    // The expected counts are those of a walk by index. While a runs at index 0, its removal moves
    // b to 0 and c to 1, and the new item goes to index 2. The pass continues at 1, so it calls c
    // and the new item but not b. Since a is gone afterwards, the hook runs once and adds a single
    // item.
    a->on_update = [&] {
        dispatcher->RemoveBehaviour(a);
        added = engine::GameObject::create("d")->add_component<Ticked>();
        dispatcher->AddUpdatable(added);
    };
    step();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0) << "the item right after a removed one misses that pass";
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(added->updates, 1) << "an item appended during a pass is reached in it";
}

TEST_F(Dispatcher, DestroyedItemsAreNeverCalled) {
    // Static because the count is read after the item is destroyed, and because a local struct
    // cannot use the test's ordinary local variables.
    static int calls = 0;
    struct Counted : Ticked {
        void OnUpdate() override { ++calls; }
    };
    // Statics outlive the test, so a repeated run in the same process would otherwise start from
    // the old count.
    calls = 0;
    auto* t = engine::GameObject::create("t")->add_component<Counted>();
    dispatcher->AddUpdatable(t);
    step();
    state(StateGameEnum::Game);
    step();
    EXPECT_EQ(calls, 1);
    engine::destroy(&t->game_object());
    // t dangles once the object is gone, so the checks below use just the static counter and the
    // dispatcher.
    step(3);
    EXPECT_EQ(calls, 1) << "the destroyed item is still registered but never called";
    EXPECT_EQ(dispatcher->Count(), 1u);
}

TEST_F(Dispatcher, PauseAndContinueFollowTheStateSequence) {
    auto* t = make("t");
    dispatcher->OnChangeState(StateGameEnum::Game);
    // Entering Game for the first time is not a continue; that call comes below, when Game follows
    // Pause.
    EXPECT_EQ(t->pauses + t->continues, 0);
    dispatcher->OnChangeState(StateGameEnum::Pause);
    EXPECT_EQ(t->pauses, 1);
    dispatcher->OnChangeState(StateGameEnum::Game);
    EXPECT_EQ(t->continues, 1);
    dispatcher->OnChangeState(StateGameEnum::Menu);
    EXPECT_EQ(dispatcher->LastStateGame(), StateGameEnum::Game) << "never returns to Menu";
}

} // namespace
