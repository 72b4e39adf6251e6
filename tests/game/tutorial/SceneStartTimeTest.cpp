// A scene starts with the game's time running, whatever the scene before left it at.

#include "core/GameManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class SceneStartTime : public test::EngineFixture {};

TEST_F(SceneStartTime, ASceneStartSetsTheTimeScaleBackToOne) {
    auto& scenes = eng().scenes();
    scenes.register_scene("first", [](const engine::Scene&) {});
    scenes.register_scene("second", [](const engine::Scene&) {});
    ASSERT_TRUE(scenes.load_first("first"));
    Common::BaseLogic::GameManager::Instance();
    step();
    for (float left : {0.0f, 0.25f, 3.0f}) {
        // A tip that held the game and never closed, then the game goes on to another scene.
        eng().time().set_time_scale(left);
        step();
        ASSERT_TRUE(scenes.load_scene(left == 0.25f ? "first" : "second"));
        step();
        EXPECT_EQ(eng().time().time_scale(), 1.0f) << left;
        const double before = eng().time().time();
        step(6);
        EXPECT_GT(eng().time().time(), before) << "the new scene's time stands still";
    }
}

} // namespace
