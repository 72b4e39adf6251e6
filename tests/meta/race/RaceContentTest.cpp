// The race's data files: the shipped levels and locations, every level of them generated, and
// how the location reader reports a broken file.

#include "core/utilities/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Log.h"
#include "meta/race/LocationReader.h"
#include "meta/race/ObjectLevel.h"
#include "meta/race/RaceTrackFixture.h"
#include "meta/race/TrackModel.h"
#include "meta/race/WorldObstacleMoney.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace race_test;
using engine::GameObject;

namespace {

// Content is read straight from the source tree that CARWASH_SOURCE_DIR names, so a change to a
// shipped data file is tested without copying it anywhere first.
const std::filesystem::path kAssets = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets";

TEST(ShippedRaceContent, LoadsWithoutAProblem) {
    engine::DataIssues issues;
    const RaceContent content = RaceContent::Load(kAssets, issues);
    EXPECT_TRUE(issues.empty()) << issues.text();
    ASSERT_GE(content.Levels->LevelData().size(), 6u);
    // The bound is strict because MinRandom is held against the number of levels: with 6 levels it
    // may be 5 at most, which leaves at least one level at or after it.
    EXPECT_LT(content.Levels->MinRandom(), static_cast<int>(content.Levels->LevelData().size()));
    std::set<TypeLocationEnum> used;
    // The set folds repeated locations into one entry, so its size counts the different locations
    // rather than the levels.
    for (const LevelData& level : content.Levels->LevelData()) used.insert(level.TypeLocation());
    EXPECT_EQ(used.size(), 3u) << "the levels visit all three locations";
    ASSERT_EQ(content.Locations.size(), 3u);
    for (const LocationContent& location : content.Locations) {
        EXPECT_TRUE(location.start && location.road && location.finish && location.money && location.backdrop)
            << location.name;
        const LevelSettings* settings = content.Objects->Find(location.type);
        // Fatal, because settings is dereferenced just below. The first location without settings
        // therefore ends the test, and the locations after it are not looked at.
        ASSERT_TRUE(settings) << location.name;
        EXPECT_TRUE(settings->SkyboxMaterial()) << location.name << " has its own sky and light";
        EXPECT_GE(settings->ObjectsInformation().size(), 4u) << location.name;
    }
}

TEST(ShippedRaceContent, NamesEveryLocationInTheDictionary) {
    engine::DataIssues issues;
    const RaceContent content = RaceContent::Load(kAssets, issues);
    pugi::xml_document dictionary;
    ASSERT_TRUE(dictionary.load_file((kAssets / "localization" / "Localization.xml").c_str()));
    std::set<std::string> names;
    for (const LocationContent& location : content.Locations) {
        ASSERT_FALSE(location.nameKey.empty()) << location.name;
        // pugixml returns an empty node for a missing child, and an empty node converts to false,
        // so a key absent from the dictionary stops at the next assertion.
        const pugi::xml_node entry = dictionary.document_element().child(location.nameKey.c_str());
        ASSERT_TRUE(entry) << location.nameKey;
        // Every language is checked by the dictionary's own tests; the English name is the file's.
        EXPECT_EQ(std::string(entry.attribute("EN").value()), location.name);
        names.insert(location.nameKey);
    }
    // Equal sizes mean that no two locations share a key, since a shared one would be stored in
    // the set only once.
    EXPECT_EQ(names.size(), content.Locations.size());
}

class ShippedTracks : public TrackFixture, public ::testing::WithParamInterface<int> {};

// The parameter is the index of a shipped level. The controller is wired by hand here because the
// fixture's Generate() replaces content.Levels with levels made in code, while this test needs
// those read from the assets.
TEST_P(ShippedTracks, GenerateARoadWithPickupsAndSceneryBesideIt) {
    engine::DataIssues issues;
    content = RaceContent::Load(kAssets, issues);
    const int index = GetParam();
    ASSERT_LT(static_cast<std::size_t>(index), content.Levels->LevelData().size());
    const LevelData level = content.Levels->LevelData()[static_cast<std::size_t>(index)];
    // Each level has its own fixed seed, 100 for level 0 and 103 for level 3, so a failing layout
    // comes out the same on the next run. The generator is a local and source only points at it,
    // so it has to stay in scope while the track is generated.
    Utilities::Random seeded(static_cast<std::uint32_t>(100 + index));
    source = &seeded;

    spawn = GameObject::create("Spawn");
    controller = GameObject::create("Controller")->add_component<LevelController>();
    controller->_spawnLocationObjectsTransform = spawn;
    controller->_locations = content.BuildLocations(nullptr);
    // Init comes last, once the spawn parent and the locations are set, which is the order
    // Generate() keeps as well.
    controller->Init(content.Levels, content.Objects, index, source);
    LevelController& track = *controller;
    EXPECT_EQ(track.CurrentLevelIndex(), index);
    EXPECT_EQ(track._currentLocation->TypeLocation(), level.TypeLocation());

    RoadPlatform* road = track.RoadPlatform();
    ASSERT_TRUE(road && track.StartPlatform() && track.FinishPlatform());
    // The y of SizePlatform is the number of floor pieces along the road: a size of (1, 4) must
    // give four floors.
    EXPECT_EQ(road->Floors().size(), static_cast<std::size_t>(level.SizePlatform().y));
    // The race car starts at the origin, on the start platform and before the road.
    EXPECT_LT(track.StartPlatform()->PositionStart().z, 0.0f);
    EXPECT_GT(road->PositionStart().z, 0.0f);
    // The path has to begin exactly where the road does, so the two points are compared without a
    // tolerance.
    EXPECT_EQ(track._path.front(), road->PositionStart());

    const auto pickups = Children(road->game_object(), "Money_");
    // Both ends of _countMoney are allowed, so a range of (1, 2) accepts one pickup or two.
    EXPECT_GE(static_cast<float>(pickups.size()), level._countMoney.x);
    EXPECT_LE(static_cast<float>(pickups.size()), level._countMoney.y);
    // The road is 20 m wide at a _sizeX of 1 and is centred on x = 0, so its edges lie at -10 and
    // 10; a _sizeX of 2 moves them to -20 and 20.
    const float half = 10.0f * road->_sizeX;
    for (GameObject* pickup : pickups) {
        const glm::vec3 p = pickup->transform().position();
        EXPECT_LE(std::abs(p.x), half) << "a pickup must lie on the road";
        EXPECT_GE(p.z, road->PositionStart().z);
        EXPECT_LE(p.z, road->PositionEnd().z);
    }

    step(3);
    // These counts feed the checks after the loop. The share is compared in whole numbers to avoid
    // a division: 18 standing of 20 passes with 180 >= 180, and 17 fails with 170.
    std::size_t standing = 0, left = 0;
    for (std::size_t i = 0; i < track.Scenery().size(); ++i) {
        // An entry whose object is gone needs no test of its own: dynamic_cast turns a null
        // pointer into null, and the next line skips it.
        auto* scenery = dynamic_cast<ObjectLevel*>(track.Scenery()[i].get());
        if (!scenery) continue;
        ++standing;
        // The list holds the left side first, so the side follows from the position in the whole
        // list. The index must go on counting skipped entries, or right-hand pieces would be taken
        // for left-hand ones.
        if (static_cast<int>(i) < track.SceneryLeftCount()) ++left;
        // What stands keeps off the road's floor.
        const GameObject* shown = scenery->_leftTransform->active_self() ? scenery->_leftTransform.get()
                                                                          : scenery->_rightTransform.get();
        // Only the variant on show is measured.
        const auto* box = shown->get_component<engine::BoxCollider>();
        ASSERT_TRUE(box);
        const auto bounds = box->world_bounds();
        // The whole box must lie beyond one edge, and touching the edge is allowed. With half at
        // 10, a box from 10 to 14 passes and one from 9.5 to 13.5 fails.
        EXPECT_TRUE(bounds.min.x >= half || bounds.max.x <= -half)
            << "scenery at x " << bounds.min.x << ".." << bounds.max.x << " over a road " << 2 * half << " m wide";
    }
    // The content keeps its scenery off the road in the first place: the check clears little.
    EXPECT_GE(standing * 10, track.Scenery().size() * 9) << standing << " of " << track.Scenery().size();
    // Each side is checked by itself, so a crowded left side cannot make up for a bare right one.
    EXPECT_GE(left, 5u);
    EXPECT_GE(standing - left, 5u);
}

// Range leaves out its upper bound, so this runs levels 0 to 8. The bound does not follow the data
// file: a tenth level is covered only when the 9 is raised, and with fewer than nine levels the
// last cases stop at the index assertion.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedTracks, ::testing::Range(0, 9));

// [SECTION] the reader

constexpr const char* kGood = R"({
  "location": "Loc2", "name": "Dunes", "nameKey": "race_location_desert",
  "floors": [ {"name": "road", "length": 10, "floor": [{"shape": "box", "size": [20, 0.2, 10], "position": [0, -0.1, 5]}]},
              {"name": "line", "length": 8} ],
  "road": {"floor": "road"},
  "start": {"floors": ["road", "road"]},
  "finish": {"floors": ["road", "line"], "line": 1, "sceneryEnd": 30},
  "money": {"cost": 25, "parts": [{"shape": "cylinder", "radius": 0.7, "height": 0.2}]},
  "scenery": [ {"name": "rock", "size": 4, "offsetZ": [1, 2], "offsetX": [14, 16],
                "parts": [{"shape": "sphere", "radius": 1, "color": "#AA7744", "material": "plastic"},
                          {"shape": "box", "size": [1, 1, 1], "grid": {"count": [3, 1, 2], "step": [2, 0, 2]}}]} ]
})";

