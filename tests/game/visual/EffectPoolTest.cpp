/*
 * Shows fireworks through a VisualController and follows the copy that a PoolController hands out:
 * off the free list, to a world position, and back once its 3 s are up. SetUp makes a pool with
 * one advance copy and initialises the controller against that pool and the default effects
 * config; the tests then move time on with step, 60 steps to the second. The template in fireworks
 * links the two sides, since the pool is filled with it and its free copies are counted by it.
 * Later tests cover early return, an effect without usable data, a destroyed controller and an
 * effect that outlives its pool.
 */
#include "game/visual/EffectObject.h"
#include "game/visual/Fireworks.h"
#include "game/visual/VisualController.h"

#include "engine/object/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

using namespace Common::BaseLogic::Game::VisualSystem;
using Common::BaseLogic::PoolController;
using Common::BaseLogic::PoolType;
using engine::GameObject;

namespace {

class Effects : public test::EngineFixture {
protected:
    void SetUp() override {
        effects = DefaultEffectsConfig();
        fireworks = effects->EffectVisualDataset().front().EffectObject();
        pool = GameObject::create("Pool")->add_component<PoolController>();
        // One copy is made in advance, so a first showing needs no new object and a second one at
        // the same time does.
        pool->poolTypes.push_back({PoolType::Effect, 1, {fireworks}});
        pool->Init();

        const SceneryFile file = ParseSceneries(nlohmann::json::parse(R"({ "sceneries": [
            { "typeVisual": "Visual1", "name": "Plain", "fog": { "color": "#FFFFFF" } } ] })"), "effects.json");
        RegisterSceneries(eng().assets(), file);
        visual = GameObject::create("Visual")->add_component<VisualController>();
        // Init is a routine and may wait between frames, so the steps below give it time to end
        // before a test asks for an effect.
        engine::start_routine(nullptr, RunInit(visual, std::make_shared<const VisualsConfig>(file.config), effects, pool));
        step(3);
    }
    // The shared pointers are taken by value, so the routine's frame keeps both configs alive
    // while it is suspended.
    static engine::Routine RunInit(VisualController* v, std::shared_ptr<const VisualsConfig> c,
                                   std::shared_ptr<const EffectsConfig> e, PoolController* p) {
        co_await v->Init(c, e, TypeVisualEnum::Visual1, p);
    }
    GameObject* Show(const glm::vec3& at) {
        // Stays null unless the callback runs inside ShowEffect, so a null result tells a test
        // that nothing was spawned at once. The callback writes to this local by reference and
        // must not run after Show has returned.
        GameObject* spawned = nullptr;
        visual->ShowEffect(TypeEffectVisualEnum::EffectFireworks, at, [&](GameObject* g) { spawned = g; });
        return spawned;
    }
    // Adds up the live particles of the emitters found on the effect and its children, so 0 means
    // that no spark is left in the whole show.
    static int Sparks(GameObject& effect) {
        int n = 0;
        for (auto* p : effect.get_components_in_children<engine::render::ParticleRenderer>()) {
            n += static_cast<int>(p->system.alive());
        }
        return n;
    }

    std::shared_ptr<const EffectsConfig> effects;
    engine::TemplatePtr fireworks;
    PoolController* pool = nullptr;
    VisualController* visual = nullptr;
};

TEST_F(Effects, FireworksComeFromThePoolAndGoBackAfterTheirDuration) {
    ASSERT_EQ(pool->FreeCount(fireworks), 1);
    GameObject* first = Show({1, 4, 2});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->PoolObjects().size(), 1u) << "the advance copy is handed out, none is made";
    EXPECT_EQ(pool->FreeCount(fireworks), 0);
    EXPECT_TRUE(first->active_self());
    EXPECT_EQ(first->transform().position(), glm::vec3(1, 4, 2));
    auto* effect = first->get_component<EffectObject>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->_duration, 3.0f);

    step(170); // 2.83 s
    EXPECT_TRUE(first->active_self()) << "still showing before its 3 s are up";
    // Brings the total to 185 steps, about 3.08 s, just past the 3 s duration.
    step(15);
    EXPECT_FALSE(first->active_self()) << "back in the pool after 3 s";
    EXPECT_EQ(pool->FreeCount(fireworks), 1);
    EXPECT_EQ(first->parent(), &pool->game_object());

    GameObject* again = Show({0, 0, 0});
    EXPECT_EQ(again, first) << "the same copy is reused";
    EXPECT_EQ(pool->PoolObjects().size(), 1u);
}

