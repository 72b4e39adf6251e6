#pragma once
// GarageModelDescription: one model of a garage stage as its file describes it
// (assets/garage/models/<Name>.json), before any mesh is made: a composition of the primitive
// pieces the cars and vehicles are made of, in the stage's own space (Y up, the garage's open
// front towards -Z, metres), and the main point: where the tutorial points and, on the car
// stage, where the car stands.
//
// The file:
//   { "main": [0, 0.3, 4], "mainTurn": 25, "paint": "#D0D6DE",
//     "parts": [ piece, ... ] }
//   piece: as in the car model files ({"shape": "box", "size": [..], "position": [..],
//          "rotation": [..], "scale": [..], "color": "#RRGGBB", "material": "plastic",
//          "paint": false, "mirror": false, ...}), plus an optional
//          "grid": {"count": [nx, ny, nz], "step": [sx, sy, sz]} that repeats the piece
//          nx * ny * nz times, moved by step along each axis (rows of bricks, shelves, tyres).
// "paint" colours the pieces marked "paint": true; "mainTurn" turns the car about Y (degrees).
//
// Checked when read: known fields (an unknown one is a warning), numbers finite and in range,
// names known, at most GarageModelReader::kMaxPieces pieces once the grids are repeated, and at
// least one piece. Every problem is reported with the file and the field; a broken piece is left
// out and the rest of the model kept.

#include "engine/services/DataReader.h"
#include "meta/car/CarModelDescription.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaGarage {

struct GarageModelDescription {
    std::string file;  // the file it was read from, for messages
    glm::vec3 main{0.0f};
    float mainTurn = 0.0f;
    glm::vec4 paint{0.82f, 0.84f, 0.87f, 1.0f};
    std::vector<MetaCar::CarPieceDescription> pieces;
};

class GarageModelReader {
public:
    static constexpr int kMaxPieces = 4000;

    // Empty (reported) when the text is not an object or keeps no piece.
    [[nodiscard]] static std::optional<GarageModelDescription> Parse(std::string_view text, const std::string& file,
                                                                     engine::DataIssues& issues);
    // The same from a file; a missing or unreadable file is reported.
    [[nodiscard]] static std::optional<GarageModelDescription> Load(const std::filesystem::path& path, engine::DataIssues& issues);
};

} // namespace Common::BaseLogic::MetaGarage
