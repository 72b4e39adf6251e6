// The engine's tween manager on the frame loop: time, time scale, objects that go away, and the
// end of the engine.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using engine::Component;
using engine::GameObject;
using namespace engine::tween;

namespace {

// A UI-like component with a value that tweens drive through a getter and a setter.
class Fader : public Component {
public:
    float alpha = 0.0f;
    int sets = 0;
    // Starts from whatever alpha is now and ties the tween to this component, which is needed
    // because both lambdas hold a plain this pointer.
    Tween fade(float to, float duration) {
        return tweens()
            .to([this] { return alpha; }, [this](float a) { alpha = a, ++sets; }, to, duration)
            .set_ease(Ease::Linear)
            .set_owner(*this);
    }
};

// An interface the game's components implement beside Component.
struct Listener {
    virtual ~Listener() = default;
    virtual void heard() {}
};
// The Listener part lies at another address than the Fader part, so a pointer to it differs in
// value although it means the same component.
class ListeningFader : public Fader, public Listener {};

// Kills its tweens as it is destroyed, as the game's screens do.
class Tidy : public Fader {
protected:
    // The count goes into a static because the component no longer exists when the test reads it.
    // The start value of -1 tells "never ran" from "killed nothing".
    void on_destroy() override { killed_on_destroy = tweens().kill_target(this); }

public:
    static inline int killed_on_destroy = -1;
};

class EngineTweens : public test::EngineFixture {};

} // namespace

TEST_F(EngineTweens, OneManagerPerEngineTickedEveryFrameWithGameTime) {
    // The call without an argument has to find the same manager as the one that names the engine.
    EXPECT_EQ(&tweens(), &tweens(eng()));
    float value = 0.0f;
    tweens().from_to([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear);
    // The fixture's frames are 1/60 s long, so 30 of them are half a second.
    step(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    step(30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(EngineTweens, RealTimeTweensPlayWhileTheTimeScaleIsZero) {
    struct Case {
        const char* name;
        float time_scale;
        float game_after_half_second;
        float real_after_half_second;
    };
    const Case cases[] = {
        {"normal", 1.0f, 0.5f, 0.5f},
        {"slow motion", 0.5f, 0.25f, 0.5f},
        {"frozen", 0.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale stays set on the engine from one case to the next, so every case sets its own.
        eng().time().set_time_scale(c.time_scale);
        // Starting from -1 shows that the setter ran: even in the frozen case the game tween has
        // to write its start value of 0.
        float game = -1.0f;
        float real = -1.0f;
        tweens().from_to([&](float v) { game = v; }, 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear);
        tweens().from_to([&](float v) { real = v; }, 0.0f, 1.0f, 1.0f).set_ease(Ease::Linear).set_real_time();
        step(30);
        EXPECT_NEAR(game, c.game_after_half_second, 1e-4f);
        EXPECT_NEAR(real, c.real_after_half_second, 1e-4f);
        // The tweens have played only part of their second and refer to locals of this pass
        // through the loop, so they must be gone before it ends.
        tweens().kill_all();
    }
}

TEST_F(EngineTweens, ATweenOfADestroyedComponentStopsWithoutCallingIntoIt) {
    auto* go = GameObject::create("panel");
    auto* fader = go->add_component<Fader>();
    int updates = 0;
    int completes = 0;
    int kills = 0;
    Tween t = fader->fade(1.0f, 1.0f)
                  .on_update([&] { ++updates; })
                  .on_complete([&] { ++completes; })
                  .on_kill([&] { ++kills; });
    step(6);
    EXPECT_TRUE(tweens().is_tweening_target(fader));
    engine::destroy(go);
    step(); // the object stays usable to the end of this frame, then goes
    // Taken after the frame in which the object goes, because updates up to that point are
    // allowed. From here on the count must stand still.
    const int updates_before = updates;
    step(60); // the sanitizers watch for a setter writing into the freed component
    EXPECT_FALSE(t.is_active());
    EXPECT_EQ(updates, updates_before);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(tweens().active_count(), 0u);
}

TEST_F(EngineTweens, ADestroyedObjectIsNoLongerTweeningAndKillsDoNotCountIt) {
    auto* go = GameObject::create("panel");
    auto* fader = go->add_component<Fader>();
    Tween t = fader->fade(1.0f, 1.0f).set_id("fade");
    // A paused tween is not stepped, so the manager cannot notice the dead owner that way. The
    // queries below have to check the owner themselves.
    t.pause(); // never stepped again, so only the queries can find out
    step();
    engine::destroy(go);
    step();
    EXPECT_FALSE(tweens().is_tweening_id("fade"));
    EXPECT_EQ(tweens().kill_id("fade"), 0);
    EXPECT_FALSE(t.is_active());
}

TEST_F(EngineTweens, KillByTargetReachesAComponentThroughAnyOfItsClasses) {
    auto* go = GameObject::create("panel");
    auto* fader = go->add_component<ListeningFader>();
    struct Case {
        const char* name;
        std::function<int()> kill;
    };
    const Case cases[] = {
        {"its own class", [&] { return tweens().kill_target(fader); }},
        {"the component base", [&] { return tweens().kill_target(static_cast<Component*>(fader)); }},
        {"a second base", [&] { return tweens().kill_target(static_cast<Listener*>(fader)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new tween, since the kill of the case before ended the last one.
        Tween t = fader->fade(1.0f, 1.0f);
        EXPECT_EQ(c.kill(), 1);
        EXPECT_FALSE(t.is_active());
    }
}

TEST_F(EngineTweens, PauseAndResumeByTargetHoldTheValue) {
    auto* fader = GameObject::create("panel")->add_component<Fader>();
    fader->fade(1.0f, 1.0f);
    step(15);
    EXPECT_EQ(tweens().pause_target(fader), 1);
    // 15 frames brought alpha to about 0.25. The 30 paused frames must add nothing, so 15 more
    // after resuming give 0.5.
    const float held = fader->alpha;
    step(30);
    EXPECT_EQ(fader->alpha, held);
    EXPECT_EQ(tweens().resume_target(fader), 1);
    step(15);
    EXPECT_NEAR(fader->alpha, 0.5f, 1e-4f);
}

TEST_F(EngineTweens, TheEngineEndsItsTweensSilentlyAfterTheObjectsOnDestroy) {
    // The static keeps its value between tests in one process, so it is reset before use.
    Tidy::killed_on_destroy = -1;
    auto* tidy = GameObject::create("screen")->add_component<Tidy>();
    int kills = 0;
    int completes = 0;
    Tween owned = tidy->fade(1.0f, 1.0f);
    float free_value = 0.0f;
    // This tween has no owner, so only the end of the engine can stop it. Its callbacks must stay
    // silent then, as they may refer to things that are already gone.
    Tween free = tweens().from_to([&](float v) { free_value = v; }, 0.0f, 1.0f, 1.0f).on_kill([&] { ++kills; });
    free.on_complete([&] { ++completes; });
    step(3);
    // Destroys the engine in the middle of both tweens. The objects' on_destroy has to run while
    // tweens() still answers, and the manager goes after that.
    engine_.reset();
    EXPECT_EQ(Tidy::killed_on_destroy, 1) << "the manager still runs while objects are torn down";
    EXPECT_FALSE(owned.is_active());
    EXPECT_FALSE(free.is_active());
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_THROW((void)tweens(), std::logic_error);

    // A new engine gets a manager of its own.
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessSoundService>());
    EXPECT_EQ(tweens().active_count(), 0u);
    // The handle belongs to the old manager and must not come alive with the new one.
    EXPECT_FALSE(free.is_active());
}
