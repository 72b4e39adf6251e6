// The skin controller: the target game skin, the progress towards it, the unlock-all switch, the
// hose on the wash bay and the release of the models once washing starts.

#include "core/GameManager.h"
#include "core/RuntimeConsoleConfig.h"
#include "engine/render/SceneComponents.h"
#include "core/types/LevelTypes.h"
#include "skins/SkinsFixture.h"
#include "support/ScriptedRandom.h"

#include <algorithm>

using namespace skins_test;
using Common::BaseLogic::Game::LevelSystem::LevelStageEnum;

namespace {

// Checks the skin controller against the player's record, the objects in the scene and the
// reference counts of the loaded models. The record is written first and the controller started
// from it afterwards, because start-up itself may correct the stored target. Later calls then
// change the record, the model on the hose or the previews, and each test reads back the part it
// is about. Tests that start several controllers destroy each one and step a frame before the
// next, so that cases do not mix.
class SkinHoseControllerTest : public SkinsFixture {};

// [SECTION] the target game skin

struct TargetCase {
    const char* name;
    std::vector<int> game;      // the game list, by skin number
    std::vector<int> unlocked;  // by skin number
    // The target and percentage as stored before start-up; the expected pair is what the record
    // must hold after it.
    int target;
    float percent;
    int expectedTarget;
    float expectedPercent;
    // Tells whether a locked game skin is left to earn, whatever the percentage: it is true even
    // at 0 %, and false when all are unlocked or the list is empty.
    bool unlockScreenDue;
};

TEST_F(SkinHoseControllerTest, StartUpKeepsTheTargetALockedGameSkin) {
    // From a claimed target the search goes on in list order and wraps round: 8 leads to 9, and 9
    // leads back to 7. A target outside the list gives way to the first locked skin, so with 7
    // unlocked a stored 3 becomes 8. A new target starts from 0 %, while one that stays keeps its
    // percentage, as 60 does.
    const std::vector<TargetCase> cases = {
        // The record's defaults: Skin1 is neither a game skin nor locked.
        {"record defaults", {7, 8, 9}, {1}, 1, 0.0f, 7, 0.0f, true},
        {"target claimed", {7, 8, 9}, {1, 8}, 8, 100.0f, 9, 0.0f, true},
        {"target claimed, last in the list", {7, 8, 9}, {1, 9}, 9, 100.0f, 7, 0.0f, true},
        {"target claimed, the others claimed before", {7, 8, 9}, {1, 7, 8}, 8, 100.0f, 9, 0.0f, true},
        {"only the target locked", {7, 8, 9}, {1, 7, 9}, 8, 60.0f, 8, 60.0f, true},
        {"all unlocked", {7, 8}, {1, 7, 8}, 8, 30.0f, 8, 30.0f, false},
        {"target outside the list, one locked skin left", {7, 8}, {1, 7}, 1, 50.0f, 8, 0.0f, true},
        {"target outside the list, several locked", {7, 8, 9}, {1, 7}, 3, 40.0f, 8, 0.0f, true},
        {"no game skins at all", {}, {1}, 1, 0.0f, 1, 0.0f, false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TypeSkinHoseEnum> unlocked;
        for (int n : c.unlocked) unlocked.push_back(S(n));
        SetSkins(unlocked, S(1), S(c.target), c.percent);
        // Each row gets its own copy of the config, since the game list is filled in below.
        // Entries are added one by one in the row's order, which matters because the target moves
        // along that order.
        auto config = std::make_shared<Skins::SkinsHoseConfig>(*Catalogue({1, 2}, {}));
        for (int n : c.game) config->_skinInformationGameDataset.push_back(Catalogue({}, {n})->_skinInformationGameDataset.front());
        auto* skins = MakeSkins(config);
        // Bound after start-up, so it reads the corrected record and not the values written by
        // SetSkins.
        const auto& record = data().PlayerData().SkinHoseData;
        EXPECT_EQ(record.UnlockingTypeSkinHose, S(c.expectedTarget));
        EXPECT_FLOAT_EQ(record.UnlockingPercent, c.expectedPercent);
        EXPECT_EQ(skins->IsUnlockScreenDue(), c.unlockScreenDue);
        // The unlock screen is fed only while it is due; then its icons are the target's.
        if (c.unlockScreenDue) {
            EXPECT_EQ(skins->GetNextUnlockSkinGameSprite(), TestAddress("Icon", S(c.expectedTarget)));
        }
        engine::destroy(&skins->game_object());
        step();
    }
}

TEST_F(SkinHoseControllerTest, SkippingMovesTheTargetOnAndClaimingUnlocksItForTheNextLevel) {
    SetSkins({S(1)}, S(1), S(7), 100.0f);
    auto* skins = MakeSkins(Catalogue({1, 2}, {7, 8, 9}));
    const auto hoseBefore = skins->CurrentSkinHoseTransform();
    // Skipping moves the target from Skin7 to Skin8 and drops the 100 % earned for Skin7.
    skins->ResetUnlockingSkin();
    EXPECT_EQ(data().PlayerData().SkinHoseData.UnlockingTypeSkinHose, S(8));
    EXPECT_FLOAT_EQ(skins->GetPercentUnlockingSkin(), 0.0f);
    EXPECT_FALSE(skins->IsUnlockSkin(S(7))) << "a skipped skin stays locked";

    // Claims whatever the target is now, so Skin8 and not the skipped Skin7. It works although the
    // percentage is 0 at this point: the method itself does not wait for a full hundred.
    skins->UnlockGameSkin();
    EXPECT_TRUE(skins->IsUnlockSkin(S(8)));
    EXPECT_EQ(skins->GetCurrentSkin(), S(8));
    EXPECT_EQ(skins->CurrentSkinHoseTransform(), hoseBefore) << "the hose changes when the next level loads";
    // The record already names Skin8 while the dataset in use is still Skin1. The two differ on
    // purpose after a claim, unlike after SetSkin or a shop unlock, which change both at once.
    EXPECT_EQ(skins->CurrentSkinModelDataset()->TypeSkin, S(1));
}

// [SECTION] progress

TEST_F(SkinHoseControllerTest, AWinAddsThePercentageClampedAtAHundred) {
    struct Case {
        // The last value is where the unlock screen starts its fill, and after is where the fill
        // ends.
        float before, percentUnlock, after, last;
        bool canUnlock;
    };
    // In each row last equals after minus the percentage of one win. 40 + 20 gives 60 and a start
    // of 40; 90 + 25 would be 115, is cut to 100, and the start becomes 100 - 25 = 75.
    const std::vector<Case> cases = {
        {0.0f, 25.0f, 25.0f, 0.0f, false},
        {40.0f, 20.0f, 60.0f, 40.0f, false},
        {75.0f, 25.0f, 100.0f, 75.0f, true},
        // Clamped: the fill starts from 100 minus the percentage, not from where it was.
        {90.0f, 25.0f, 100.0f, 75.0f, true},
        {100.0f, 25.0f, 100.0f, 75.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.percentUnlock);
        SetSkins({S(1)}, S(1), S(7), c.before);
        // The third argument is the percentage that one win adds. A second locked game skin is in
        // the list, yet the target must stay Skin7 until it is claimed or skipped.
        auto* skins = MakeSkins(Catalogue({1}, {7, 8}, c.percentUnlock));
        skins->AddPercentUnlockSkin();
        EXPECT_FLOAT_EQ(skins->GetPercentUnlockingSkin(), c.after);
        EXPECT_FLOAT_EQ(skins->GetLastPercentUnlockingSkin(), c.last);
        EXPECT_EQ(skins->CanUnlockSkin(), c.canUnlock);
        engine::destroy(&skins->game_object());
        step();
    }
}

// [SECTION] the unlock-all switch

TEST_F(SkinHoseControllerTest, UnlockAllUnlocksEverySkinAndKeepsTheCurrentOne) {
    auto runtime = std::make_shared<Common::BaseLogic::RuntimeConsoleConfig>();
    runtime->UnlockAll = true;
    // The switch has to be in the game manager before MakeSkins, because the controller applies it
    // while starting.
    Common::BaseLogic::GameManager::Instance().Init(true, false, Common::BaseLogic::StateGameEnum::Menu, "", 0.0f, runtime);
    SetSkins({S(1), S(2)}, S(2), S(7), 0.0f);
    auto* skins = MakeSkins(Catalogue({1, 2, 3}, {7, 8}));
    // Runs over every skin number and not just the catalogue, so skins that are in neither list,
    // such as Skin5, must be unlocked as well.
    for (int n = 1; n <= Skins::SkinHoseCount; ++n) EXPECT_TRUE(skins->IsUnlockSkin(S(n))) << "Skin" << n;
    // Skin1 and Skin2 were in the record before, so adding them a second time would push the count
    // above 12.
    EXPECT_EQ(data().PlayerData().SkinHoseData.UnlockTypeSkinHoseList.size(), 12u);
    EXPECT_EQ(skins->GetCurrentSkin(), S(2)) << "the player's skin stays on the hose";
    EXPECT_EQ(skins->CurrentSkinModelDataset()->TypeSkin, S(2));
    EXPECT_FALSE(skins->IsUnlockScreenDue()) << "nothing left to earn";
}

// [SECTION] the shop's draws

TEST_F(SkinHoseControllerTest, TheDrawGivesALockedShopSkinAndNothingWhenNoneIsLeft) {
    SetSkins({S(1), S(3)}, S(1), S(7), 0.0f);
    auto* skins = MakeSkins(Catalogue({1, 2, 3, 4}, {7}));
    test_support::ScriptedRandom random;
    skins->SetRandomSource(&random);
    // Two locked shop skins, 2 and 4, equally weighted: the lowest draw takes the first, the
    // highest the last.
    random.value = 0.0f;
    EXPECT_EQ(skins->GenerateIdUnlockSkin(), S(2));
    // The top end of the range must still land on the last candidate and not one past it.
    random.value = 1.0f;
    EXPECT_EQ(skins->GenerateIdUnlockSkin(), S(4));
    // The draws above only name a skin and unlock nothing, which is why Skin4 could follow Skin2.
    // The unlocks are separate calls, and the later one decides the current skin.
    skins->UnlockShopSkin(S(2));
    skins->UnlockShopSkin(S(4));
    EXPECT_TRUE(skins->IsAllSkinShopOpen());
    EXPECT_EQ(skins->GenerateIdUnlockSkin(), std::nullopt);
    EXPECT_EQ(skins->GetCurrentSkin(), S(4)) << "an unlock from the shop goes on the hose";
    EXPECT_EQ(skins->CurrentSkinModelDataset()->TypeSkin, S(4));
}

// [SECTION] the hose on the wash bay

// The wash bay's hose: the stock nozzle's meshes and the jet at the tip.
engine::GameObject* MakeHose() {
    // The camera is both moved and turned, so a model placed with local and world coordinates
    // mixed up would miss the jet. The hose is returned but hangs under this camera, so a caller
    // that cleans up has to destroy the parent.
    auto* camera = engine::GameObject::create("WashCamera");
    camera->transform().set_position({1.0f, 2.0f, -6.0f});
    camera->transform().set_euler_angles({12.0f, 20.0f, 0.0f});
    auto* hose = engine::GameObject::create("Hose", camera);
    hose->transform().set_local_position({0.55f, -0.5f, 0.6f});
    // The tests look these parts up by name, so the names here and there must match.
    for (const char* part : {"Barrel", "Tip", "Body", "Grip"}) engine::GameObject::create(part, hose)->add_component<engine::render::MeshRenderer>();
    auto* jet = engine::GameObject::create("Jet", hose);
    // The jet starts 0.32 in front of the hose's own origin. A model simply attached at that
    // origin would therefore fail the distance check.
    jet->transform().set_local_position({0.0f, 0.0f, 0.32f});
    engine::GameObject::create("Water", jet);
    return hose;
}

TEST_F(SkinHoseControllerTest, TheSkinsModelTakesTheStockNozzlesPlaceWithItsTipAtTheJet) {
    // The hose and the config may arrive in either order, and whichever comes second has to put
    // the model on.
    for (bool hoseFirst : {true, false}) {
        SCOPED_TRACE(hoseFirst ? "hose set before Init" : "hose set after Init");
        SetSkins({S(1), S(2)}, S(2), S(7), 0.0f);
        engine::GameObject* hose = MakeHose();
        // Built by hand instead of with MakeSkins, because one of the two cases needs the hose set
        // between creating the component and running Init.
        auto* go = engine::GameObject::create("SkinHoseController");
        auto* skins = go->add_component<Skins::SkinHoseController>();
        if (hoseFirst) skins->SetHoseRoot(hose);
        RunTask(skins, skins->Init(Catalogue({1, 2}, {7})));
        if (!hoseFirst) skins->SetHoseRoot(hose);
        engine::GameObject* model = skins->CurrentSkinHoseTransform();
        ASSERT_NE(model, nullptr);
        engine::Transform* jet = hose->transform().find("Jet");
        ASSERT_NE(jet, nullptr) << "the jet stays";
        EXPECT_TRUE(jet->game_object().active_self());
        EXPECT_TRUE(model->transform().is_child_of(&hose->transform()));
        EXPECT_TRUE(model->active_in_hierarchy());
        // Compared in world space with a small tolerance, since the positions come out of rotated
        // transforms and carry rounding errors.
        EXPECT_LT(glm::distance(model->transform().position(), jet->position()), 1e-4f) << "the tip sits where the jet starts";
        for (const char* part : {"Barrel", "Tip", "Body", "Grip"}) {
            // The stock parts are switched off and not destroyed, so they can come back for a skin
            // that has no model.
            EXPECT_FALSE(hose->transform().find(part)->game_object().active_self()) << part << " is hidden under the skin";
        }
        // Another skin replaces the model in the same place.
        skins->SetSkin(S(1));
        step();
        // The old model may be gone after the frame, so its pointer is only compared here and must
        // not be followed.
        EXPECT_NE(skins->CurrentSkinHoseTransform(), model);
        EXPECT_LT(glm::distance(skins->CurrentSkinHoseTransform()->transform().position(), jet->position()), 1e-4f);
        EXPECT_EQ(data().CurrentTypeSkinHose(), S(1));
        engine::destroy(go);
        // Destroying the camera takes the hose below it along, so the next case finds no
        // leftovers.
        engine::destroy(hose->parent());
        step();
    }
}

TEST_F(SkinHoseControllerTest, WithoutAModelForTheStoredSkinTheStockNozzleStays) {
    SetSkins({S(1), S(5)}, S(5), S(7), 0.0f); // Skin5 is in no list
    engine::GameObject* hose = MakeHose();
    auto* skins = MakeSkins(Catalogue({1, 2}, {7}));
    skins->SetHoseRoot(hose);
    // No model on the hose is a valid state and is reported as null, so callers have to check for
    // it.
    EXPECT_EQ(skins->CurrentSkinHoseTransform(), nullptr);
    EXPECT_TRUE(hose->transform().find("Body")->game_object().active_self());
}

// [SECTION] the preview and the release

TEST_F(SkinHoseControllerTest, ThePreviewShowsOneSkinWithItsCameraOnAndHidesAll) {
    SetSkins({S(1)}, S(1), S(7), 0.0f);
    auto* skins = MakeSkins(Catalogue({1, 2, 3}, {7, 8}));
    // Three shop entries and two game entries make five.
    ASSERT_EQ(skins->ObjectsModelView().size(), 5u) << "one preview a catalogue entry";
    ASSERT_NE(skins->GetRenderTexture(), nullptr);
    // Collects every visible preview instead of asking about one skin, so a preview left on by
    // mistake shows up as an extra entry.
    auto shown = [&] {
        std::vector<TypeSkinHoseEnum> out;
        for (const auto& view : skins->ObjectsModelView()) {
            if (view.ModelTransform && view.ModelTransform->active_self()) out.push_back(view.TypeSkin);
        }
        return out;
    };
    EXPECT_TRUE(shown().empty()) << "hidden after start-up";
    EXPECT_FALSE(skins->_cameraTransform->active_self());
    // Skin8 is still locked here: a preview does not depend on owning the skin.
    skins->ShowModel(S(8));
    EXPECT_EQ(shown(), std::vector<TypeSkinHoseEnum>{S(8)});
    EXPECT_TRUE(skins->_cameraTransform->active_self());
    auto* view = skins->_cameraTransform->get_component<engine::render::CameraView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->target.get(), skins->GetRenderTexture()) << "the camera draws into the shop's texture";
    // Called with no hide in between, so ShowModel has to switch off the preview of Skin8 itself.
    skins->ShowModel(S(2));
    EXPECT_EQ(shown(), std::vector<TypeSkinHoseEnum>{S(2)});
    skins->HideShowModel();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(skins->_cameraTransform->active_self());
}

TEST_F(SkinHoseControllerTest, WashingStartsWithOnlyTheSkinOnTheHoseLoaded) {
    SetSkins({S(1), S(2), S(3)}, S(1), S(7), 0.0f);
    auto* skins = MakeSkins(Catalogue({1, 2, 3}, {7, 8}));
    auto& assets = eng().assets();
    EXPECT_EQ(assets.reference_count(TestAddress("Model", S(2))), 1);
    // Skin2 goes on, comes off and goes on again. Putting a skin on repeatedly must not pile up
    // references, or the counts after the release would not come down to 1 and 0.
    skins->SetSkin(S(2));
    skins->SetSkin(S(3));
    skins->SetSkin(S(2));
    step();
    skins->OnLevelStageChange(LevelStageEnum::Preparation);
    EXPECT_EQ(skins->SkinModelDatasets().size(), 5u) << "nothing goes before washing";
    // The stage change is what triggers the release, and the frame after it lets the destroyed
    // previews go before anything is counted.
    skins->OnLevelStageChange(LevelStageEnum::Wash);
    step();
    const auto datasets = skins->SkinModelDatasets();
    ASSERT_EQ(datasets.size(), 1u);
    EXPECT_EQ(datasets.front()->TypeSkin, S(2));
    // One use is left although the skin was put on twice: the hose is the only user once the
    // previews are gone.
    EXPECT_EQ(datasets.front()->Counter, 1);
    EXPECT_TRUE(skins->ObjectsModelView().empty()) << "the previews are gone";
    for (int n : {1, 3, 7, 8}) EXPECT_EQ(assets.reference_count(TestAddress("Model", S(n))), 0) << "Skin" << n;
    EXPECT_EQ(assets.reference_count(TestAddress("Model", S(2))), 1);
    ASSERT_NE(skins->CurrentSkinHoseTransform(), nullptr) << "the hose keeps its model";
    // The controller holds the last reference for as long as it lives, so the count can reach 0
    // only after its object is destroyed.
    engine::destroy(&skins->game_object());
    step();
    EXPECT_EQ(assets.reference_count(TestAddress("Model", S(2))), 0) << "the scene's end lets go of the last one";
}

TEST_F(SkinHoseControllerTest, ASkinWhoseModelCannotLoadWearsTheStockNozzle) {
    // The current skin's model is broken: the start-up goes on, says which model, and the hose
    // keeps its stock nozzle for that skin; the other skins keep theirs.
    SetSkins({S(1), S(2)}, S(1), S(7), 0.0f);
    // A separate copy of the config, so that one entry can be broken without touching the others.
    auto config = std::make_shared<Skins::SkinsHoseConfig>(*Catalogue({1, 2}, {7}));
    // The front entry of the shop list is Skin1, the skin currently on the hose, so the failure
    // hits start-up itself and not a later change.
    config->_skinInformationShopDataset.front()._skinHoseModelConfigAssetReference = "Test/NoSuchModel";
    engine::GameObject* hose = MakeHose();
    // Has to exist before MakeSkins, because the message about the broken model is written during
    // start-up.
    engine::LogCapture log;
    auto* skins = MakeSkins(config);
    skins->SetHoseRoot(hose);
    EXPECT_TRUE(log.contains("Test/NoSuchModel")) << "the broken model is named";
    EXPECT_EQ(skins->CurrentSkinHoseTransform(), nullptr);
    EXPECT_TRUE(hose->transform().find("Body")->game_object().active_self()) << "the stock nozzle shows";
    // Three entries less the broken one leave two previews.
    EXPECT_EQ(skins->ObjectsModelView().size(), 2u) << "the others keep their previews";
    // Going to a working skin hides the stock parts, so the change back to Skin1 has to remove
    // that model and also switch the parts on again.
    skins->SetSkin(S(2));
    ASSERT_NE(skins->CurrentSkinHoseTransform(), nullptr);
    EXPECT_FALSE(hose->transform().find("Body")->game_object().active_self());
    skins->SetSkin(S(1));
    EXPECT_EQ(skins->CurrentSkinHoseTransform(), nullptr) << "back to the stock nozzle";
    EXPECT_TRUE(hose->transform().find("Body")->game_object().active_self());
}

} // namespace
