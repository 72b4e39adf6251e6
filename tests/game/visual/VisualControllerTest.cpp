/*
 * Runs VisualController::Init against a small set of made-up sceneries and checks what it leaves
 * in the scene: the chosen config entry, the global render environment, the floor and the props.
 * The fixture registers the sceneries as assets, and its Init helper starts the routine, steps
 * frames until it ends and turns an exception into a text, with an empty text for success. Most
 * tests call Init again on the same controller, so they also check what is replaced, kept or
 * released between sceneries. A separate test builds each prop kind without the controller.
 */
#include "game/visual/SceneryBackdrop.h"
#include "game/visual/VisualController.h"

#include "core/utilities/Random.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/services/assets/Addressables.h"
#include "support/EngineFixture.h"
#include "support/ScriptedRandom.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <map>
#include <set>
#include <string>

using namespace Common::BaseLogic::Game::VisualSystem;
using Common::BaseLogic::PoolController;
using engine::GameObject;

namespace {

// Four sceneries told apart by their fog colour; the second has no sky and no ground of its own.
const char* kFile = R"({ "sceneries": [
  { "typeVisual": "Visual1", "name": "One", "fog": { "color": "#110000" },
    "sky": { "top": "#0000FF", "horizon": "#00FFFF", "bottom": "#FFFFFF" },
    "ground": { "color": "#808080" },
    "props": [ { "kind": "cone", "position": [1, 0, 1] }, { "kind": "palm", "position": [4, 0, 4] } ] },
  { "typeVisual": "Visual2", "name": "Two", "fog": { "color": "#220000" },
    "props": [ { "kind": "lamp", "position": [0, 0, 5] } ] },
  { "typeVisual": "Visual3", "name": "Three", "fog": { "color": "#330000" }, "ground": { "color": "#202020" } },
  { "typeVisual": "Visual4", "name": "Four", "fog": { "color": "#440000" },
    "props": [ { "kind": "snowPile", "position": [2, 0, 2] }, { "kind": "pine", "position": [3, 0, 6] },
               { "kind": "bucket", "position": [1, 0, 3] } ] },
  { "typeVisual": "Visual1", "name": "OneAgain", "fog": { "color": "#550000" } } ] })";

// Holds one controller per test along with the parsed sceneries and a config made from them. The
// render environment is static and outlives a test, so it is reset both before and after, and a
// fog or sky set here cannot leak into another test.
class Visual : public test::EngineFixture {
protected:
    void SetUp() override {
        sceneries = ParseSceneries(nlohmann::json::parse(kFile), "test-sceneries.json");
        // Init finds a scenery's settings by their address, so they have to be registered before
        // the first call.
        RegisterSceneries(eng().assets(), sceneries);
        config = std::make_shared<const VisualsConfig>(sceneries.config);
        visual = GameObject::create("Visual")->add_component<VisualController>();
        engine::render::SceneDrawing::reset_environment();
    }
    void TearDown() override { engine::render::SceneDrawing::reset_environment(); }

