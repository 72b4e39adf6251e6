#pragma once
// VehicleDescription: one vehicle of the wash game as its data file describes it, before any mesh
// is made. VehicleReader fills it from assets/vehicles/<Name>.json and VehicleBuilder turns it into
// meshes and paintable surfaces (VehicleModel).
//
// A vehicle is a composition of primitive parts in its own object space: Y up, the nose towards
// +Z, its left side towards -X, the turntable's top at y = 0 (metres). A part's faces may belong
// to named paintable surfaces; every surface belongs to exactly one wash step, which turns the
// turntable to its angle and counts its main and second surfaces towards the step's progress
// (each with its own completion threshold); extra surfaces are only cleaned when the step ends.
//
// Plain data, copied freely.

#include "core/types/LevelTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Common::BaseLogic::Game::Content {

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Cone, Sphere, Wedge, Plane, Torus };

// How a part looks: lighting and shine. The part's colour comes on top.
enum class MaterialKind { Paint, Glass, Rubber, Chrome, Light, Plastic, Metal };

struct PartDescription {
    std::string field;  // where the part stands in its file, "parts[3]", for messages
    std::string name;   // optional, for messages and tools
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees, applied Z, then X, then Y
    glm::vec3 scale{1.0f};     // after the shape's own size: a scaled sphere is an ellipsoid
    // Shape dimensions, metres. Box, rounded box, wedge: size (x, y, z); plane: size x and z;
    // rounded box: radius rounds the edges; cylinder, cone: radius and height (axis along Y);
    // sphere: radius; torus: radius (ring) and tube.
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    float tube = 0.1f;
    int segments = 0;  // curve detail; 0 picks the shape's default
    glm::vec4 color{1.0f};
    MaterialKind material = MaterialKind::Paint;
    // Paintable surface of the faces not named in `faces`; empty leaves them plain (never dirty).
    std::string surface;
    // Surfaces of single faces, by the shape's face names (see PartFaces.h); "" makes a face plain.
    std::vector<std::pair<std::string, std::string>> faces;
    // Also adds the part mirrored across the vehicle's centre plane (x -> -x); the copy's surface
    // names have "left" and "right" swapped ("wheels_left" -> "wheels_right").
    bool mirror = false;
    // Cuts the placed part by the side of the vehicle each triangle faces, so that a round part
    // (a sphere, a cylinder's side) can be washed a side per step. Its faces are then named
    // +x -x +y -y +z -z in the vehicle's frame (+x its right, +y up, +z its front), whatever the
    // shape and rotation.
    bool split = false;
};

// A surface counted towards a step and the percentage of clean texels at which it is complete.
struct SurfaceUse {
    std::string surface;
    float threshold = 90.0f;  // percent, in (0, 100]
};

struct StepDescription {
    std::string field;  // "steps[1]"
    float angle = 0.0f; // turntable angle, degrees about Y; 0 shows the nose to the wash camera
    SurfaceUse main;
    std::vector<SurfaceUse> second;
    std::vector<std::string> extra;  // dirty surfaces cleaned only when the step completes
};

// The look of the vehicle's grime (see engine::paint::GrimeStyle); tint names a preset.
struct DirtDescription {
    std::string tint = "mud";  // mud, dust, soot, moss, sand, rust
    glm::vec3 light{0.55f, 0.42f, 0.28f};
    glm::vec3 dark{0.25f, 0.17f, 0.10f};
    std::uint32_t seed = 1;
    float streaks = 0.35f;
    float speckles = 0.25f;
    float min_opacity = 0.45f;
    // Starting dirt of the masks varies between these (of 255), so some areas look dirtier.
    int minimum = 165;
    int maximum = 255;
};

// Framing hint for the wash camera (see WashAim.h): the camera stands `distance` metres from the
// point `height` metres above the turntable's centre, which the middle of the jet's aim range
// looks at.
struct FramingDescription {
    float distance = 8.0f;
    float height = 1.0f;
};

struct VehicleDescription {
    std::string file;  // the file it was read from, for messages
    LevelSystem::TypeLevelObjectEnum type = LevelSystem::TypeLevelObjectEnum::Random;
    std::string name;  // the vehicle's name as in TypeLevelObjectEnum, e.g. "Taxi"
    std::vector<std::string> surfaces;  // declared paintable surfaces, in file order
    std::vector<PartDescription> parts;
    std::vector<StepDescription> steps;
    DirtDescription dirt;
    FramingDescription framing;
};

} // namespace Common::BaseLogic::Game::Content
