/*
 * Builds the car catalogue in two stages: ReadEntries checks the JSON and lists the cars with
 * their model files, then Parse loads each model and has MakeEntry build the templates. Icon
 * loading uses the first stage alone and so avoids building models of the whole catalogue. A
 * mistake in one entry costs that car, not the catalogue. The file's order is kept, and it
 * matters: the first car is the fallback when the stored one is unknown.
 */
#include "meta/car/CarConfig.h"

#include "engine/services/Paths.h"
#include "meta/car/CarDataFields.h"
#include "meta/car/CarNames.h"

#include <algorithm>

namespace Common::BaseLogic::MetaCar {

namespace {

using engine::DataReader;
using engine::Need;
using Json = nlohmann::json;

} // namespace

// The pointer leads into the dataset, so it holds only while the catalogue lives and its vector is
// unchanged.
const CarInformationData* CarConfig::Find(TypeCarEnum car) const {
    for (const CarInformationData& entry : _carInformationDataset) {
        if (entry.TypeCar() == car) return &entry;
    }
    return nullptr;
}

std::filesystem::path CarConfig::DefaultPath() { return engine::Paths::assets_dir() / "cars" / "CarConfig.json"; }

CarInformationData CarConfig::MakeEntry(CarModelDescription description, std::string nameKey, RaceCarFitter fitter) {
    CarInformationData entry;
    entry._typeCar = description.car;
    entry._nameKey = std::move(nameKey);
    // Build has to read the description before the last step moves it into the entry.
    CarModelTemplates templates = CarModelBuilder::Build(description, std::move(fitter));
    entry._carModel = std::move(templates.model);
    entry._carRaceModel = std::move(templates.race);
    entry._bounds = templates.bounds;
    entry._description = std::make_shared<const CarModelDescription>(std::move(description));
    return entry;
}

std::vector<CarConfig::FileEntry> CarConfig::ReadEntries(std::string_view text, const std::string& file,
                                                         const std::filesystem::path& folder, engine::DataIssues& issues) {
    DataReader r(file, issues);
    std::vector<FileEntry> out;
    auto root = r.parse_object(text, "like {\"cars\": [{\"car\": \"Car1\", \"model\": \"models/Car1.json\"}]}");
    if (!root) return out;
    r.unknown_keys(*root, "", {"cars", "comment"});
    const Json* list = r.list(*root, "", "cars", Need::Required, "[{\"car\": \"Car1\", \"model\": \"models/Car1.json\"}]");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const Json& v = (*list)[i];
        FileEntry entry;
        entry.field = DataReader::index("cars", i);
        if (!v.is_object()) {
            r.error(entry.field, "must be an object like {\"car\": \"Car1\", \"name\": \"car_name_car1\", \"model\": \"models/Car1.json\"}");
            continue;
        }
        r.unknown_keys(v, entry.field, {"car", "name", "model"});
        std::string model;
        // Car and model are both read before either is judged, so an entry with two mistakes
        // reports both in one pass.
        const auto car = ReadCar(r, v, entry.field);
        const bool ok = r.text(v, entry.field, "model", model, Need::Required, true);
        r.text(v, entry.field, "name", entry.nameKey);
        if (!ok || !car) continue;
        const std::string name(CarName(*car));
        // Only kept entries are compared. If cars[0] names Car1 without a model and cars[1] names
        // it correctly, cars[0] is dropped and cars[1] is taken with no report of a repeat.
        if (std::any_of(out.begin(), out.end(), [&](const FileEntry& e) { return e.car == *car; })) {
            r.error(DataReader::path(entry.field, "car"), name + " is given twice; the first entry is kept");
            continue;
        }
        entry.car = *car;
        entry.model = folder / model;
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<CarConfig::FileEntry> CarConfig::ReadEntriesFile(const std::filesystem::path& path, engine::DataIssues& issues) {
    const auto text = ReadCarFile(path, "the car catalogue", issues);
    return text ? ReadEntries(*text, path.string(), path.parent_path(), issues) : std::vector<FileEntry>{};
}

std::optional<CarConfig> CarConfig::Parse(std::string_view text, const std::string& file, const std::filesystem::path& folder,
                                          engine::DataIssues& issues, const RaceCarFitter& fitter) {
    // Tells unusable text from an empty catalogue: [] or broken JSON gives no config, while {}
    // gives a config with no cars. The parse is told not to throw, so bad text comes back as a
    // discarded value.
    if (const Json json = Json::parse(text, nullptr, false); json.is_discarded() || !json.is_object()) {
        (void)ReadEntries(text, file, folder, issues);  // reports what is wrong with the text
        return std::nullopt;
    }
    CarConfig config;
    DataReader r(file, issues);
    for (FileEntry& entry : ReadEntries(text, file, folder, issues)) {
        const std::string name(CarName(entry.car));
        auto description = CarModelReader::Load(entry.model, issues);
        if (!description) {
            r.error(DataReader::path(entry.field, "model"), entry.model.string() + " gives no usable model (see the lines above); " +
                                                               name + " is left out");
            continue;
        }
        // MakeEntry files the car under the name in the model, so a mismatch would put it under
        // another car, possibly beside that car's own entry.
        if (description->car != entry.car) {
            r.error(DataReader::path(entry.field, "model"), entry.model.string() + " is the model of " +
                                                               std::string(CarName(description->car)) + ", not of " + name +
                                                               "; " + name + " is left out");
            continue;
        }
        config._carInformationDataset.push_back(MakeEntry(std::move(*description), entry.nameKey, fitter));
    }
    return config;
}

std::optional<CarConfig> CarConfig::Load(const std::filesystem::path& path, engine::DataIssues& issues,
                                         const RaceCarFitter& fitter) {
    const auto text = ReadCarFile(path, "the car catalogue", issues);
    return text ? Parse(*text, path.string(), path.parent_path(), issues, fitter) : std::nullopt;
}

// The result is not null even when loading fails, so callers need only cope with a catalogue
// without cars.
std::shared_ptr<const CarConfig> CarConfig::LoadDefault(const RaceCarFitter& fitter) {
    engine::DataIssues issues;
    auto loaded = Load(DefaultPath(), issues, fitter);
    return std::make_shared<const CarConfig>(loaded ? std::move(*loaded) : CarConfig{});
}

} // namespace Common::BaseLogic::MetaCar
