#pragma once
// LocationReader: reads a race location file (assets/race/locations/<Name>.json) into a
// LocationDescription and checks it. Nothing here throws or crashes on bad data: every problem is
// reported through engine::DataIssues with the file and the field. A broken part of a floor, a
// platform or the backdrop is left out; a broken scenery kind (any of its parts) or a floor
// without its name or length is left out whole; a file whose platforms cannot be laid gives no
// description.
//
// The file, in brief (lengths in metres, angles in degrees, colours "#RRGGBB"):
//
//   { "location": "Loc1", "name": "City", "nameKey": "race_location_city",
//     "look": { "sky": {"top", "horizon", "bottom", "horizonHeight", "softness"},
//               "fog": {"color", "start", "end"},
//               "light": {"direction": [x, y, z], "color", "intensity"},
//               "ambient", "groundAmbient" },
//     "backdrop": [parts],                        ground, sea, far hills; under the Location
//     "floors": [ {"name": "road", "length": 10, "floor": [parts], "edge": [parts], "parts": [parts],
//                  "ground": true} ],
//     "road": {"floor": "road"},
//     "start": {"floors": ["plain", "grid"], "parts": [parts]},
//     "finish": {"floors": ["plain", "line", "plain"], "line": 1, "sceneryEnd": 40, "parts": [parts]},
//     "money": {"cost": 10, "trigger": [2, 2, 1], "edgeMargin": 2.5, "sparkle": "#FFD54A",
//               "parts": [parts], "base": [parts]},
//     "scenery": [ {"name": "tower", "size": 12, "offsetZ": [2, 6], "offsetX": [17, 22],
//                   "footprint": [9, 10], "randomRotate": false, "color": "#8899AA", "weight": 1,
//                   "parts": [parts],
//                   "groups": [ {"position": [..], "rotation": [..], "turn": true, "parts": [parts],
//                                "links": 5, "step": [..], "bend": [..], "top": [parts],
//                                "swayAxis": [0, 0, 1], "sway": 6} ] } ] }
//
// A part: {"shape": "box", "size": [x, y, z], "position": [..], "rotation": [..], "scale": [..],
// "color": "#RRGGBB", "material": "plastic", "mirror": true, "grid": {"count": [nx, ny, nz],
// "step": [sx, sy, sz]}, "name": "..."}. Shapes: box, rounded_box (+ radius), wedge: size
// [x, y, z]; plane: size [x, z]; cylinder, cone: radius, height; sphere: radius; torus: radius,
// tube; any: segments (3..64). Materials: paint, glass, rubber, chrome, light, plastic, metal.
// "mirror" adds the part's copy across x = 0; "grid" repeats the part nx * ny * nz times.

#include "engine/services/DataReader.h"
#include "meta/race/LocationDescription.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class LocationReader {
public:
    // Most parts a model may hold once its grids are repeated.
    static constexpr int kMaxParts = 4000;

    [[nodiscard]] static std::optional<LocationDescription> Parse(std::string_view text, const std::string& file,
                                                                  engine::DataIssues& issues);
    [[nodiscard]] static std::optional<LocationDescription> ReadFile(const std::filesystem::path& path,
                                                                     engine::DataIssues& issues);
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