TEST(LocationFile, ReadsALocation) {
    engine::DataIssues issues;
    const auto d = LocationReader::Parse(kGood, "dunes.json", issues);
    ASSERT_TRUE(d) << issues.text();
    EXPECT_TRUE(issues.empty()) << issues.text();
    EXPECT_EQ(d->type, TypeLocationEnum::Loc2);
    EXPECT_EQ(d->name, "Dunes");
    ASSERT_EQ(d->floors.size(), 2u);
    // Floors are looked up by name, the same names that the road, start and finish sections refer
    // to.
    EXPECT_EQ(d->Floor("line")->length, 8.0f);
    EXPECT_EQ(d->finish.floors, (std::vector<std::string>{"road", "line"}));
    EXPECT_EQ(d->money.cost, 25);
    ASSERT_EQ(d->scenery.size(), 1u);
    // The grid repeats its part 3 x 1 x 2 times.
    ASSERT_EQ(d->scenery[0].parts.size(), 7u);
    // Part 0 is the sphere and parts 1 to 6 are the copies of the box. The last copy is two steps
    // along x and one along z, so with steps of 2 it stands at (4, 0, 2).
    EXPECT_EQ(d->scenery[0].parts[6].position, glm::vec3(4, 0, 2));
    // Each pair of hex digits becomes a fraction of 255, so AA is 170 / 255, and a colour of six
    // digits gets an alpha of 1.
    EXPECT_EQ(d->scenery[0].parts[0].color, glm::vec4(0xAA / 255.0f, 0x77 / 255.0f, 0x44 / 255.0f, 1.0f));
}

