#pragma once
// CarModelDescription: one car of the car meta game as its model file describes it
// (assets/cars/models/<Car>.json), before any mesh is made: the body that always shows, the five
// variants of each swappable part (front bumper, rear bumper, wheels, spoiler), each named by the
// upgrade it stands for, and the camera setting of every upgrade category. Everything is a
// composition of the primitive parts the vehicles are made of (see VehicleDescription).
//
// Model space as for the vehicles: Y up, the nose towards +Z, the car's left towards -X, the
// ground at y = 0 (metres). A piece marked "paint" is drawn in the body colour (the colour
// upgrade the player picks); its own colour is not used. A mirrored piece stands for itself and
// its copy across the car's centre plane; the reader writes the copy out, so a description holds
// no mirrored piece.
//
// The file:
//   { "car": "Car1",
//     "paint": "#E8412F",                           the body colour before any colour upgrade
//     "body": [ piece, ... ],
//     "frontBumpers": [ {"upgrade": "FrontBumper1", "parts": [ piece, ... ]}, ... ],
//     "rearBumpers": [ ... ], "wheels": [ ... ], "spoilers": [ ... ],
//     "cameras": [ {"category": "Color", "offset": [4.2, 2.4, 4.6], "rotation": [20, 222, 0]}, ... ] }
//   piece: {"name": "hood", "shape": "rounded_box", "size": [1.7, 0.1, 1.3], "radius": 0.05,
//           "position": [0, 1, 1.2], "rotation": [0, 0, 0], "scale": [1, 1, 1], "segments": 24,
//           "color": "#22262B", "material": "plastic", "paint": false, "mirror": false}
// Shapes and their sizes as in the vehicle files: box, rounded_box (+ radius), wedge: size
// [x, y, z]; plane: size [x, z]; cylinder, cone: radius, height; sphere: radius; torus: radius,
// tube. Materials: paint, glass, rubber, chrome, light, plastic, metal.
//
// Checked when read (CarModelReader): known fields (an unknown one is a warning), numbers finite
// and in range, names known, every variant's upgrade of its list's category and named once,
// every variant and the body with at least one piece, one camera setting per category. Every
// problem is reported with the file and the field; a broken piece, variant or camera setting is
// left out and the rest of the car is kept.

#include "core/types/CarTypes.h"
#include "engine/services/DataReader.h"
#include "game/vehicles/VehicleDescription.h"
#include "meta/car/CameraSettingData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaCar {

struct CarPieceDescription {
    Game::Content::PartDescription part;  // never mirrored
    bool painted = false;                 // drawn in the body colour
};

// One swappable part: the pieces shown while its upgrade is in use.
struct CarVariantDescription {
    std::string field;  // "wheels[2]", for messages
    TypeUpgradeCarEnum upgrade = TypeUpgradeCarEnum::None;
    std::vector<CarPieceDescription> pieces;
};

struct CarModelDescription {
    std::string file;  // the file it was read from, for messages
    TypeCarEnum car = TypeCarEnum::Car1;
    glm::vec4 paint{0.8f, 0.8f, 0.8f, 1.0f};
    std::vector<CarPieceDescription> body;
    std::vector<CarVariantDescription> frontBumpers;
    std::vector<CarVariantDescription> rearBumpers;
    std::vector<CarVariantDescription> wheels;
    std::vector<CarVariantDescription> spoilers;
    std::vector<CameraSettingData> cameras;

    // The variants of a swappable category; empty for Color, which has none.
    [[nodiscard]] const std::vector<CarVariantDescription>& Variants(TypeCategoryUpgradeCarEnum category) const;
    [[nodiscard]] std::vector<CarVariantDescription>& Variants(TypeCategoryUpgradeCarEnum category);
    // The variant of an upgrade, or null.
    [[nodiscard]] const CarVariantDescription* FindVariant(TypeUpgradeCarEnum upgrade) const;
};

// Reads a piece as the model files write it (at `field`, "body[2]") into `out`; false, reported
// with the file and the field, when it cannot be used. A mirrored piece adds its copy too. The
// garage's model files use the same pieces.
bool ReadCarPiece(engine::DataReader& r, const nlohmann::json& value, const std::string& field,
                  std::vector<CarPieceDescription>& out);
// The same for a list of pieces; every broken one is reported and left out.
void ReadCarPieces(engine::DataReader& r, const nlohmann::json& list, const std::string& field,
                   std::vector<CarPieceDescription>& out);

class CarModelReader {
public:
    // Reads the JSON text of a model; `file` names it in the messages. Empty (reported) when the
    // text is not an object, names no car or keeps no body piece.
    [[nodiscard]] static std::optional<CarModelDescription> Parse(std::string_view text, const std::string& file,
                                                                  engine::DataIssues& issues);
    // The same from a file; a missing or unreadable file is reported.
    [[nodiscard]] static std::optional<CarModelDescription> Load(const std::filesystem::path& path,
                                                                 engine::DataIssues& issues);
};

} // namespace Common::BaseLogic::MetaCar
