// Generating a race track: the platforms laid end to end, the road's pieces and pickups, the rows
// of scenery, the finish line, the progress reported along the way, and what broken content or
// configuration does to all of it.

#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Log.h"
#include "meta/race/IRaceCar.h"
#include "meta/race/ObjectLevel.h"
#include "meta/race/RaceTrackFixture.h"
#include "meta/race/TrackMath.h"
#include "meta/race/WorldObstacleMoney.h"
#include "core/utilities/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace race_test;
using engine::GameObject;

namespace {

// A listener that keeps every progress it is told.
class ProgressLog : public ILevelListener {
public:
    // Both vectors grow by one in the same call, so entry i of each belongs to the same report and
    // the tests can compare them index by index.
    void OnProgressChange(float currentProgress, int countComplete) override {
        progress.push_back(currentProgress);
        completed.push_back(countComplete);
    }
    void OnLevelStageChange(Common::BaseLogic::Game::LevelSystem::LevelStageEnum) override {}
    std::vector<float> progress;
    std::vector<int> completed;
};

// Has no behaviour of its own. Being a component that implements IRaceCar is what sets a racer
// apart from a stray object with the same box.
class RaceCar : public engine::Component, public IRaceCar {};

// A car for the finish line: a trigger box on an object with (or, when `isCar` is false,
// without) the race car's component.
GameObject* Car(glm::vec3 at, bool isCar = true) {
    GameObject* car = GameObject::create(isCar ? "Car" : "Stray");
    car->transform().set_position(at);
    auto* box = car->add_component<engine::BoxCollider>();
    box->is_trigger = true;
    // The box is 1.5 high with its centre 0.75 up, so its underside lies at the object's own
    // height. It reaches 2 m ahead of and behind the position, which decides when it first touches
    // the finish line.
    box->size = {2.0f, 1.5f, 4.0f};
    box->center = {0.0f, 0.75f, 0.0f};
    if (isCar) car->add_component<RaceCar>();
    return car;
}

class TrackGeneration : public TrackFixture {};

// [SECTION] platforms

TEST_F(TrackGeneration, LaysStartRoadAndFinishEndToEndFromBehindTheOrigin) {
    // The level's size holds the road's width scale in x and its number of pieces in y. Eight
    // pieces of 10 m take the road from z = 5 to z = 85; the start covers the 50 m before it and
    // the finish the 30 m after it.
    LevelController& track = Generate({Level({1.0f, 8.0f})});
    ASSERT_TRUE(track.StartPlatform() && track.RoadPlatform() && track.FinishPlatform());
    EXPECT_EQ(track.StartPlatform()->PositionStart(), glm::vec3(0, 0, -45));
    EXPECT_EQ(track.StartPlatform()->PositionEnd(), glm::vec3(0, 0, 5));
    EXPECT_EQ(track.RoadPlatform()->PositionStart(), glm::vec3(0, 0, 5));
    EXPECT_EQ(track.RoadPlatform()->PositionEnd(), glm::vec3(0, 0, 85));
    EXPECT_EQ(track.FinishPlatform()->PositionStart(), glm::vec3(0, 0, 85));
    EXPECT_EQ(track.FinishPlatform()->PositionEnd(), glm::vec3(0, 0, 115));
    EXPECT_EQ(&track.RoadPlatform()->transform().parent()->game_object(), spawn);
    // The driving path runs a metre a point from the road's start to the finish's end; the route
    // after Init is that path.
    ASSERT_EQ(track._path.size(), 110u);
    // The road gives 80 points and the finish 30. The finish's own end at z = 115 is not sampled,
    // so the last point is z = 114 and the length is one metre less than the number of points:
    // 109.
    EXPECT_EQ(track._path.front(), glm::vec3(0, 0, 5));
    EXPECT_EQ(track._path.back(), glm::vec3(0, 0, 114));
    EXPECT_FLOAT_EQ(track.Route().LengthPath(), 109.0f);
    // The scenery route goes on to 40 m past the finish.
    ASSERT_EQ(track._pathWorld.size(), 150u);
    // The 110 driving points and 40 more make 150, the last at 5 + 149 = 154. Scenery counts in
    // the tests below follow from this length of 149 m.
    EXPECT_EQ(track._pathWorld.back(), glm::vec3(0, 0, 154));
    EXPECT_FLOAT_EQ(track.SceneryLength(), 149.0f);
    EXPECT_TRUE(track._currentLocation->game_object().active_self());
}

// The first member is what the level asks for; the other two are what the road must make of it
// after its limits are applied.
struct RoadCase {
    glm::vec2 size;
    int pieces;
    float scale;
};

class RoadSizing : public TrackGeneration, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(RoadSizing, LaysWholePiecesOfTheLevelsWidth) {
    const RoadCase c = GetParam();
    LevelController& track = Generate({Level(c.size)});
    RoadPlatform* road = track.RoadPlatform();
    ASSERT_TRUE(road);
    ASSERT_EQ(static_cast<int>(road->Floors().size()), c.pieces);
    EXPECT_FLOAT_EQ(road->_sizeX, c.scale);
    for (std::size_t i = 0; i < road->Floors().size(); ++i) {
        // Asserted before use, since the checks below all go through this pointer and a missing
        // piece would otherwise crash the whole run.
        FloorRoadPlatform* piece = road->Floors()[i].get();
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->transform().position(), glm::vec3(0, 0, 5.0f + 10.0f * static_cast<float>(i)));
        EXPECT_EQ(piece->FloorTransform()->transform().local_scale(), glm::vec3(c.scale, 1, 1));
        // The edges lie 10 m either side of the middle at scale 1 and move out with the width: at
        // scale 1.5 they are at 15 and -15. On a road piece the left edge is at positive x.
        EXPECT_EQ(piece->LeftTransform()->transform().local_position(), glm::vec3(10.0f * c.scale, 0, 0));
        EXPECT_EQ(piece->RightTransform()->transform().local_position(), glm::vec3(-10.0f * c.scale, 0, 0));
        // Numbering begins with (1) at the second piece, so piece 0 is left out of the name check.
        if (i > 0) {
            EXPECT_EQ(piece->game_object().name(), "Part Platform (" + std::to_string(i) + ")");
        }
    }
    EXPECT_EQ(road->PositionEnd(), glm::vec3(0, 0, 5.0f + 10.0f * static_cast<float>(c.pieces)));
    // The start and the finish take the road's width too.
    EXPECT_EQ(track.FinishPlatform()->_floorTransforms[0]->FloorTransform()->transform().local_scale(),
              glm::vec3(c.scale, 1, 1));
    EXPECT_FLOAT_EQ(track.StartPlatform()->_sizeX, c.scale);
}