    static engine::Routine RunInit(VisualController* v, std::shared_ptr<const VisualsConfig> c, TypeVisualEnum t,
                                   std::exception_ptr* error, bool* done) {
        // An exception is stored rather than let out of the routine, and done is set on both
        // paths; otherwise a failed Init would look like one that never ends. The null pool is
        // enough here, as no effect is shown.
        try {
            co_await v->Init(c, DefaultEffectsConfig(), t, nullptr);
        } catch (...) {
            *error = std::current_exception();
        }
        *done = true;
    }
    // Runs Init to its end; returns the fault's message, empty when it succeeded.
    std::string Init(TypeVisualEnum type, std::shared_ptr<const VisualsConfig> c = nullptr) {
        std::exception_ptr error;
        bool done = false;
        engine::start_routine(nullptr, RunInit(visual, c ? c : config, type, &error, &done));
        // The routine writes through pointers to the two locals above, so this function has to
        // wait for it to end before it returns.
        EXPECT_TRUE(step_until([&] { return done; }, 10));
        if (!error) return {};
        try {
            // An exception_ptr cannot be read directly; throwing it again is the way to get at its
            // message.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    int FogRed() const {
        // Undoes the division by 255: 0x11 is 17 and is stored as about 0.0667. Rounding, not
        // truncating, keeps a float just below 17 from turning into 16.
        return static_cast<int>(std::lround(engine::render::SceneDrawing::environment().fog.color.r * 255.0f));
    }
    // Collects the names under the backdrop's "Props" group and passes over its other groups. A
    // multiset ignores the order of the props but still counts two of the same kind; without a
    // backdrop the result is empty.
    std::multiset<std::string> PropNames() const {
        std::multiset<std::string> names;
        GameObject* root = visual->_backdropRoot.get();
        if (!root) return names;
        for (engine::Transform* group : root->transform().children()) {
            if (group->game_object().name() != "Props") continue;
            for (engine::Transform* prop : group->children()) names.insert(prop->game_object().name());
        }
        return names;
    }

    SceneryFile sceneries;
    std::shared_ptr<const VisualsConfig> config;
    VisualController* visual = nullptr;
};

TEST_F(Visual, EachTypeAppliesTheFirstSceneryOfThatType) {
    struct Case {
        TypeVisualEnum type;
        const char* address;
        int fogRed;
        std::multiset<std::string> props;
    };
    // The file has two sceneries of type Visual1, with fog reds 0x11 and 0x55; expecting 0x11
    // proves that the first one wins. Visual3 has no props, so the empty set also shows that those
    // of Visual2 are gone.
    const Case cases[] = {
        {TypeVisualEnum::Visual1, "Visual/One", 0x11, {"cone", "palm"}},
        {TypeVisualEnum::Visual2, "Visual/Two", 0x22, {"lamp"}},
        {TypeVisualEnum::Visual3, "Visual/Three", 0x33, {}},
        {TypeVisualEnum::Visual4, "Visual/Four", 0x44, {"snowPile", "pine", "bucket"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_EQ(Init(c.type), "");
        ASSERT_TRUE(visual->CurrentVisualConfigData());
        EXPECT_EQ(visual->CurrentVisualConfigData()->InformationConfigAssetReference(), c.address);
        EXPECT_EQ(FogRed(), c.fogRed);
        EXPECT_TRUE(engine::render::SceneDrawing::environment().fog.enabled);
        step(); // the props of the scenery before go at the end of the frame
        EXPECT_EQ(PropNames(), c.props);
    }
}

TEST_F(Visual, SkyAndGroundChangeOnlyWhereTheSceneryHasThem) {
    ASSERT_EQ(Init(TypeVisualEnum::Visual1), "");
    const auto& env = engine::render::SceneDrawing::environment();
    EXPECT_EQ(env.sky.top, glm::vec3(0, 0, 1));
    // Kept as a plain pointer so that the later calls can be checked for using this same renderer
    // instead of making a second floor.
    engine::render::MeshRenderer* ground = visual->_baseMeshRenderer.get();
    ASSERT_NE(ground, nullptr) << "a floor is made when the scene gave none";
    const auto texture = ground->material.texture;
    ASSERT_NE(texture, nullptr);

    ASSERT_EQ(Init(TypeVisualEnum::Visual2), ""); // no sky, no ground: both stay
    EXPECT_EQ(env.sky.top, glm::vec3(0, 0, 1));
    EXPECT_EQ(visual->_baseMeshRenderer.get(), ground) << "the same floor is reused";
    EXPECT_EQ(ground->material.texture, texture);

    ASSERT_EQ(Init(TypeVisualEnum::Visual3), ""); // a darker ground
    // The ground goes from #808080 to #202020. The check compares texture objects, not colours, so
    // it asks for a different texture on the same renderer.
    EXPECT_NE(ground->material.texture, texture);
}

TEST_F(Visual, RandomPicksAnyOfTheEntriesUniformly) {
    test_support::ScriptedRandom scripted;
    // The controller draws through this pointer, so the local source has to live through the Init
    // calls that use it.
    visual->SetRandomSource(&scripted);
    const char* addresses[] = {"Visual/One", "Visual/Two", "Visual/Three", "Visual/Four", "Visual/OneAgain"};
    for (int i = 0; i < 5; ++i) {
        // The scripted number is used as the index into the entries: 0 gives Visual/One and 4
        // gives Visual/OneAgain. A second scenery of the same type is thus a choice of its own,
        // and Visual1 comes up in two of five draws.
        scripted.pickRange = [i](int, int) { return i; };
        ASSERT_EQ(Init(TypeVisualEnum::Random), "");
        EXPECT_EQ(visual->CurrentVisualConfigData()->InformationConfigAssetReference(), addresses[i]);
    }
    for (const auto& call : scripted.calls) {
        // The bounds are 0 and the number of entries, 5, with the upper one left out, as the
        // indices end at 4.
        EXPECT_EQ(call, std::make_pair(0, 5)) << "a draw over every entry";
    }

    // With a real source, every draw is one of the entries and each of them comes up.
    Utilities::Random random(12345);
    visual->SetRandomSource(&random);
    std::map<std::string, int> seen;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Init(TypeVisualEnum::Random), "");
        ++seen[visual->CurrentVisualConfigData()->InformationConfigAssetReference()];
    }
    EXPECT_EQ(seen.size(), 5u);
    for (const auto& [address, count] : seen) {
        // An even draw gives about 20 of 100 to each entry, so more than 5 leaves wide room for
        // chance, and the fixed seed makes the run repeatable.
        EXPECT_GT(count, 5) << address;
    }
}

TEST_F(Visual, TheShippedSceneriesRandomlyGiveOneOfTheFour) {
    const SceneryFile shipped = LoadSceneries(std::string(CARWASH_SOURCE_DIR) + "/assets/visual/sceneries.json");
    RegisterSceneries(eng().assets(), shipped);
    auto shippedConfig = std::make_shared<const VisualsConfig>(shipped.config);
    Utilities::Random random(99);
    visual->SetRandomSource(&random);
    std::set<TypeVisualEnum> seen;
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(Init(TypeVisualEnum::Random, shippedConfig), "");
        const TypeVisualEnum t = visual->CurrentVisualConfigData()->TypeVisual();
        EXPECT_NE(t, TypeVisualEnum::Random);
        seen.insert(t);
    }
    // With four equally likely sceneries, the chance that 40 draws miss one is about 4 * 0.75^40,
    // or 1 in 25000, and the fixed seed gives the same draws on each run.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(Visual, InitFaultsClearlyWithoutAScenery) {
    // A list without Visual3.
    auto partial = std::make_shared<VisualsConfig>(sceneries.config);
    // Index 2 is "Three", the one scenery of type Visual3. The copy keeps the source name, which
    // the message below starts with.
    partial->_visualConfigDataset.erase(partial->_visualConfigDataset.begin() + 2);
    EXPECT_EQ(Init(TypeVisualEnum::Visual3, partial),
              "test-sceneries.json: no scenery has typeVisual \"Visual3\"; add one or change the level's scenery");

