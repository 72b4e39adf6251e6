#pragma once
// StageInforationConfig: the garage's stages in build order, read from
// assets/garage/StageInforationConfig.json: per stage the models it offers, each bought with
// money or a rewarded video (or free), with its icon. A model is a composition of primitives from
// a model file (GarageModelDescription); a model of the car stage carries one of the player's
// cars (its show model from the car catalogue) on a stand.
//
// The file:
//   { "stages": [
//       { "name": "garage_stage_floor",             localization key of the stage's name
//         "position": [0, 0, 0], "rotation": [0, 0, 0],   the stage's place in the garage
//         "camera": {"offset": [4, 3, -6], "rotation": [18, -30, 0]},   optional: the view of
//                                                   the stage while its models are on offer
//         "models": [
//           {"name": "garage_model_concrete", "model": "models/FloorConcrete.json", "cost": 0},
//           {"name": "garage_model_brick", "model": "models/FloorBrick.json", "cost": 150},
//           {"name": "garage_model_loft", "model": "models/FloorLoft.json", "ads": true} ] },
//       { "name": "garage_stage_car", "models": [ {"car": "Car1", "model": "models/CarStand.json"}, ... ] },
//       ... ] }
// "model" is a path under the catalogue's folder; "car" names a car of the car catalogue
// (CarConfig), which then stands at the model's main point (without "model": on the floor).
// A price of 0 (the default) is free; "ads" makes the model a video's.
//
// Checked when read: known fields, texts, prices of 0 to the wallet's limit, model files that
// read, cars the car catalogue holds, no car twice on a stage. A model's place in its stage is
// its number in the save, so a broken model keeps its place, empty (IsMissing: it shows nothing
// and cannot be had); a stage without one usable model cuts the list there, as no stage after it
// could ever be built. Every problem is reported with the file and the field. On the car stage,
// model j stands for car j (the garage makes it the player's car): an entry that carries another
// car is reported.
//
// Plain data, shared read-only once loaded; the templates make copies of the models, whose
// meshes are made once, at load.

#include "core/types/CarTypes.h"
#include "engine/object/Template.h"
#include "engine/services/DataReader.h"
#include "meta/car/CarConfig.h"
#include "meta/garage/GarageModelDescription.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaGarage {

// The garage camera's view of a stage: offset from the garage's centre and rotation (Euler degrees).
struct StageFraming {
    glm::vec3 offset{0.0f};
    glm::vec3 rotation{0.0f};
};

class StageModelData {
public:
    engine::TemplatePtr _stageModel;  // root: StageModel; null when the entry is missing
    std::string _modelSprite;         // the icon's address
    std::int64_t _costUpgrade = 0;    // 0 or less: free
    bool _isAds = false;              // had by watching a rewarded video
    std::string _nameKey;             // localization key of its name; may be empty
    std::optional<MetaCar::TypeCarEnum> _car;  // the car it carries
    std::string _field;               // "stages[1].models[2]", for messages
    // What the icon is painted from.
    std::shared_ptr<const GarageModelDescription> _description;
    std::shared_ptr<const MetaCar::CarModelDescription> _carDescription;
    std::string _madeFrom;            // the model files' texts, for the icon cache's names

    [[nodiscard]] const engine::TemplatePtr& StageModelObject() const { return _stageModel; }
    [[nodiscard]] const std::string& ModelSprite() const { return _modelSprite; }
    [[nodiscard]] std::int64_t CostUpgrade() const { return _costUpgrade; }
    [[nodiscard]] bool IsAds() const { return _isAds; }
    [[nodiscard]] const std::string& NameKey() const { return _nameKey; }
    [[nodiscard]] const std::optional<MetaCar::TypeCarEnum>& Car() const { return _car; }
    [[nodiscard]] bool IsMissing() const { return _stageModel == nullptr; }
    // Had without paying: not a video's, price 0 or less.
    [[nodiscard]] bool IsFree() const { return !_isAds && _costUpgrade <= 0; }
};

class StageData {
public:
    std::vector<StageModelData> _stageModelDataset;
    std::string _stageSprite;  // the stage icon's address: its first usable model's
    std::string _nameKey;
    glm::vec3 _position{0.0f};
    glm::vec3 _rotation{0.0f};
    std::optional<StageFraming> _camera;

    [[nodiscard]] const std::vector<StageModelData>& StageModelDataset() const { return _stageModelDataset; }
    [[nodiscard]] const std::string& StageSprite() const { return _stageSprite; }
    [[nodiscard]] const std::string& NameKey() const { return _nameKey; }
    [[nodiscard]] const std::optional<StageFraming>& Camera() const { return _camera; }
    // The model at `index`, or null past the list (a missing entry is returned: check IsMissing).
    [[nodiscard]] const StageModelData* Model(int index) const;
};

class StageInforationConfig {
public:
    std::vector<StageData> _stageDataset;

    [[nodiscard]] const std::vector<StageData>& StageDataset() const { return _stageDataset; }
    [[nodiscard]] int Count() const { return static_cast<int>(_stageDataset.size()); }
    // The stage at `index`, or null past the list.
    [[nodiscard]] const StageData* Stage(int index) const;

    // The folder of the shipped catalogue, assets/garage, and the catalogue in it.
    [[nodiscard]] static std::filesystem::path DefaultFolder();
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // Reads the catalogue's JSON text and the model files it names (under `folder`); `file` names
    // it in the messages; `cars` is the car catalogue the car stage takes its cars from (null: no
    // car can stand in the garage, every car entry is reported). Empty only when the text is not
    // a JSON object at all.
    [[nodiscard]] static std::optional<StageInforationConfig> Parse(std::string_view text, const std::string& file,
                                                                    const std::filesystem::path& folder,
                                                                    const MetaCar::CarConfig* cars, engine::DataIssues& issues);
    [[nodiscard]] static std::optional<StageInforationConfig> Load(const std::filesystem::path& path,
                                                                   const MetaCar::CarConfig* cars, engine::DataIssues& issues);
};

// The address of a model's icon (registered by RegisterGarageIcons). A stage's icon is the icon
// of its first model that can show.
[[nodiscard]] std::string GarageIconAddress(int stage, int model);

} // namespace Common::BaseLogic::MetaGarage
