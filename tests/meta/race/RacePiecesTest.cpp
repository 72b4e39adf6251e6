// The small pieces of the race track: the money pickup, the scenery sway, and how roadside
// scenery takes its place.

#include "core/utilities/Random.h"
#include "engine/physics/BoxCollider.h"
#include "meta/race/ObjectLevel.h"
#include "meta/race/RaceTrackFixture.h"
#include "meta/race/WaveObjects.h"
#include "meta/race/WorldObstacleMoney.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace race_test;
using engine::GameObject;

namespace {

// [SECTION] money

class MoneyPickup : public TrackFixture {
protected:
    // Builds a location whose coin pays 25 and places one copy of its template. Content() has to
    // run first, since it fills the Locations the template is taken from. The caller runs the
    // first frame itself.
    WorldObstacleMoney& Make() {
        auto d = Describe();
        d.money.cost = 25;
        Content({d});
        GameObject* object = content.Locations[0].money->instantiate({3, 0, 40}, glm::quat(1, 0, 0, 0));
        return *object->get_component<WorldObstacleMoney>();
    }
};

TEST_F(MoneyPickup, PaysOnceAndIsPutAwayThreeSecondsLater) {
    WorldObstacleMoney& money = Make();
    step();
    ASSERT_FALSE(money.IsDead());
    ASSERT_TRUE(money._collider->enabled());
    ASSERT_EQ(money._deathEffects.size(), 1u);
    // Kept as a pointer because collecting detaches the effect from the pickup, after which it can
    // no longer be reached as a child.
    GameObject* effect = money._deathEffects[0].get();
    EXPECT_FALSE(effect->active_self());

    // GetMoney() is not a plain getter: the first call pays and also marks the pickup dead, so the
    // order of the checks from here on matters.
    EXPECT_EQ(money.GetMoney(), 25);
    EXPECT_TRUE(money.IsDead());
    EXPECT_EQ(money.GetMoney(), 0) << "a second contact pays nothing";
    EXPECT_FALSE(money._collider->enabled());
    EXPECT_TRUE(money._animator->GetBool("isDeath"));
    // The sparkle is left where the pickup was, the shadow under the coin is hidden.
    EXPECT_TRUE(effect->active_self());
    EXPECT_EQ(effect->transform().parent(), nullptr);
    // The effect sits 1 m above the pickup's origin at (3, 0, 40) and must keep that world
    // position when its parent is taken away.
    EXPECT_EQ(effect->transform().position(), glm::vec3(3, 1, 40));
    EXPECT_FALSE(money._disableObjects[0]->active_self());

    step(170); // under 3 s
    EXPECT_TRUE(money.game_object().active_self());
    EXPECT_TRUE(effect->active_self());
    // The two steps bracket the delay: after 170 frames everything is still shown, and after 190
    // in all both objects are hidden.
    step(20);
    EXPECT_FALSE(money.game_object().active_self());
    // Checked separately because the detached effect is no longer hidden along with the pickup; it
    // has to be switched off by itself.
    EXPECT_FALSE(effect->active_self());
}

TEST_F(MoneyPickup, OnlyANewCopyIsReadyToCollectAgain) {
    WorldObstacleMoney& money = Make();
    step();
    money.GetMoney();
    // Runs past the three seconds, so the pickup has been put away before it is switched on again.
    step(200);
    money.game_object().set_active(true); // awake ran already: still collected
    EXPECT_TRUE(money.IsDead());
    // A fresh copy of the template is ready.
    WorldObstacleMoney& fresh = *content.Locations[0].money->instantiate()->get_component<WorldObstacleMoney>();
    EXPECT_FALSE(fresh.IsDead());
    EXPECT_FALSE(fresh._animator->GetBool("isDeath"));
}

// [SECTION] sway

class Sway : public test::EngineFixture {
protected:
    // A chain of `links` objects, each the child of the one before, one metre apart.
    std::vector<GameObject*> Chain(int links) {
        std::vector<GameObject*> chain;
        GameObject* parent = root;
        for (int i = 0; i < links; ++i) {
            GameObject* link = GameObject::create("Link", parent);
            // The first link sits on the root itself and each later one 1 m above its parent, so
            // turning a link also carries the links after it.
            link->transform().set_local_position({0.0f, i == 0 ? 0.0f : 1.0f, 0.0f});
            chain.push_back(link);
            parent = link;
        }
        return chain;
    }
    // Base classes are constructed before members, so the EngineFixture part is already there when
    // this object is created.
    GameObject* root = GameObject::create("Palm");
};

TEST_F(Sway, LaterLinksSwingFurtherAllInOnePhase) {
    auto* wave = root->add_component<Utilities::WaveObjects>();
    wave->_rotationVector = {0, 0, 1};
    wave->_rotationOffset = 20.0f;
    wave->_positionOffset = 0.0f;
    const auto chain = Chain(5);
    for (GameObject* link : chain) wave->AddTransformForWave(link);
    ASSERT_EQ(wave->_waves.size(), 5u);
    EXPECT_FLOAT_EQ(wave->_waves[0].OffsetAngel, 0.0f);
    // The weights fit the cube of the link's index over the last index: link 2 of 0 to 4 gives (2
    // / 4)^3 = 0.125, with 0 at the root and 1 at the tip.
    EXPECT_FLOAT_EQ(wave->_waves[2].OffsetAngel, 0.125f);
    EXPECT_FLOAT_EQ(wave->_waves[4].OffsetAngel, 1.0f);
    EXPECT_FLOAT_EQ(wave->_rotationHelperOffset, 8.0f); // 20 * 4 / 10
    step(20);
    // Euler angles may be read back as 0 to 360, so a swing of -5 degrees can appear as 355.
    // Folding the upper half down makes it comparable with the signed sine.
    auto turn = [](GameObject* link) {
        float z = link->transform().local_euler_angles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    // Phase: the real time since start-up, in milliseconds.
    const double ms = eng().time().realtime_since_startup() * 1000.0;
    // The sine advances one radian a second and is scaled by the 8 degrees found above: at 500 ms
    // it is sin(0.5) * 8, about 3.84 degrees. The tip turns by all of that and link 2 by an
    // eighth, about 0.48.
    const float swing = static_cast<float>(std::sin(0.001 * ms)) * 8.0f;
    EXPECT_NEAR(turn(chain[4]), swing, 1e-3f);
    EXPECT_NEAR(turn(chain[2]), swing * 0.125f, 1e-3f);
    EXPECT_NEAR(turn(chain[0]), 0.0f, 1e-4f);
    EXPECT_EQ(chain[4]->transform().local_position(), glm::vec3(0, 1, 0)) << "no slide was asked for";
}

TEST_F(Sway, AChainOfOneLinkStaysStillAndNeverNaN) {
    auto* wave = root->add_component<Utilities::WaveObjects>();
    wave->_rotationVector = {0, 0, 1};
    wave->_positionVector = {1, 0, 0};
    const auto chain = Chain(1);
    wave->AddTransformForWave(chain[0]);
    ASSERT_EQ(wave->_waves.size(), 1u);
    // Index over last index would be 0 / 0 for a single link, so this case has its own weight of
    // 1. The rotation amplitude is 0, and the link must not move even though a slide direction is
    // set.
    EXPECT_FLOAT_EQ(wave->_waves[0].OffsetAngel, 1.0f);
    EXPECT_FALSE(std::isnan(wave->_waves[0].OffsetPosition));
    EXPECT_EQ(wave->_rotationHelperOffset, 0.0f);
    step(30);
    const glm::vec3 angles = chain[0]->transform().local_euler_angles();
    EXPECT_FALSE(std::isnan(angles.x) || std::isnan(angles.y) || std::isnan(angles.z));
    EXPECT_EQ(chain[0]->transform().local_position(), glm::vec3(0.0f));
}

TEST_F(Sway, TheListsLinksComeFirstAndAddedOnesStay) {
    auto* wave = root->add_component<Utilities::WaveObjects>();
    const auto chain = Chain(4);
    for (GameObject* link : chain) wave->_transformsList.emplace_back(link);
    wave->_countFreeze = 1;
    GameObject* extra = GameObject::create("Extra", chain[3]);
    // Added ahead of the listed links' start, yet it must end up behind them.
    wave->AddTransformForWave(extra); // before the component starts
    step();
    // ClearWave() hands back the swaying links in order and empties the wave. Four listed links
    // less one frozen plus the extra one make four, so the result begins at chain[1].
    const auto links = wave->ClearWave();
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0].get(), chain[1]);
    EXPECT_EQ(links[2].get(), chain[3]);
    EXPECT_EQ(links[3].get(), extra);
    EXPECT_TRUE(wave->_waves.empty());
}

