#pragma once
// The scenery data of the wash game: which sceneries a level may show (VisualsConfig, one entry
// a TypeVisualEnum value with the address of its settings) and what each one looks like
// (VisualInformationConfig: sky gradient, ground look, fog, light, ambient and the props of the
// wash bay). All of it comes from one data file, assets/visual/sceneries.json:
//
//   { "sceneries": [ {
//       "typeVisual": "Visual1", "name": "SunnyDay",
//       "sky":   { "top": "#3B8EEA", "horizon": "#CDEBFF", "bottom": "#CDEBFF",
//                  "horizonHeight": 0.0, "softness": 0.45 },            optional
//       "fog":   { "color": "#CDEBFF", "start": 14, "end": 42 },        color required
//       "light": { "direction": [-0.45, -0.85, 0.35], "color": "#FFF6E8", "intensity": 0.95 },
//       "ambient": "#B7CCE0", "groundAmbient": "#6F6A66",
//       "ground": { "color": "#C9D3DC", "jointColor": "#9AA6B1", "tileSize": 2.5,
//                   "stripeColor": "#FFC83D", "gloss": 0.15, "size": 60 },   optional
//       "props": [ { "kind": "palm", "position": [6, 0, 7], "rotation": 30, "scale": 1.1,
//                    "color": "#4CAF50", "length": 8, "snowCap": false } ] } ] }
//
// Colours are "#RRGGBB" or "#RRGGBBAA"; positions are world units with the turntable at the
// origin; "rotation" is degrees about the vertical axis; "length" is the run of a wall, hedge or
// fence. A broken scenery or prop is logged with the file and the field and left out; the rest
// of the file still loads. The settings of each scenery are registered as addressable assets
// under "Visual/<name>", which VisualController loads.

#include "core/types/LevelTypes.h"

#include "engine/render/Environment.h"

#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Addressables;
}

namespace Common::BaseLogic::Game::VisualSystem {

using LevelSystem::TypeVisualEnum;

// The props a wash bay is dressed with, each built from primitives (SceneryBackdrop).
enum class PropKind { Wall, Hedge, Fence, Pillar, Lamp, Cone, Bucket, Palm, Pine, SnowPile, Tyres, Sign, Bush };

[[nodiscard]] std::string_view PropKindName(PropKind kind);
[[nodiscard]] std::optional<PropKind> PropKindFromName(std::string_view name);
[[nodiscard]] std::string_view TypeVisualName(TypeVisualEnum type);
[[nodiscard]] std::optional<TypeVisualEnum> TypeVisualFromName(std::string_view name);

struct SceneryProp {
    PropKind kind = PropKind::Cone;
    glm::vec3 position{0.0f};
    float rotation = 0.0f; // degrees about +Y
    float scale = 1.0f;
    float length = 6.0f;   // walls, hedges and fences
    std::optional<glm::vec4> color; // the prop's own colour instead of its usual one
    bool snowCap = false;           // snow on top (pines, hedges, walls and fences)
};

// The floor of the bay: square tiles with joints, a yellow frame around the washing place.
struct GroundLook {
    glm::vec4 color{0.79f, 0.83f, 0.86f, 1.0f};
    glm::vec4 jointColor{0.60f, 0.65f, 0.69f, 1.0f};
    glm::vec4 stripeColor{1.0f, 0.78f, 0.24f, 1.0f};
    float tileSize = 2.5f; // world units
    float gloss = 0.15f;
    float size = 60.0f;    // full side of the floor
};

struct VisualInformationData {
    std::optional<engine::render::Sky> _skyboxObjectMaterial; // the sky gradient; absent keeps the scene's
    std::optional<GroundLook> _baseObjectMaterial;            // the floor; absent keeps the scene's
    glm::vec4 _fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    float fogStart = 18.0f;
    float fogEnd = 60.0f;
    engine::render::DirectionalLight light;
    glm::vec3 ambient{0.45f, 0.50f, 0.58f};
    glm::vec3 groundAmbient{0.30f, 0.28f, 0.26f};
    std::vector<SceneryProp> props;

    [[nodiscard]] const std::optional<engine::render::Sky>& SkyboxObjectMaterial() const { return _skyboxObjectMaterial; }
    [[nodiscard]] const std::optional<GroundLook>& BaseObjectMaterial() const { return _baseObjectMaterial; }
    [[nodiscard]] const glm::vec4& FogColor() const { return _fogColor; }
};

struct VisualInformationConfig {
    std::string name;
    VisualSystem::VisualInformationData _visualInformationData;
    [[nodiscard]] const VisualSystem::VisualInformationData& VisualInformationData() const { return _visualInformationData; }
};

struct VisualConfigData {
    TypeVisualEnum _typeVisual = TypeVisualEnum::Visual1;
    std::string _visualInformationConfigAssetReference;
    [[nodiscard]] TypeVisualEnum TypeVisual() const { return _typeVisual; }
    [[nodiscard]] const std::string& InformationConfigAssetReference() const { return _visualInformationConfigAssetReference; }
};

struct VisualsConfig {
    std::string source; // the file it was read from, for messages
    std::vector<VisualConfigData> _visualConfigDataset;
    [[nodiscard]] const std::vector<VisualConfigData>& VisualConfigDataset() const { return _visualConfigDataset; }
};

// The light, ambient and fog a scenery's settings give the scene, over `base` (the sky is the
// scenery's when it has one). What the wash scene draws with, and what the lit-contrast check of
// the sceneries measures with.
[[nodiscard]] engine::render::Environment EnvironmentOf(const VisualInformationData& data,
                                                        engine::render::Environment base = {});

// What a scenery file holds: the list and the settings behind each address.
struct SceneryFile {
    VisualsConfig config;
    std::vector<std::pair<std::string, std::shared_ptr<const VisualInformationConfig>>> informations;
};

// Reads a parsed document; `file` names it in messages. Broken entries are logged and skipped.
[[nodiscard]] SceneryFile ParseSceneries(const nlohmann::json& document, std::string_view file);
// Reads the file; one that cannot be read or parsed gives an empty list and an error line.
[[nodiscard]] SceneryFile LoadSceneries(const std::filesystem::path& path);
// Registers each scenery's settings under its address.
void RegisterSceneries(engine::Addressables& assets, const SceneryFile& sceneries);

// The address under which a scenery's settings are registered.
[[nodiscard]] std::string SceneryAddress(std::string_view name);

} // namespace Common::BaseLogic::Game::VisualSystem
