#pragma once
// LocationDescription: one race location as its data file (assets/race/locations/<Name>.json)
// describes it, before any template is made: its look, its backdrop, the kinds of floor piece,
// the start, road and finish platforms laid from them, the money pickup and the roadside
// scenery. LocationReader fills it; RaceContent turns it into templates. Every model is a list
// of primitive parts in the vehicles' part syntax. Plain data.
//
// Frames: a floor piece begins at its origin and runs along +z for `length` metres, 20 m wide
// (x from -10 to 10) at width scale 1; its edge parts are drawn for the edge at x = +10 (the
// other edge is their mirror image). Roadside scenery is drawn as it stands on the LEFT of the
// road (towards -x, its front facing +x); the right-hand variant is its mirror image.

#include "game/vehicles/VehicleDescription.h"
#include "meta/race/LevelObjectsConfig.h"
#include "meta/race/TypeLocationEnum.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

using Parts = std::vector<Game::Content::PartDescription>;

struct FloorDescription {
    std::string name;
    float length = 10.0f;
    Parts floor;        // stretched sideways with the width
    Parts edge;         // at the +x edge; mirrored at the -x edge
    Parts parts;        // on the piece, not stretched (centre lines)
    bool ground = true; // the floor clears scenery off it (its collider is tagged "Ground")
};

struct PlatformDescription {
    std::vector<std::string> floors; // floor kinds laid end to end from the platform's origin
    Parts parts;                     // dressing in the platform's frame, not stretched
    int line = 0;                    // finish: the floor whose middle the finish line crosses
    float sceneryEnd = 0.0f;         // finish: metres beyond its end where the scenery rows end
};

struct MoneyDescription {
    std::int64_t cost = 10;
    glm::vec3 trigger{2.0f, 2.0f, 1.0f}; // the pickup's trigger box, centred 1 m up
    float edgeMargin = 0.0f;              // metres the pickups keep inside the road's edges
    Parts parts;                          // the coin, turning and bobbing
    Parts base;                           // hidden when collected (a glow under the coin)
    glm::vec4 sparkle{1.0f, 0.85f, 0.3f, 1.0f}; // colour of the burst when collected
};

// A group of parts with a pivot of its own: `turn` gives it a random turn about its up axis when
// placed; a chain (links > 0) repeats `parts` as links, each `step` from the one before and
// turned by `bend`, with `top` on the last link, and sways them.
struct SceneryGroup {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    bool turn = false;
    Parts parts;
    int links = 0;
    glm::vec3 step{0.0f, 1.0f, 0.0f};
    glm::vec3 bend{0.0f};
    Parts top;
    glm::vec3 swayAxis{0.0f, 0.0f, 1.0f};
    float sway = 0.0f; // the WaveObjects rotation offset (0: the chain stands still)
};

struct SceneryDescription {
    std::string name;
    float size = 10.0f;
    glm::vec2 offsetZ{0.0f};
    glm::vec2 offsetX{15.0f};
    bool randomRotate = false;
    Parts parts;
    std::vector<SceneryGroup> groups;
    // The ground check's box (x, z), centred on the object; absent: the parts' own bounds.
    std::optional<glm::vec2> footprint;
    glm::vec4 color{1.0f};
    // How many entries of the location's scenery list this kind fills: the rows draw every entry
    // alike, so a kind of weight 3 comes up three times as often as one of weight 1.
    int weight = 1;
};

struct LocationDescription {
    std::string file;
    TypeLocationEnum type = TypeLocationEnum::Loc1;
    std::string name;    // "City"
    std::string nameKey; // localization key of the name
    std::optional<LocationLook> look;
    Parts backdrop;
    std::vector<FloorDescription> floors;
    std::string roadFloor;
    PlatformDescription start;
    PlatformDescription finish;
    MoneyDescription money;
    std::vector<SceneryDescription> scenery;

    [[nodiscard]] const FloorDescription* Floor(const std::string& floorName) const {
        for (const auto& f : floors) {
            if (f.name == floorName) return &f;
        }
        return nullptr;
    }
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