// A width of 0.5 is lifted to 1 and a width that is not a number becomes 1. Piece counts lose
// their fraction, so 3.9 lays 3, and a count of 0 or -7 still lays one piece, so there is a road
// in each case.
INSTANTIATE_TEST_SUITE_P(Sizes, RoadSizing,
                         ::testing::Values(RoadCase{{0.5f, 0.0f}, 1, 1.0f}, RoadCase{{2.0f, 4.0f}, 4, 2.0f},
                                           RoadCase{{1.5f, 3.9f}, 3, 1.5f}, RoadCase{{1.0f, -7.0f}, 1, 1.0f},
                                           RoadCase{{std::numeric_limits<float>::quiet_NaN(), 2.0f}, 2, 1.0f}));

// [SECTION] money

TEST_F(TrackGeneration, PickupsLieWithinTheRoad) {
    // A real generator with a fixed seed takes the place of the scripted draws, so forty pickups
    // spread over the road yet land alike on each run. It is held by address and has to outlive
    // the generation.
    Utilities::Random seeded(5);
    source = &seeded;
    auto d = Describe();
    d.money.edgeMargin = 2.0f;
    Content({d});
    // Both ends of the pickup range are 40, so the count is certain whatever the generator draws.
    LevelController& track = Generate({Level({1.4f, 6.0f}, {40.0f, 40.0f})});
    RoadPlatform* road = track.RoadPlatform();
    ASSERT_TRUE(road);
    const auto pickups = Children(road->game_object(), "Money_");
    ASSERT_EQ(pickups.size(), 40u);
    // Half the road is 10 * 1.4 = 14 m, and the 2 m margin leaves 12 m on each side of the middle.
    // The small tolerance below allows for float rounding at those bounds.
    const float half = 10.0f * 1.4f - 2.0f;
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        const glm::vec3 p = pickups[i]->transform().position();
        EXPECT_GE(p.x, -half - 1e-4f);
        EXPECT_LE(p.x, half + 1e-4f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_GE(p.z, road->PositionStart().z);
        EXPECT_LE(p.z, road->PositionEnd().z);
        EXPECT_TRUE(pickups[i]->get_component<WorldObstacleMoney>());
    }
    EXPECT_EQ(pickups.front()->name(), "Money_1");
    EXPECT_EQ(pickups.back()->name(), "Money_40");
}