    auto empty = std::make_shared<VisualsConfig>();
    empty->source = "empty.json";
    EXPECT_EQ(Init(TypeVisualEnum::Random, empty), "empty.json: no scenery is configured; add entries to \"sceneries\"");
    // A named type gives the same message as Random, so an empty list is reported as such before
    // any search by type.
    EXPECT_EQ(Init(TypeVisualEnum::Visual1, empty), "empty.json: no scenery is configured; add entries to \"sceneries\"");

    auto unregistered = std::make_shared<VisualsConfig>();
    unregistered->source = "x.json";
    // The entry is found by its type, but nothing is registered at its address, so the fault comes
    // from loading the settings and not from choosing them.
    unregistered->_visualConfigDataset.push_back({TypeVisualEnum::Visual1, "Visual/Nowhere"});
    engine::LogCapture log;
    const std::string fault = Init(TypeVisualEnum::Visual1, unregistered);
    EXPECT_NE(fault.find("scenery settings \"Visual/Nowhere\" did not load"), std::string::npos) << fault;
}

TEST_F(Visual, SettingsAreHeldOnceAndLetGoWithTheController) {
    auto& assets = eng().assets();
    ASSERT_EQ(Init(TypeVisualEnum::Visual1), "");
    EXPECT_EQ(assets.reference_count("Visual/One"), 1);
    ASSERT_EQ(Init(TypeVisualEnum::Visual2), "");
    // Each Init swaps the held settings: the new ones go to 1 and the old ones to 0. Without the
    // release, each change of scenery would keep one more asset loaded.
    EXPECT_EQ(assets.reference_count("Visual/One"), 0) << "the settings before are released";
    EXPECT_EQ(assets.reference_count("Visual/Two"), 1);
    engine::destroy(&visual->game_object());
    // The destroyed object goes at the end of a frame, so the reference is given back only after a
    // step.
    step();
    EXPECT_EQ(assets.reference_count("Visual/Two"), 0);
}

TEST(SceneryBackdropBuild, EveryPropKindBuildsVisibleMeshes) {
    // A plain TEST has no fixture to set up the engine, so one is made here, before the first
    // object, with a sound service that needs no device.
    engine::Engine engine{std::make_unique<engine::HeadlessSoundService>()};
    GameObject* root = GameObject::create("Root");
    for (auto kind : {PropKind::Wall, PropKind::Hedge, PropKind::Fence, PropKind::Pillar, PropKind::Lamp, PropKind::Cone,
                      PropKind::Bucket, PropKind::Palm, PropKind::Pine, PropKind::SnowPile, PropKind::Tyres,
                      PropKind::Sign, PropKind::Bush}) {
        SceneryProp prop;
        prop.kind = kind;
        prop.position = {3, 0, 4};
        // A turn and a scale other than 1 are set so that the position check below also shows that
        // neither moves the prop from its place.
        prop.rotation = 90;
        prop.scale = 2;
        GameObject* built = SceneryBackdrop::BuildProp(*root, prop);
        SCOPED_TRACE(built->name());
        EXPECT_EQ(built->name(), PropKindName(kind));
        EXPECT_EQ(built->transform().position(), glm::vec3(3, 0, 4));
        const auto parts = built->get_components_in_children<engine::render::MeshRenderer>();
        ASSERT_FALSE(parts.empty());
        for (const auto* part : parts) {
            ASSERT_TRUE(part->mesh);
            EXPECT_FALSE(part->mesh->empty());
            // Compares the origin of each part and not its vertices, with half a unit of room
            // below the floor at 0.
            EXPECT_GE(part->transform().position().y, -0.5f) << "nothing sinks under the floor";
        }
    }
}

} // namespace