TEST_F(Effects, TwoAtOnceMakeASecondCopyThatIsKeptForLater) {
    GameObject* a = Show({0, 0, 0});
    // The first copy is still out, so the free list is empty and the pool has to make another;
    // both are free again after 200 steps, 3.3 s.
    GameObject* b = Show({0, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    step(200);
    EXPECT_EQ(pool->FreeCount(fireworks), 2);
    EXPECT_EQ(pool->PoolObjects().size(), 2u);
}

TEST_F(Effects, ACopyTakenBackEarlyIsNotSentBackByItsOldLifetime) {
    GameObject* first = Show({0, 0, 0});
    step(120); // 2 s into its 3
    pool->DestroyFromPool(first);
    // Taking the copy back must also end its running lifetime, or the old countdown would go on
    // into the next showing.
    EXPECT_FALSE(first->get_component<EffectObject>()->IsLiving());
    GameObject* again = Show({0, 0, 0});
    ASSERT_EQ(again, first);
    // The old lifetime had 60 steps left, so a leftover countdown would hide the copy here; the
    // new one stands at 1.5 s. The 100 steps further down bring it to 190, about 3.17 s.
    step(90); // past where the old lifetime would have ended
    EXPECT_TRUE(again->active_self()) << "the new showing keeps its full 3 s";
    step(100);
    EXPECT_FALSE(again->active_self());
}

TEST_F(Effects, TheShowBurstsInBrightColoursAndRestartsWhenReused) {
    GameObject* effect = Show({0, 5, 0});
    auto* show = effect->get_component<FireworksShow>();
    ASSERT_NE(show, nullptr);
    step(2);
    EXPECT_GE(show->BurstCount(), 1) << "the first shell bursts at once";
    step(100);
    EXPECT_EQ(show->BurstCount(), static_cast<int>(show->shells.size())) << "every shell has burst within 2 s";
    EXPECT_GT(Sparks(*effect), 100);
    for (auto* p : effect->get_components_in_children<engine::render::ParticleRenderer>()) {
        const glm::vec4 mid = p->system.color_at(0.5f);
        // The gap between the strongest and weakest channel measures saturation: white (1, 1, 1)
        // gives 0 and fails, while (1, 0.5, 0.1) gives 0.9 and passes.
        const float spread = std::max({mid.r, mid.g, mid.b}) - std::min({mid.r, mid.g, mid.b});
        EXPECT_GT(spread, 0.4f) << "a saturated colour, not white or grey";
        EXPECT_GT(std::max({mid.r, mid.g, mid.b}), 0.9f) << "and a bright one";
    }
    step(100);
    ASSERT_FALSE(effect->active_self());
    GameObject* again = Show({0, 5, 0});
    ASSERT_EQ(again, effect);
    // Read before any further step, because the first shell bursts as soon as time moves on and
    // the count would no longer be 0.
    EXPECT_EQ(show->BurstCount(), 0) << "a reused copy starts its show afresh";
    EXPECT_EQ(Sparks(*again), 0) << "without the sparks of the last show";
}

TEST_F(Effects, AnEffectWithoutAnEntryOrTemplateChangesNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<EffectsConfig> config;
    };
    auto none = std::make_shared<EffectsConfig>();
    auto noTemplate = std::make_shared<EffectsConfig>();
    // The entry is found by its type but carries a null template, which is a different way to fail
    // than the empty list above.
    noTemplate->_effectVisualData.push_back({TypeEffectVisualEnum::EffectFireworks, nullptr});
    const Case cases[] = {{"no entry", none}, {"no template", noTemplate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* other = GameObject::create("OtherVisual")->add_component<VisualController>();
        const SceneryFile file = ParseSceneries(nlohmann::json::parse(R"({ "sceneries": [
            { "typeVisual": "Visual1", "name": "Plain", "fog": { "color": "#FFFFFF" } } ] })"), "effects.json");
        engine::start_routine(nullptr, RunInit(other, std::make_shared<const VisualsConfig>(file.config), c.config, pool));
        step(3);
        // Counted after Init has had its steps, so the objects it makes are included and a later
        // difference can come only from ShowEffect.
        const std::size_t objects = eng().world().object_count();
        bool called = false;
        other->ShowEffect(TypeEffectVisualEnum::EffectFireworks, {0, 0, 0}, [&](GameObject*) { called = true; });
        EXPECT_FALSE(called);
        EXPECT_EQ(pool->FreeCount(fireworks), 1);
        EXPECT_EQ(eng().world().object_count(), objects);
    }
}

TEST_F(Effects, TheCameraCallbackStopsOnceTheControllerIsGone) {
    // The callback is kept beyond the controller's life on purpose: calling it afterwards must do
    // nothing rather than reach into the destroyed object.
    auto callback = visual->ShowEffectCallback();
    bool spawned = false;
    callback(TypeEffectVisualEnum::EffectFireworks, {0, 0, 0}, [&](GameObject*) { spawned = true; });
    EXPECT_TRUE(spawned);
    step(200);
    engine::destroy(&visual->game_object());
    step();
    spawned = false;
    callback(TypeEffectVisualEnum::EffectFireworks, {0, 0, 0}, [&](GameObject*) { spawned = true; });
    EXPECT_FALSE(spawned);
    // The copy from the first call came back during the 200 steps, so a count of 1 shows that the
    // refused call took none.
    EXPECT_EQ(pool->FreeCount(fireworks), 1);
}

TEST_F(Effects, AnEffectOutlivingItsPoolIsDestroyedAtTheEnd) {
    GameObject* effect = Show({0, 0, 0});
    engine::Ref<GameObject> ref(effect);
    // Without a new parent the copy would be destroyed along with the pool's object, and its own
    // end of life would not be tested.
    effect->transform().set_parent(nullptr, true); // as if the camera had parented it elsewhere
    engine::destroy(&pool->game_object());
    step(200);
    EXPECT_FALSE(ref.valid());
}

} // namespace