// One fault, described as a single text replacement in kGood together with what the reader must do
// about it.
struct Broken {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    // Only the first match is replaced, so this has to hold enough of the surrounding text to hit
    // the intended place: "road" alone occurs several times.
    const char* from; // replaced in kGood
    // An empty string cuts the matched text out, as NoRoad does.
    const char* to;
    // Indices count from zero, so floors[1] is the second floor. An empty field asks only for the
    // file name and the colon.
    const char* field; // the message names "<file>: <field>"
    // When false, the reader still returns a description and the problem is only reported.
    bool refused;      // no description at all
};

class LocationFileProblem : public ::testing::TestWithParam<Broken> {};

TEST_P(LocationFileProblem, IsReportedWithItsFileAndField) {
    std::string text = kGood;
    const std::size_t at = text.find(GetParam().from);
    // Without this stop a case that no longer matches kGood would go on to replace(), which throws
    // when given npos as a position.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    engine::DataIssues issues;
    // Has to exist before Parse runs to catch what the reader logs; the last check wants the
    // problem in the log as well as in the issues.
    engine::LogCapture log;
    const auto d = LocationReader::Parse(text, "dunes.json", issues);
    EXPECT_EQ(!d, GetParam().refused) << issues.text();
    EXPECT_TRUE(issues.mentions(std::string("dunes.json: ") + GetParam().field)) << issues.text();
    EXPECT_FALSE(log.lines().empty());
}

