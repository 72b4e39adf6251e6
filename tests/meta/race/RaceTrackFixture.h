#pragma once
// Helpers for the race track tests: a random source that plays back chosen values, a location
// described in code (floors without looks, one kind of scenery) and a fixture that generates its
// track through the real templates and the track's LevelController.

#include "core/utilities/IRandomSource.h"
#include "meta/race/LevelController.h"
#include "meta/race/RaceContent.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace race_test {

using namespace Common::BaseLogic::MetaRace::LevelSystem;

// Value() plays `values` back in turn and then repeats the last one (0.5 when empty); Range()
// returns `pickRange` of the bounds, the lower bound by default.
class SequenceRandom final : public Utilities::IRandomSource {
public:
    SequenceRandom() = default;
    explicit SequenceRandom(std::vector<float> v) : values(std::move(v)) {}

    float Value() override {
        ++draws;
        if (values.empty()) return 0.5f;
        const float v = values[std::min(next, values.size() - 1)];
        ++next;
        return v;
    }
    int Range(int minInclusive, int maxExclusive) override {
        ++ranges;
        return pickRange ? pickRange(minInclusive, maxExclusive) : minInclusive;
    }

    std::vector<float> values;
    std::size_t next = 0;
    std::function<int(int, int)> pickRange;
    int draws = 0;
    int ranges = 0;
};

// A location with floor pieces `floorLength` long: a start of 5 pieces, the road, a finish of 3
// with its line on the middle one and the scenery route ending 40 m beyond it; one kind of
// scenery, 8 m long with a 2 m gap, 20 m (times the width) beside the route, 4 m square.
inline LocationDescription Describe(float floorLength = 10.0f) {
    LocationDescription d;
    d.file = "test";
    d.type = TypeLocationEnum::Loc1;
    d.name = "Test";
    FloorDescription floor;
    floor.name = "road";
    floor.length = floorLength;
    d.floors.push_back(floor);
    d.roadFloor = "road";
    d.start.floors = {"road", "road", "road", "road", "road"};
    d.finish.floors = {"road", "road", "road"};
    d.finish.line = 1;
    d.finish.sceneryEnd = 40.0f;
    SceneryDescription kind;
    kind.name = "block";
    kind.size = 8.0f;
    kind.offsetZ = {2.0f, 2.0f};
    kind.offsetX = {20.0f, 20.0f};
    kind.footprint = glm::vec2(4.0f, 4.0f);
    Common::BaseLogic::Game::Content::PartDescription cube;
    cube.size = {4.0f, 4.0f, 4.0f};
    cube.position = {0.0f, 2.0f, 0.0f};
    kind.parts.push_back(cube);
    d.scenery.push_back(kind);
    return d;
}

inline LevelData Level(glm::vec2 size, glm::vec2 money = {0.0f, 0.0f}, TypeLocationEnum type = TypeLocationEnum::Loc1) {
    LevelData level;
    level._typeLocation = type;
    level._sizePlatform = size;
    level._countMoney = money;
    return level;
}

class TrackFixture : public test::EngineFixture {
protected:
    TrackFixture() { eng().time().set_fixed_delta_time(kFrame); }

    // Makes the content of the descriptions (one location each) and the scene's Location objects.
    void Content(const std::vector<LocationDescription>& descriptions) {
        auto objects = std::make_shared<LevelObjectsConfig>();
        content = RaceContent{};
        for (const auto& d : descriptions) {
            LevelSettings settings;
            content.Locations.push_back(RaceContent::BuildLocation(d, settings));
            objects->_levelSettings.push_back(std::move(settings));
        }
        content.Objects = objects;
    }

    // Generates race `race` of the levels over the content made by Content() (the default
    // location when it was not called).
    LevelController& Generate(std::vector<LevelData> levels, int race = 0, int minRandom = 0) {
        if (!content.Objects) Content({Describe()});
        auto config = std::make_shared<LevelsInforationConfig>();
        config->_levelData = std::move(levels);
        config->_minRandom = minRandom;
        content.Levels = config;
        engine::GameObject* track = engine::GameObject::create("Track");
        spawn = engine::GameObject::create("Spawn", track);
        controller = engine::GameObject::create("Controller", track)->add_component<LevelController>();
        controller->_spawnLocationObjectsTransform = spawn;
        controller->_locations = content.BuildLocations(track);
        controller->Init(content.Levels, content.Objects, race, source ? source : &random);
        return *controller;
    }

    // The live children of `object` whose names begin with `prefix`.
    static std::vector<engine::GameObject*> Children(const engine::GameObject& object, const std::string& prefix) {
        std::vector<engine::GameObject*> found;
        for (engine::Transform* child : object.transform().children()) {
            if (child->game_object().name().rfind(prefix, 0) == 0) found.push_back(&child->game_object());
        }
        return found;
    }

    RaceContent content;
    SequenceRandom random;
    // Where generation draws from: `random` unless a test hands another source.
    Utilities::IRandomSource* source = nullptr;
    engine::GameObject* spawn = nullptr;
    LevelController* controller = nullptr;
};

} // namespace race_test