TEST_F(TrackGeneration, EachPickupDrawsItsAcrossThenItsAlong) {
    // Draws: the count (3.5 -> 3), then x and z of each pickup.
    random.values = {0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.25f};
    LevelController& track = Generate({Level({1.0f, 4.0f}, {3.0f, 4.0f})});
    const auto pickups = Children(track.RoadPlatform()->game_object(), "Money_");
    ASSERT_EQ(pickups.size(), 3u);
    EXPECT_EQ(pickups[0]->transform().position(), glm::vec3(-10, 0, 5));
    EXPECT_EQ(pickups[1]->transform().position(), glm::vec3(10, 0, 45));
    EXPECT_EQ(pickups[2]->transform().position(), glm::vec3(0, 0, 15));
}

TEST_F(TrackGeneration, ARangeBelowOnePickupLaysNone) {
    // The highest draw gives the top of the range, 0.9, and dropping the fraction leaves 0.
    // Rounding to the nearest whole number would lay one pickup here.
    random.values = {1.0f};
    LevelController& track = Generate({Level({1.0f, 4.0f}, {0.0f, 0.9f})});
    EXPECT_TRUE(Children(track.RoadPlatform()->game_object(), "Money_").empty());
}

// [SECTION] scenery

TEST_F(TrackGeneration, LinesBothSidesOfTheRouteFromItsStart) {
    LevelController& track = Generate({Level({1.0f, 8.0f})});
    // 8 m and a 2 m gap a kind along 149 m: 15 a side.
    EXPECT_EQ(track.SceneryLeftCount(), 15);
    // The list holds the whole left row first and then the whole right row. SceneryLeftCount is
    // the index where the right row begins, which is how the loop tells the sides apart.
    ASSERT_EQ(track.Scenery().size(), 30u);
    for (std::size_t i = 0; i < track.Scenery().size(); ++i) {
        auto* scenery = dynamic_cast<ObjectLevel*>(track.Scenery()[i].get());
        ASSERT_TRUE(scenery);
        // Entry 14 is the last on the left, 140 m along; entry 15 starts the right row again at 0
        // m.
        const bool left = static_cast<int>(i) < track.SceneryLeftCount();
        const float along = 10.0f * static_cast<float>(left ? i : i - 15);
        // The object stands on the route; its visible variant beside the road.
        EXPECT_EQ(scenery->transform().position(), glm::vec3(0, 0, 5.0f + along));
        EXPECT_EQ(scenery->transform().parent(), &spawn->transform());
        EXPECT_EQ(scenery->_leftTransform->active_self(), left);
        EXPECT_EQ(scenery->_rightTransform->active_self(), !left);
        const GameObject* shown = left ? scenery->_leftTransform.get() : scenery->_rightTransform.get();
        // Scenery has its left at negative x, the other way round from the edges of a road piece.
        // Only the variant for the object's own side is active, and that one is measured here.
        EXPECT_EQ(shown->transform().position(), glm::vec3(left ? -20.0f : 20.0f, 0, 5.0f + along));
        // A dot product of 1 between two unit vectors means they point the same way, so the object
        // faces along the route.
        EXPECT_NEAR(glm::dot(scenery->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    }
}

TEST_F(TrackGeneration, OffsetsBesideTheRouteGrowWithTheRoadsWidth) {
    LevelController& track = Generate({Level({1.5f, 4.0f})});
    ASSERT_FALSE(track.Scenery().empty());
    auto* first = dynamic_cast<ObjectLevel*>(track.Scenery().front().get());
    // The 20 m offset is multiplied by the road's width scale: 20 * 1.5 = 30. Without that, a wide
    // road would reach out towards its scenery.
    EXPECT_EQ(first->_leftTransform->transform().local_position(), glm::vec3(-30.0f, 0, 0));
}

TEST_F(TrackGeneration, SceneryOnTheRoadClearsItselfAway) {
    auto d = Describe();
    d.finish.sceneryEnd = 0.0f; // every place of the route lies over a floor
    d.scenery[0].offsetX = {4.0f, 4.0f}; // stands on the road's floor
    SceneryDescription beside = Describe().scenery[0];
    beside.name = "beside";
    d.scenery.push_back(beside);
    Content({d});
    // Kinds alternate: on the road, beside it, on the road, ...
    int pick = 0;
    // The counter is captured by reference and goes on from the left row into the right one, so
    // the two kinds take turns over all the placements and not afresh on each side.
    random.pickRange = [&pick](int, int) { return pick++ % 2; };
    LevelController& track = Generate({Level({1.0f, 8.0f})});
    // The route is 109 m without its scenery tail, so a step of 10 m gives 11 objects a side and
    // 22 in all. The alternating picks make 11 of them stand on the road, which is the half
    // expected to go.
    const std::size_t placed = track.Scenery().size();
    ASSERT_GT(placed, 4u);
    step(3); // a contact begins in one physics step and stays in the next
    std::size_t standing = 0;
    for (const auto& scenery : track.Scenery()) {
        // An object that cleared itself leaves an empty entry in the list. The list doesn't
        // shrink, so code that walks it has to test each entry.
        if (!scenery) continue;
        ++standing;
        // The size of the offset is the same for both sides, so the left variant tells the kind
        // even for objects of the right row. It is 4 for the kind on the road and 20 for the one
        // beside it.
        const float x = std::abs(static_cast<ObjectLevel*>(scenery.get())->_leftTransform->transform().local_position().x);
        EXPECT_EQ(x, 20.0f);
    }
    EXPECT_EQ(standing, placed / 2);
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
struct AdvanceCase {
    const char* name;
    float size;
    glm::vec2 gap;
};

class SceneryAlwaysEnds : public TrackGeneration, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(SceneryAlwaysEnds, WhenItsSizesWouldNotMoveTheRowOn) {
    auto d = Describe();
    d.scenery[0].size = GetParam().size;
    d.scenery[0].offsetZ = GetParam().gap;
    Content({d});
    engine::LogCapture log;
    LevelController& track = Generate({Level({1.0f, 8.0f})});
    // At least a metre an object along 149 m: 149 a side, then the row ends.
    EXPECT_EQ(track.SceneryLeftCount(), 149);
    // At one metre a step the objects stand at 0, 1, ... 148 m, which is 149 a side and 298 in
    // both rows. The warning comes once for each row and not once for each object, so it can't
    // flood the log.
    EXPECT_EQ(track.Scenery().size(), 298u);
    EXPECT_EQ(log.count("moves its row on by"), 2) << "once a row";
}

// Size and gap together are the step to the next object. The cases cover a step of zero, steps
// below zero such as -10 + 3 = -7, a step above zero but under a metre, and a step that is not a
// number, which would fail each comparison meant to end the row.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SceneryAlwaysEnds,
    ::testing::Values(AdvanceCase{"Nothing", 0.0f, {0.0f, 0.0f}}, AdvanceCase{"GapsBackwards", 0.0f, {-5.0f, -1.0f}},
                      AdvanceCase{"SizeBackwards", -10.0f, {3.0f, 3.0f}},
                      AdvanceCase{"Tiny", 0.01f, {0.0f, 0.0f}},
                      AdvanceCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), {1.0f, 2.0f}},
                      AdvanceCase{"GapNotANumber", 0.0f, {std::numeric_limits<float>::quiet_NaN(), 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackGeneration, ARowStopsAtItsCapOnAVeryLongRoute) {
    // The argument makes the track's pieces longer, so that fifty of them carry the route beyond
    // the cap. With no size and no gap the step falls back to one metre, the densest a row can be.
    auto d = Describe(100.0f);
    d.scenery[0].size = 0.0f;
    d.scenery[0].offsetZ = {0.0f, 0.0f};
    Content({d});
    // Plain scenery (no variants, no triggers) keeps the thousands of objects cheap.
    auto objects = std::make_shared<LevelObjectsConfig>(*content.Objects);
    // The template is replaced in a copy of the config, after Content has built it and before
    // Generate reads it. Later changes would come too late for the rows.
    objects->_levelSettings[0]._objectsInformation[0]._worldObject = std::make_shared<const engine::Template>(
        "Marker", [](GameObject& root) { root.add_component<WorldObject>(); });
    content.Objects = objects;
    engine::LogCapture log;
    LevelController& track = Generate({Level({1.0f, 50.0f})});
    // Guards the meaning of the test: on a shorter route the row would end at the route's end and
    // the cap would not be reached.
    ASSERT_GT(track.SceneryLength(), static_cast<float>(LevelController::kMaxPlacements));
    EXPECT_EQ(track.SceneryLeftCount(), LevelController::kMaxPlacements);
    EXPECT_EQ(track.Scenery().size(), 2u * LevelController::kMaxPlacements);
    EXPECT_EQ(log.count("row stopped after 4096 objects"), 2);
}

TEST_F(TrackGeneration, AKindWithoutATemplateLeavesGapsAndTheRowStillEnds) {
    Content({Describe()});
    auto objects = std::make_shared<LevelObjectsConfig>(*content.Objects);
    objects->_levelSettings[0]._objectsInformation[0]._worldObject = nullptr;
    content.Objects = objects;
    engine::LogCapture log;
    LevelController& track = Generate({Level({1.0f, 8.0f})});
    EXPECT_TRUE(track.Scenery().empty());
    // The count is of places along the row, not of objects made. Here it is 15 while the list is
    // empty, so it can serve as an index into the list only when each place got its object.
    EXPECT_EQ(track.SceneryLeftCount(), 15);
    EXPECT_TRUE(log.contains("has no template"));
}

// [SECTION] degenerate tracks

TEST_F(TrackGeneration, ATrackOfNoLengthGivesNoRouteAndNoNaN) {
    auto d = Describe(0.0f);
    d.finish.sceneryEnd = 0.0f;
    Content({d});
    random.values = {1.0f};
    engine::LogCapture log;
    // The range 4 to 4 asks for pickups even though the road has no length, so their placement has
    // to cope with a start and an end at the same z.
    LevelController& track = Generate({Level({1.0f, 6.0f}, {4.0f, 4.0f})});
    EXPECT_TRUE(track._path.empty());
    EXPECT_TRUE(track._pathWorld.empty());
    EXPECT_EQ(track.SceneryLength(), 0.0f);
    EXPECT_TRUE(track.Scenery().empty());
    // With no points to read from, a distance along the route gives the origin.
    EXPECT_EQ(track.GetRoutePosition(3.0f), glm::vec3(0.0f));
    // The pickups still lie on the (empty) road.
    for (GameObject* money : Children(track.RoadPlatform()->game_object(), "Money_")) {
        EXPECT_TRUE(std::isfinite(money->transform().position().z));
    }
    ProgressLog progress;
    track.AddProgressListener(&progress);
    GameObject* car = Car({0, 0, 2});
    track.OnGetPlayerTransformFunc = [car] { return &car->transform(); };
    track.OnUpdate();
    ASSERT_EQ(progress.progress.size(), 1u);
    // With an empty path the remaining share is 1, so the progress told is 1 - 1 = 0. The listener
    // still gets its call for the update.
    EXPECT_EQ(progress.progress[0], 0.0f);
}

// The share is what is left of the path: at z = 15 on a path from 10 to 30 it is (30 - 15) / 20 =
// 0.75. Before the start it holds at 1 and past the end at 0. A depth that is not a number, or a
// path without points, counts as nothing travelled.
TEST(RemainingShare, HoldsTheCarBetweenTheEndsOfThePath) {
    const std::vector<glm::vec3> path = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}};
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(-5.0f, path), 1.0f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(10.0f, path), 1.0f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(15.0f, path), 0.75f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(30.0f, path), 0.0f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(99.0f, path), 0.0f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(std::numeric_limits<float>::quiet_NaN(), path), 1.0f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(3.0f, {}), 1.0f);
}