// The split between the cases is the rule to keep. Faults in the location type, floors, road,
// start or finish refuse the file, while faults in the scenery and unknown fields are reported and
// the location is still returned.
INSTANTIATE_TEST_SUITE_P(
    Files, LocationFileProblem,
    ::testing::Values(
        Broken{"UnknownStartFloor", R"("start": {"floors": ["road", "road"]})", R"("start": {"floors": ["road", "ramp"]})",
               "start.floors[1]", true},
        Broken{"FinishLineBeyondItsFloors", R"("line": 1)", R"("line": 2)", "finish.line", true},
        Broken{"NoRoad", R"("road": {"floor": "road"},)", "", "road", true},
        Broken{"RoadOfAnUnknownFloor", R"("road": {"floor": "road"})", R"("road": {"floor": "lane"})", "road.floor", true},
        Broken{"UnknownLocation", R"("Loc2")", R"("Loc7")", "location", true},
        Broken{"FloorOfNoLength", R"("name": "line", "length": 8)", R"("name": "line", "length": 0)", "floors[1].length",
               true},
        Broken{"TwoFloorsOfOneName", R"("name": "line")", R"("name": "road")", "floors[1].name", true},
        Broken{"UnknownShape", R"({"shape": "sphere", "radius": 1)", R"({"shape": "blob", "radius": 1)",
               "scenery[0].parts[0].shape", false},
        Broken{"UnknownMaterial", R"("material": "plastic")", R"("material": "velvet")",
               "scenery[0].parts[0].material", false},
        Broken{"HugeGrid", R"("count": [3, 1, 2])", R"("count": [200, 200, 1])", "scenery[0].parts[1]", false},
        Broken{"SceneryWithNothingToShow", R"("parts": [{"shape": "sphere")", R"("ignored": [{"shape": "sphere")",
               "scenery[0]", false},
        Broken{"NoScenery", R"("scenery": [ {"name": "rock")", R"("scenery": [], "unused": [ {"name": "rock")",
               "scenery", false},
        Broken{"UnknownField", R"("nameKey")", R"("nameKee")", "nameKee", false},
        Broken{"GapsTheWrongWayRound", R"("offsetZ": [1, 2])", R"("offsetZ": [2, 1])", "scenery[0].offsetZ", false},
        Broken{"NotAnObject", "{\n  \"location\"", "[\n  \"location\"", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocationFile, ALevelInALocationWithoutAFileIsReported) {
    const test_support::TempDir dir;
    const std::filesystem::path root(dir.path());
    // An ofstream creates a file but not its directories, so these must exist before the three
    // files are written.
    std::filesystem::create_directories(root / "race" / "locations");
    { std::ofstream(root / "race" / "locations" / "Dunes.json") << kGood; }
    { std::ofstream(root / "race" / "RaceLocations.json") << R"({"locations": ["locations/Dunes.json", "locations/Gone.json"]})"; }
    { std::ofstream(root / "race" / "RaceLevels.json") << R"({"minRandom": 0, "levels": [
          {"location": "Loc2", "sizePlatform": [1, 4], "countMoney": [1, 2]},
          {"location": "Loc1", "sizePlatform": [1, 4], "countMoney": [1, 2]}]})"; }
    engine::DataIssues issues;
    const RaceContent content = RaceContent::Load(root, issues);
    // A missing location file does not stop the loading: Dunes.json still gives its location, and
    // level 1 is reported because nothing that was loaded is of type Loc1.
    EXPECT_EQ(content.Locations.size(), 1u);
    EXPECT_TRUE(issues.mentions("Gone.json")) << issues.text();
    EXPECT_TRUE(issues.mentions("levels[1].location: Loc1 has no location file")) << issues.text();
}

// [SECTION] models

TEST(TrackModelBuild, MergesPartsByMaterialAndMirrorsAcrossTheMiddle) {
    Common::BaseLogic::Game::Content::PartDescription block;
    // A 2 m cube centred on (5, 1, 0) spans x 4 to 6, y 0 to 2 and z -1 to 1. The lamp raises the
    // top to y = 5 and the second block moves the far end to z = 4, which gives the bounds
    // expected below.
    block.size = {2, 2, 2};
    block.position = {5, 1, 0};
    block.material = Common::BaseLogic::Game::Content::MaterialKind::Plastic;
    auto lamp = block;
    lamp.position = {5, 4, 0};
    lamp.material = Common::BaseLogic::Game::Content::MaterialKind::Light;
    auto second = block;
    second.position = {5, 1, 3};
    const auto model = TrackModel::Build({block, lamp, second});
    const auto mirrored = TrackModel::Build({block, lamp, second}, true);
    // Three boxes of 12 triangles each: merging by material must not drop any.
    EXPECT_EQ(model->TriangleCount(), 36u);
    EXPECT_EQ(model->Bounds().min, glm::vec3(4, 0, -1));
    EXPECT_EQ(model->Bounds().max, glm::vec3(6, 5, 4));
    // Mirroring negates x, so the old maximum of 6 becomes the new minimum of -6, while y and z
    // stay as they were.
    EXPECT_EQ(mirrored->Bounds().min, glm::vec3(-6, 0, -1));
    EXPECT_EQ(mirrored->Bounds().max, glm::vec3(-4, 5, 4));
    EXPECT_TRUE(TrackModel::Build({})->Empty());
}

class TrackModelDrawing : public test::EngineFixture {};

TEST_F(TrackModelDrawing, AddsOneRendererAMaterial) {
    Common::BaseLogic::Game::Content::PartDescription block;
    auto lamp = block;
    lamp.material = Common::BaseLogic::Game::Content::MaterialKind::Light;
    GameObject* object = GameObject::create("Model");
    // The two blocks are separated by the lamp on purpose: parts of one material must share a
    // renderer even when they are not neighbours in the list.
    TrackModel::Build({block, lamp, block})->AddTo(*object);
    const auto renderers = object->get_components<engine::render::MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    // One renderer is unlit and the other is not; which of them comes first is left open.
    EXPECT_NE(renderers[0]->material.unlit, renderers[1]->material.unlit);
}

} // namespace
