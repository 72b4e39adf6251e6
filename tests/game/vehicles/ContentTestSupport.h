#pragma once
// Helpers for the tests of the vehicle content: the source assets folder, and a small but
// complete vehicle description to build test cases from.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace content_test {

inline std::filesystem::path SourceAssets() { return std::filesystem::path(CARWASH_SOURCE_DIR) / "assets"; }

// A two-step cart: a box body whose left face is one surface and whose front and top are
// another, mirrored wheels (left and right outer caps), a glass window and a plain bumper.
inline nlohmann::ordered_json SmallVehicle() {
    return nlohmann::ordered_json::parse(R"({
      "vehicle": "Bus",
      "camera": {"distance": 6.0, "height": 0.8},
      "dirt": {"tint": "dust", "seed": 3},
      "surfaces": ["body_left", "wheels_left", "wheels_right", "body_front", "window"],
      "parts": [
        {"name": "body", "shape": "rounded_box", "size": [1.2, 0.8, 2.0], "radius": 0.1, "position": [0, 0.7, 0],
         "color": "#3FA9F5", "faces": {"-x": "body_left", "+z": "body_front", "+y": "body_front"}},
        {"name": "window", "shape": "box", "size": [0.8, 0.3, 0.04], "position": [0, 0.85, 1.02],
         "material": "glass", "faces": {"+z": "window"}},
        {"name": "wheel", "shape": "cylinder", "radius": 0.3, "height": 0.2, "rotation": [0, 0, 90],
         "position": [-0.65, 0.3, 0.6], "material": "rubber", "faces": {"top": "wheels_left"}, "mirror": true},
        {"name": "bumper", "shape": "box", "size": [1.2, 0.15, 0.15], "position": [0, 0.35, 1.05], "material": "plastic"}
      ],
      "steps": [
        {"angle": 90, "main": {"surface": "body_left", "threshold": 90},
         "second": [{"surface": "wheels_left", "threshold": 85}], "extra": ["wheels_right"]},
        {"angle": 0, "main": {"surface": "body_front", "threshold": 88},
         "second": [{"surface": "window", "threshold": 95}]}
      ]
    })");
}

} // namespace content_test