TEST_F(Sway, FreezingMoreLinksThanThereAreLeavesNoneToSway) {
    auto* wave = root->add_component<Utilities::WaveObjects>();
    for (GameObject* link : Chain(2)) wave->_transformsList.emplace_back(link);
    // A freeze count above the two links there are must act as if it were two, and the negative
    // count below must not bring any links back.
    wave->_countFreeze = 9;
    step();
    EXPECT_TRUE(wave->_waves.empty());
    wave->_countFreeze = -3;
    EXPECT_TRUE(wave->ClearWave().empty());
}

// [SECTION] roadside scenery

class Roadside : public TrackFixture {};

TEST_F(Roadside, ShowsOneSideTurnsItsHelpersAndHangsUnderTheTrack) {
    auto d = Describe();
    SceneryGroup tree;
    // The offset lies on x so that mirroring shows: the right variant must have this group at -1.
    tree.position = {1, 0, 0};
    tree.turn = true;
    tree.parts = d.scenery[0].parts;
    d.scenery[0].groups = {tree};
    d.scenery[0].randomRotate = true;
    Content({d});
    GameObject* parent = GameObject::create("Track");
    GameObject* object = content.Objects->LevelSettings()[0].ObjectsInformation()[0].WorldObject()->instantiate(
        {0, 0, 30}, glm::quat(1, 0, 0, 0));
    auto* scenery = object->get_component<ObjectLevel>();
    ASSERT_TRUE(scenery);
    ASSERT_EQ(scenery->_helperTransforms.size(), 2u) << "the group of each variant";
    // The source repeats its last value, so each helper gets 0.75 and the same angle however many
    // draws are made.
    SequenceRandom turns({0.75f});
    // The false picks the right-hand variant, and 18 is how far that variant is moved along x from
    // the object's own position.
    scenery->Init(false, 18.0f, &parent->transform(), &turns);
    EXPECT_FALSE(scenery->_leftTransform->active_self());
    EXPECT_TRUE(scenery->_rightTransform->active_self());
    EXPECT_EQ(scenery->_rightTransform->transform().position(), glm::vec3(18, 0, 30));
    EXPECT_EQ(scenery->transform().parent(), &parent->transform());
    // The object itself stays on the route at z = 30; only the variant under it is moved sideways.
    EXPECT_EQ(scenery->transform().position(), glm::vec3(0, 0, 30));
    // -360 + 720 * 0.75 = 180 degrees about the up axis.
    for (const auto& helper : scenery->_helperTransforms) {
        EXPECT_NEAR(std::abs(helper->transform().local_euler_angles().y - 180.0f), 0.0f, 1e-3f);
    }
    // The right variant is the left one's mirror image: its group stands at -x of the variant.
    EXPECT_EQ(scenery->_helperTransforms[1]->transform().local_position(), glm::vec3(-1, 0, 0));
}

} // namespace
