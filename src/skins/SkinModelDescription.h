#pragma once
// SkinModelDescription: one hose skin's model as its data file describes it
// (assets/skins/models/<Skin>.json), before any mesh is made: the nozzle and the hose behind it,
// composed of the same primitive parts as the vehicles (see VehicleDescription).
//
// Model space: Y up, the nozzle pointing along +Z, its right side towards +X (metres). `tip` is
// the point the water leaves from; the builders move the model so that the tip lands on the
// origin, where the wash bay's jet starts.
//
// The file:
//   { "skin": "Skin3",
//     "tip": [0, 0, 0.32],
//     "parts": [
//       { "name": "barrel", "shape": "cylinder", "radius": 0.035, "height": 0.5,
//         "position": [0, 0, 0.07], "rotation": [90, 0, 0], "scale": [1, 1, 1],
//         "color": "#2F3A45", "material": "metal", "segments": 20, "showcase": true }, ... ] }
// Shapes and their sizes as in the vehicle files: box, rounded_box (+ radius), wedge: size
// [x, y, z]; plane: size [x, z]; cylinder, cone: radius, height; sphere: radius; torus: radius,
// tube. Materials: paint, glass, rubber, chrome, light, plastic, metal. "showcase": false leaves a part
// out of the skin's icons and the shop's preview (the far end of the hose), so that they show the
// nozzle large; the wash bay's hose model has every part.

#include "game/vehicles/VehicleDescription.h"
#include "core/types/SkinTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Skins {

struct SkinModelDescription {
    std::string file; // the file it was read from, for messages
    TypeSkinHoseEnum skin = TypeSkinHoseEnum::Skin1;
    glm::vec3 tip{0.0f};
    std::vector<Game::Content::PartDescription> parts;
    std::vector<bool> inShowcase; // one a part: whether the icons and the shop's preview show it
};

class SkinModelReader {
public:
    // Reads the JSON text of a model; `file` names it in the messages. Every problem is logged
    // with the file and the field; a broken part is left out. Empty when the text is not an
    // object, names no skin or keeps no part.
    [[nodiscard]] static std::optional<SkinModelDescription> Parse(std::string_view text, const std::string& file);
    [[nodiscard]] static std::optional<SkinModelDescription> Load(const std::filesystem::path& path);
};

} // namespace Common::BaseLogic::Skins
