#pragma once
// RaceContent: everything the race track is made of, read from the data files and turned into
// templates: the level list (LevelsInforationConfig), the settings of each location
// (LevelObjectsConfig: look and scenery) and, per location, the templates of its platforms, its
// money pickup and its backdrop. The race scene makes one Location object a location from it
// (BuildLocations) and hands the two configurations to the track's LevelController.
//
//   assets/race/RaceLevels.json       the levels (see LevelsInforationConfig.h)
//   assets/race/RaceLocations.json    {"locations": ["locations/City.json", ...]}, relative to it
//   assets/race/locations/*.json      one location each (see LocationReader.h)
//
// A broken location file is reported and left out; a level set in a location that is missing is
// reported (the track then plays it in another location). Meshes are made here once and shared
// by every copy the track makes.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/services/DataReader.h"
#include "meta/race/LevelObjectsConfig.h"
#include "meta/race/LevelsInforationConfig.h"
#include "meta/race/Location.h"
#include "meta/race/LocationDescription.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

// The templates of one location.
struct LocationContent {
    TypeLocationEnum type = TypeLocationEnum::Loc1;
    std::string name;
    std::string nameKey;
    engine::TemplatePtr start;    // a StartPlatform
    engine::TemplatePtr road;     // a RoadPlatform with its first floor piece
    engine::TemplatePtr finish;   // a FinishPlatform
    engine::TemplatePtr floor;    // the road's floor piece
    engine::TemplatePtr money;    // a WorldObstacleMoney
    engine::TemplatePtr backdrop; // the location's ground and far scenery
};

class RaceContent {
public:
    static constexpr std::string_view kLocationsFile = "race/RaceLocations.json"; // under the assets folder

    std::shared_ptr<const LevelsInforationConfig> Levels;
    std::shared_ptr<const LevelObjectsConfig> Objects;
    std::vector<LocationContent> Locations;

    // Reads the race's data files under `assets` (the assets folder).
    [[nodiscard]] static RaceContent Load(const std::filesystem::path& assets, engine::DataIssues& issues);
    // The templates and the settings of one described location.
    [[nodiscard]] static LocationContent BuildLocation(const LocationDescription& description, LevelSettings& settings);

    // One Location object a location under `parent` (null: the scene's top level), named after
    // the location, with its backdrop, inactive until the track activates it.
    std::vector<engine::Ref<Location>> BuildLocations(engine::GameObject* parent) const;

    [[nodiscard]] const LocationContent* Find(TypeLocationEnum type) const;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