// With both ends at z = 5 the span is 0, so the share can only jump: 1 before that depth, 0 from
// it onwards. The points differ in x, which shows that only z is measured.
TEST(RemainingShare, StartAndFinishAtOneDepthNeverDivideByZero) {
    const std::vector<glm::vec3> flat = {{0, 0, 5}, {4, 0, 5}};
    EXPECT_EQ(LevelController::RemainingShare(4.9f, flat), 1.0f);
    EXPECT_EQ(LevelController::RemainingShare(5.0f, flat), 0.0f);
    EXPECT_EQ(LevelController::RemainingShare(80.0f, flat), 0.0f);
    // A path that runs backwards holds the car between its ends all the same.
    const std::vector<glm::vec3> back = {{0, 0, 30}, {0, 0, 10}};
    // Running from 30 down to 10, a car at 25 has 15 of 20 m left. Beyond the start now means a
    // larger z, so 40 gives 1 and 0 gives 0.
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(25.0f, back), 0.75f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(40.0f, back), 1.0f);
    EXPECT_FLOAT_EQ(LevelController::RemainingShare(0.0f, back), 0.0f);
}

// Bounds 10 and 0 act as 0 and 10. A value that is not a number gives the smaller bound, a single
// bad bound leaves the other one to decide, and with two bad bounds the value passes through
// unchanged.
TEST(TrackMath, AClampWithItsBoundsCrossedHoldsBetweenThem) {
    using TrackMath::ClampBetween;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ClampBetween(5.0f, 10.0f, 0.0f), 5.0f);
    EXPECT_EQ(ClampBetween(-1.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(ClampBetween(11.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(ClampBetween(nan, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(ClampBetween(3.0f, nan, 2.0f), 2.0f);
    EXPECT_EQ(ClampBetween(3.0f, nan, nan), 3.0f);
    SequenceRandom random({0.25f});
    // The ends are blended in the order given: 8 + 0.25 * (4 - 8) = 7. Sorting them first would
    // give 5. In the next check the end that is a number wins.
    EXPECT_FLOAT_EQ(TrackMath::RandomBetween(random, 8.0f, 4.0f), 7.0f);
    EXPECT_FLOAT_EQ(TrackMath::RandomBetween(random, nan, 4.0f), 4.0f);
    // The distance between these ends is too large for a float and would become infinity, so the
    // blend can't be worked out from it. A quarter of the way is -max + 0.5 * max = -0.5 * max.
    EXPECT_FLOAT_EQ(TrackMath::RandomBetween(random, -std::numeric_limits<float>::max(),
                                             std::numeric_limits<float>::max()),
                    -0.5f * std::numeric_limits<float>::max());
}

// [SECTION] the level and its location

TEST_F(TrackGeneration, ARaceNumberBelowZeroIsRepairedAndLogged) {
    engine::LogCapture log;
    LevelController& track = Generate({Level({1.0f, 3.0f}), Level({1.0f, 5.0f})}, -4);
    EXPECT_EQ(track.CurrentLevelIndex(), 0);
    EXPECT_EQ(track.CurrentLevelData().SizePlatform().y, 3.0f);
    // The repair applies to the level that is looked up, index 0. The stored race number stays as
    // it was given.
    EXPECT_EQ(track._currentLevel, -4);
    EXPECT_TRUE(log.contains("race number -4 is below 0"));
}

TEST_F(TrackGeneration, PlaysTheRepeatingTailOnceTheListIsPassed) {
    // The race number is 9 and the repeating part starts at index 1, so levels 1 to 3 take turns
    // after the list. Index 3 is the level of four pieces, which the road confirms.
    LevelController& track =
        Generate({Level({1.0f, 1.0f}), Level({1.0f, 2.0f}), Level({1.0f, 3.0f}), Level({1.0f, 4.0f})}, 9, 1);
    EXPECT_EQ(track.CurrentLevelIndex(), 3); // 1 + (9 - 4) % 3
    EXPECT_EQ(track.RoadPlatform()->Floors().size(), 4u);
}

TEST_F(TrackGeneration, AnEmptyLevelListGeneratesNothing) {
    engine::LogCapture log;
    LevelController& track = Generate({});
    EXPECT_EQ(track.CurrentLevelIndex(), -1);
    EXPECT_FALSE(track.RoadPlatform());
    EXPECT_TRUE(track._path.empty());
    EXPECT_TRUE(log.contains("no race level"));
}

// The level asks for Loc3 while the content holds Loc2 only. The race is still built, in the
// location there is, and the log names the one that was asked for.
TEST_F(TrackGeneration, ALevelInALocationWithoutContentPlaysInAnotherOne) {
    auto desert = Describe();
    desert.type = TypeLocationEnum::Loc2;
    desert.name = "Desert";
    Content({desert});
    engine::LogCapture log;
    LevelController& track = Generate({Level({1.0f, 2.0f}, {0, 0}, TypeLocationEnum::Loc3)});
    ASSERT_TRUE(track._currentLocation);
    EXPECT_EQ(track._currentLocation->TypeLocation(), TypeLocationEnum::Loc2);
    EXPECT_TRUE(track.RoadPlatform());
    EXPECT_TRUE(log.contains("is set in Loc3"));
}

TEST_F(TrackGeneration, TheLocationsLookBecomesTheScenes) {
    auto d = Describe();
    LocationLook look;
    look.sky.top = {0.1f, 0.2f, 0.3f};
    look.fog.enabled = true;
    look.fog.color = {0.9f, 0.8f, 0.7f};
    look.light.intensity = 0.6f;
    d.look = look;
    auto plain = Describe();
    plain.type = TypeLocationEnum::Loc2;
    Content({d, plain});
    Generate({Level({1.0f, 2.0f})});
    const auto& environment = engine::render::SceneDrawing::environment();
    EXPECT_EQ(environment.sky.top, look.sky.top);
    EXPECT_TRUE(environment.fog.enabled);
    EXPECT_EQ(environment.fog.color, look.fog.color);
    EXPECT_EQ(environment.light.intensity, 0.6f);
    // Only the level's location is activated.
    EXPECT_TRUE(controller->_locations[0]->game_object().active_self());
    EXPECT_FALSE(controller->_locations[1]->game_object().active_self());
    // The environment is shared by the whole process, so it is put back here. Otherwise this sky,
    // fog and light would still be set in the tests that run next.
    engine::render::SceneDrawing::reset_environment();
}

// [SECTION] the race along the track

TEST_F(TrackGeneration, ReportsTheShareTravelledFromStartToFinish) {
    LevelController& track = Generate({Level({1.0f, 8.0f})});
    ProgressLog progress;
    track.AddProgressListener(&progress);
    // Adding the same listener again must change nothing. Told twice an update, it would hold
    // double the expected number of entries.
    track.AddProgressListener(&progress);
    GameObject* car = Car({0, 0, 0});
    track.OnGetPlayerTransformFunc = [car] { return &car->transform(); };
    // The driving path runs from z = 5 to z = 114.
    std::vector<std::pair<float, float>> expected;
    // Steps of 2.5 are exact in a float, so the loop reaches 130 itself and makes 57 positions. It
    // begins before the start and ends past the finish to cover both held ends.
    for (float z = -10.0f; z <= 130.0f; z += 2.5f) {
        // The car drives 3 m off the middle, and the expected share uses z alone: at z = 60 it is
        // 55 / 109, about 0.505.
        car->transform().set_position({3.0f, 0.0f, z});
        step();
        track.OnUpdate();
        expected.emplace_back(z, std::clamp((z - 5.0f) / 109.0f, 0.0f, 1.0f));
    }
    ASSERT_EQ(progress.progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(progress.progress[i], expected[i].second, 1e-5f) << "at z = " << expected[i].first;
        EXPECT_EQ(progress.completed[i], 0);
    }
    EXPECT_EQ(progress.progress.front(), 0.0f);
    EXPECT_EQ(progress.progress.back(), 1.0f);
    // Without its listener, or without a car, nothing more is told.
    track.ChangeProgressListener(&progress, false);
    // One removal is enough although the listener was added twice.
    track.OnUpdate();
    EXPECT_EQ(progress.progress.size(), expected.size());
    track.AddProgressListener(&progress);
    track.OnGetPlayerTransformFunc = [] { return static_cast<engine::Transform*>(nullptr); };
    track.OnUpdate();
    EXPECT_EQ(progress.progress.size(), expected.size());
    // Takes the share that remains, not the share travelled, so 0.25 is told as 0.75. It reaches
    // the listener even though there is no car at this point.
    track.UpdateProgress(0.25f);
    EXPECT_FLOAT_EQ(progress.progress.back(), 0.75f);
}

TEST_F(TrackGeneration, TheFinishLineAnswersToTheRaceCarOnly) {
    LevelController& track = Generate({Level({1.0f, 4.0f})});
    int finishes = 0;
    track.InitAction([&finishes] { ++finishes; }, nullptr);
    // The line crosses the middle of the finish's second piece: z = 45 + 10 + 5.
    ASSERT_TRUE(track.FinishPlatform()->_triggerEventReceiver);
    EXPECT_EQ(track.FinishPlatform()->_triggerEventReceiver->transform().position(), glm::vec3(0, 0, 60));
    // The two drive 12 m apart with boxes 2 m wide, so they can't touch each other and both cross
    // the line at the same time. A finish counted for the stray would show up as a second call.
    GameObject* stray = Car({-6, 0, 40}, false);
    GameObject* car = Car({6, 0, 40});
    // Half a metre a step is far less than the 4 m length of the box, so the car overlaps the line
    // for several steps and can't jump over it. Those steps of staying in contact must not call
    // again.
    for (float z = 40.0f; z < 80.0f; z += 0.5f) {
        car->transform().set_position({6.0f, 0.0f, z});
        stray->transform().set_position({-6.0f, 0.0f, z});
        step();
    }
    EXPECT_EQ(finishes, 1);
    // Back over the line and across it again: a new contact, a new call (the race counts once).
    for (float z = 80.0f; z > 40.0f; z -= 0.5f) {
        car->transform().set_position({6.0f, 0.0f, z});
        step();
    }
    EXPECT_EQ(finishes, 2);
}

} // namespace
