#pragma once
// VehicleReader: reads a vehicle file (assets/vehicles/<Name>.json) into a VehicleDescription and
// checks it. Nothing here throws or crashes on bad data: every problem is reported through
// ContentIssues with the file and the field, and a file with any error gives no description.
//
// The file, in brief (every length in metres, every angle in degrees):
//
//   {
//     "vehicle": "Taxi",                          a TypeLevelObjectEnum name other than Random
//     "camera": {"distance": 8.5, "height": 1.1},  framing hint for the wash camera
//     "dirt": {"tint": "mud", "seed": 7},          grime look; also light, dark ("#RRGGBB"),
//                                                  streaks, speckles, opacity (0..1),
//                                                  minimum (starting dirt 1..255)
//     "surfaces": ["body_left", "windows_left", ...],
//     "parts": [
//       {"name": "body", "shape": "rounded_box", "size": [1.9, 0.8, 3.8], "radius": 0.3,
//        "position": [0, 0.75, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//        "color": "#FFC21A", "material": "paint",
//        "surface": "body_left",                   every face not named below
//        "faces": {"+z": "body_front", "-y": ""},  single faces; "" keeps a face plain
//        "mirror": true,                           also the copy at -x, left/right swapped
//        "split": true}                            faces by the vehicle's sides (round parts)
//     ],
//     "steps": [
//       {"angle": 90,
//        "main": {"surface": "body_left", "threshold": 90},
//        "second": [{"surface": "windows_left", "threshold": 85}],
//        "extra": ["tyres_left"]}
//     ]
//   }
//
// Shapes and their dimensions: box, rounded_box (+ radius), wedge: size [x, y, z]; plane: size
// [x, z]; cylinder, cone: radius, height; sphere: radius; torus: radius, tube. Optional for all:
// position, rotation, scale, segments (3..64), color (default by material), material (paint),
// surface, faces, mirror, split, name. Materials: paint, glass, rubber, chrome, light, plastic, metal.
//
// Checked: known fields (an unknown one is a warning), numbers finite and in range, one to four
// steps, thresholds in (0, 100], every declared surface used by some part and by exactly one
// step, every surface a part or step names declared (a mirrored part's swapped names included).

#include "game/vehicles/ContentIssues.h"
#include "game/vehicles/VehicleDescription.h"

#include <optional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Game::Content {

class VehicleReader {
public:
    // Reads the JSON text of a vehicle; `file` names it in the messages.
    [[nodiscard]] static std::optional<VehicleDescription> Parse(std::string_view text, const std::string& file,
                                                                 ContentIssues& issues);

    // Reads and parses a file from disk; a missing or unreadable file is an error.
    [[nodiscard]] static std::optional<VehicleDescription> Load(const std::string& path, ContentIssues& issues);

    static constexpr int kMaxSteps = 4;
};

} // namespace Common::BaseLogic::Game::Content
