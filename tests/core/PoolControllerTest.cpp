/*
 * Exercises the object pool: copies made in advance, handed out, taken back and destroyed. Each
 * entry of the pool names a type, a number of copies and the templates to copy, and a copy can be
 * reused only if it carries a component with the pool interface. Taking prefers a free copy of the
 * requested template; when there is none, the pool makes a new one or, with real instantiation
 * disabled, falls back on any free copy of the same type. Returning deactivates a pooled copy and
 * destroys anything else.
 */
#include "core/PoolController.h"
#include "support/EngineFixture.h"

using namespace Common::BaseLogic;
using engine::GameObject;

namespace {

// The smallest poolable component: it counts the calls it receives and remembers the template it
// was last activated for, so a test can tell copies of different templates apart.
class Spark : public engine::Component, public IPoolObject {
public:
    bool IsPooledObject() const override { return pooled; }
    void SetIsPooledObject(bool p) override { pooled = p; }
    void Activate(const engine::TemplatePtr& source) override {
        ++activations;
        from = source;
    }
    void Deactivate() override { ++deactivations; }
    bool pooled = false;
    int activations = 0, deactivations = 0;
    engine::TemplatePtr from;
};

class Pool : public test::EngineFixture {
protected:
    void SetUp() override {
        spark = engine::Templates::add("Tests.Spark", [](GameObject& g) { g.add_component<Spark>(); });
        smoke = engine::Templates::add("Tests.Smoke", [](GameObject& g) { g.add_component<Spark>(); });
        plain = engine::Templates::add("Tests.Plain", [](GameObject&) {});
        pool = GameObject::create("Pool")->add_component<PoolController>();
        // A fixed seed makes the pool's random choices the same in every run.
        pool->Random().seed(7);
    }
    void TearDown() override {
        // Templates are registered by name outside the fixture, so they are removed here before
        // the next test adds the same names.
        for (auto n : {"Tests.Spark", "Tests.Smoke", "Tests.Plain"}) {
            engine::Templates::remove(n);
        }
    }
    GameObject* take(const engine::TemplatePtr& t) {
        return pool->InstantiateFromPool(t, {1, 2, 3}, glm::quat(1, 0, 0, 0), PoolType::Effect);
    }
    engine::TemplatePtr spark, smoke, plain;
    PoolController* pool = nullptr;
};

TEST_F(Pool, AdvanceCopiesAreMadeOnceAndAFourthRequestMakesAnother) {
    // The number is copies for each template, not for the whole entry.
    pool->poolTypes.push_back({PoolType::Effect, 3, {spark}});
    pool->Init();
    // The second call must add nothing: 3 copies, not 6.
    pool->Init();
    EXPECT_EQ(pool->PoolObjects().size(), 3u);
    EXPECT_EQ(pool->FreeCount(spark), 3);
    for (auto& e : pool->PoolObjects()) {
        EXPECT_FALSE(e.lifeObject->active_self());
        EXPECT_TRUE(e.poolObject->IsPooledObject());
    }
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(take(spark));
    }
    // Three requests use up the free copies; the fourth adds one to the pool's list, so that it
    // can be reused as well.
    EXPECT_EQ(pool->PoolObjects().size(), 4u);
    EXPECT_TRUE(out[3]->active_self());
    EXPECT_FLOAT_EQ(out[3]->transform().position().y, 2.0f);
    EXPECT_EQ(out[0]->get_component<Spark>()->from, spark);
}

TEST_F(Pool, TakingBackDeactivatesAndReusesTheSameCopy) {
    pool->poolTypes.push_back({PoolType::Effect, 1, {spark}});
    // Init was not called: the first request prepares the pool by itself.
    GameObject* a = take(spark);
    pool->DestroyFromPool(a);
    EXPECT_FALSE(a->active_self());
    EXPECT_EQ(a->get_component<Spark>()->deactivations, 2) << "once after the advance copy, once now";
    EXPECT_EQ(take(spark), a);
}

TEST_F(Pool, WithRealInstantiationDisabledAFreeCopyOfTheTypeIsHandedOutOrNothing) {
    // One copy of each template makes two in all, so the third request finds nothing free and gets
    // null.
    pool->poolTypes.push_back({PoolType::Effect, 1, {spark, smoke}});
    pool->disabledRealInstantiate = true;
    GameObject* first = take(spark);
    ASSERT_NE(first, nullptr);
    GameObject* second = take(spark);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->get_component<Spark>()->from, smoke) << "the only free copy of the type";
    EXPECT_EQ(take(spark), nullptr);
    EXPECT_EQ(pool->PoolObjects().size(), 2u);
}

TEST_F(Pool, ForeignObjectsAndPlainTemplatesAreDestroyedOnReturn) {
    // The plain template has no pool component, so its copies cannot be tracked: each one is made
    // on request and destroyed on return.
    pool->poolTypes.push_back({PoolType::Effect, 2, {plain}});
    pool->Init();
    EXPECT_TRUE(pool->PoolObjects().empty()) << "a template without a pool component is not made in advance";
    GameObject* copy = take(plain);
    ASSERT_NE(copy, nullptr);
    // The reference notices the destruction of its object, which the raw pointer cannot; it is
    // checked after a step because destruction is not immediate.
    engine::Ref<GameObject> copy_ref(copy);
    GameObject* stranger = GameObject::create("stranger");
    engine::Ref<GameObject> stranger_ref(stranger);
    pool->DestroyFromPool(copy);
    pool->DestroyFromPool(stranger);
    step();
    EXPECT_FALSE(copy_ref.valid());
    EXPECT_FALSE(stranger_ref.valid());
}

TEST_F(Pool, ManyFreeCopiesOfOneTypeDoNotOverflowTheScratchList) {
    pool->poolTypes.push_back({PoolType::Effect, 150, {spark}});
    pool->Init();
    pool->disabledRealInstantiate = true;
    // Smoke is in no entry, so the pool has to gather the free copies of the whole type, all 150
    // of them, before it can choose one.
    EXPECT_NE(take(smoke), nullptr);
}

TEST_F(Pool, AddingATemplateLaterMakesItsCopiesAndClearDestroysAll) {
    pool->poolTypes.push_back({PoolType::Effect, 2, {spark}});
    pool->Init();
    // The new template takes the entry's number, so two copies are made at once, without another
    // Init.
    pool->AddObjectToPoolByType(smoke, PoolType::Effect);
    EXPECT_EQ(pool->FreeCount(smoke), 2);
    pool->AddObjectToPoolByType(smoke, PoolType::Projectile);
    EXPECT_EQ(pool->FreeCount(smoke), 2) << "no entry of that type: nothing happens";
    // Taken before the clearing, since the list is empty afterwards and could no longer lead to
    // the object.
    engine::Ref<GameObject> any(pool->PoolObjects()[0].lifeObject.get());
    pool->ClearPool();
    step();
    EXPECT_TRUE(pool->PoolObjects().empty());
    EXPECT_FALSE(any.valid());
}

} // namespace
