#pragma once
// CarConfig: the catalogue of the player's cars, read from assets/cars/CarConfig.json: per car,
// the localization key of its name and its model file, from which the show model (CarModel, for
// the garage and the car scene) and the race model are built (CarModelBuilder).
//
// The file:
//   { "cars": [ {"car": "Car1", "name": "car_name_car1", "model": "models/Car1.json"}, ... ] }
// "model" is a path under the folder of the catalogue. Checked when read: known fields, known car
// names, every car once, a model file that reads and names the same car. Every problem is
// reported with the file and the field; a car whose entry or model is broken is left out.
//
// Plain data, shared read-only once loaded; the templates make copies of the models.

#include "core/types/CarTypes.h"
#include "engine/object/Template.h"
#include "engine/render/Geometry.h"
#include "engine/services/DataReader.h"
#include "meta/car/CarModelBuilder.h"
#include "meta/car/CarModelDescription.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaCar {

class CarInformationData {
public:
    TypeCarEnum _typeCar = TypeCarEnum::Car1;
    engine::TemplatePtr _carModel;      // the show model (root: CarModel)
    engine::TemplatePtr _carRaceModel;  // the race model (child "Model": CarModel)
    std::string _nameKey;               // localization key of the car's name; may be empty
    std::shared_ptr<const CarModelDescription> _description;  // what the models were built from
    engine::render::Aabb _bounds;       // of the model, every variant included

    [[nodiscard]] TypeCarEnum TypeCar() const { return _typeCar; }
    [[nodiscard]] const engine::TemplatePtr& Model() const { return _carModel; }
    [[nodiscard]] const engine::TemplatePtr& CarRaceModel() const { return _carRaceModel; }
    [[nodiscard]] const std::string& NameKey() const { return _nameKey; }
    [[nodiscard]] const CarModelDescription* Description() const { return _description.get(); }
    [[nodiscard]] const engine::render::Aabb& Bounds() const { return _bounds; }
};

class CarConfig {
public:
    std::vector<CarInformationData> _carInformationDataset;

    [[nodiscard]] const std::vector<CarInformationData>& CarInformationDataset() const { return _carInformationDataset; }
    // The car's entry, or null.
    [[nodiscard]] const CarInformationData* Find(TypeCarEnum car) const;

    // The address the catalogue is registered under (RegisterCarAssets).
    static constexpr std::string_view kAddress = "CarConfig";
    // assets/cars/CarConfig.json of the running game.
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // What the catalogue file names, before any model is read: per car its name key and model file.
    struct FileEntry {
        std::string field;  // "cars[1]"
        TypeCarEnum car = TypeCarEnum::Car1;
        std::string nameKey;
        std::filesystem::path model;  // under the catalogue's folder
    };
    [[nodiscard]] static std::vector<FileEntry> ReadEntries(std::string_view text, const std::string& file,
                                                            const std::filesystem::path& folder, engine::DataIssues& issues);
    [[nodiscard]] static std::vector<FileEntry> ReadEntriesFile(const std::filesystem::path& path, engine::DataIssues& issues);

    // One car built from a model description (tests and tools make catalogues this way).
    [[nodiscard]] static CarInformationData MakeEntry(CarModelDescription description, std::string nameKey = {},
                                                      RaceCarFitter fitter = {});

    // Reads the catalogue's JSON text and the model files it names (under `folder`); `file`
    // names it in the messages. Empty only when the text is not a JSON object at all.
    [[nodiscard]] static std::optional<CarConfig> Parse(std::string_view text, const std::string& file,
                                                        const std::filesystem::path& folder, engine::DataIssues& issues,
                                                        const RaceCarFitter& fitter = {});
    [[nodiscard]] static std::optional<CarConfig> Load(const std::filesystem::path& path, engine::DataIssues& issues,
                                                       const RaceCarFitter& fitter = {});
    // DefaultPath() as a shared asset; an empty catalogue (logged) when the file is broken.
    [[nodiscard]] static std::shared_ptr<const CarConfig> LoadDefault(const RaceCarFitter& fitter = {});
};

} // namespace Common::BaseLogic::MetaCar
