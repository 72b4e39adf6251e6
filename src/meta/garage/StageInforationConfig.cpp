/*
 * Turns the stage catalogue's JSON into StageData with the model templates already built, and
 * reads on past a broken model so that one run reports the others too. Load reads the file and
 * hands the text to Parse, which walks the stages in order and calls ReadModel for their entries;
 * ReadModel looks at the entries before it on the same stage to find a repeated car. Errors go to
 * one shared issues list, and a rise in the reader's error count is what drops a camera view or
 * leaves a model without its template.
 */
#include "meta/garage/StageInforationConfig.h"

#include "engine/services/Files.h"
#include "engine/services/Paths.h"
#include "meta/car/CarDataFields.h"
#include "meta/car/CarNames.h"
#include "meta/garage/GarageModelBuilder.h"

#include <algorithm>

namespace Common::BaseLogic::MetaGarage {

namespace {

using engine::DataReader;
using engine::Need;
using engine::NumberRange;
using Json = nlohmann::json;

// The largest balance the wallet keeps; a price above it could never be paid.
constexpr std::int64_t kMaxCost = 2147483646;
const NumberRange kPlace = NumberRange::between(-100.0, 100.0);
const NumberRange kAngle = NumberRange::between(-720.0, 720.0);

// The text of a file, or empty.
std::string TextOf(const std::filesystem::path& path) {
    auto read = engine::Files::read_file(path.string());
    return read.ok ? std::move(read.contents) : std::string();
}

void ReadFraming(DataReader& r, const Json& stage, const std::string& field, StageData& out) {
    const Json* camera = r.object(stage, field, "camera", Need::Optional, "{\"offset\": [4, 3, -6], \"rotation\": [18, -30, 0]}");
    if (!camera) return;
    const std::string at = DataReader::path(field, "camera");
    r.unknown_keys(*camera, at, {"offset", "rotation"});
    StageFraming framing;
    // Counted after the unknown-key check, so a stray field is reported without costing the view,
    // while a bad offset or rotation drops both.
    const std::size_t before = r.error_count();
    // Writes three floats starting at x, which relies on x, y and z of the vector lying next to
    // each other.
    r.numbers(*camera, at, "offset", &framing.offset.x, 3, kPlace, Need::Required);
    r.numbers(*camera, at, "rotation", &framing.rotation.x, 3, kAngle, Need::Required);
    if (r.error_count() == before) out._camera = framing;
}

// One model entry; its place stays empty (missing) when anything of it is wrong.
StageModelData ReadModel(DataReader& r, const Json& v, const std::string& field, const std::filesystem::path& folder,
                         const MetaCar::CarConfig* cars, const std::vector<StageModelData>& earlier, int stage, int index) {
    StageModelData out;
    // Set before the first check can return, so a missing entry still has its field name and icon
    // address.
    out._field = field;
    out._modelSprite = GarageIconAddress(stage, index);
    if (!v.is_object()) {
        r.error(field, "must be an object like {\"name\": \"garage_model_brick\", \"model\": \"models/FloorBrick.json\", \"cost\": 150}");
        return out;
    }
    r.unknown_keys(v, field, {"name", "model", "car", "cost", "ads"});
    // Errors from here on make the entry missing; an unknown field, reported above, does not.
    const std::size_t before = r.error_count();
    r.text(v, field, "name", out._nameKey);
    r.whole(v, field, "cost", out._costUpgrade, 0, kMaxCost);
    r.flag(v, field, "ads", out._isAds);
    std::string modelFile;
    r.text(v, field, "model", modelFile, Need::Optional, true);
    const MetaCar::CarInformationData* car = nullptr;
    if (r.find(v, "car")) {
        out._car = MetaCar::ReadCar(r, v, field, "car");
        if (out._car) {
            const std::string name(MetaCar::CarName(*out._car));
            car = cars ? cars->Find(*out._car) : nullptr;
            if (!car) {
                r.error(DataReader::path(field, "car"), name + " is not in the car catalogue (cars/CarConfig.json); the model cannot show it");
            } else if (std::any_of(earlier.begin(), earlier.end(), [&](const StageModelData& m) { return m._car == out._car; })) {
                // The car stays set in an entry that ends up missing, so a broken earlier entry
                // with the same car counts as a repeat too.
                r.error(DataReader::path(field, "car"), name + " stands on this stage already; a car is offered once");
                car = nullptr;
            } else if (static_cast<int>(*out._car) != index) {
                // The enum value must equal the place: model 2 has to carry the car whose value is
                // 2. The test applies to any entry with a car, whatever its stage.
                r.error(DataReader::path(field, "car"), "model " + std::to_string(index) + " of the car stage stands for " +
                                                            std::string(MetaCar::CarName(static_cast<MetaCar::TypeCarEnum>(index))) +
                                                            ", not " + name + "; put the cars in their order");
                car = nullptr;
            }
        }
    } else if (modelFile.empty()) {
        r.error(field, "names neither a \"model\" file nor a \"car\"; the model would show nothing");
    }
    std::shared_ptr<const GarageModelDescription> model;
    if (!modelFile.empty()) {
        const std::filesystem::path path = folder / modelFile;
        if (auto read = GarageModelReader::Load(path, r.issues())) {
            model = std::make_shared<const GarageModelDescription>(std::move(*read));
            out._madeFrom = TextOf(path);
        } else {
            r.error(DataReader::path(field, "model"), path.string() + " cannot be used (see above)");
        }
    }
    // The template stays null on this return, which is what IsMissing tests, though the name,
    // price and car may already be filled in.
    if (r.error_count() != before) return out;
    if (car) {
        out._carDescription = car->_description;
        // The bar keeps the two texts apart: without it, "ab" with "c" and "a" with "bc" would
        // both give "abc".
        if (car->Description()) out._madeFrom += "|" + TextOf(car->Description()->file);
    }
    out._description = model;
    // Either pointer may be null: model for a car without a model file, car for an entry without a
    // car. For stage 1, model 2 the name is Stage1Model2.
    out._stageModel = BuildStageModelTemplate("Stage" + std::to_string(stage) + "Model" + std::to_string(index), model, car);
    return out;
}

} // namespace

const StageModelData* StageData::Model(int index) const {
    if (index < 0 || index >= static_cast<int>(_stageModelDataset.size())) return nullptr;
    return &_stageModelDataset[static_cast<std::size_t>(index)];
}

const StageData* StageInforationConfig::Stage(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &_stageDataset[static_cast<std::size_t>(index)];
}

std::filesystem::path StageInforationConfig::DefaultFolder() { return engine::Paths::assets_dir() / "garage"; }
std::filesystem::path StageInforationConfig::DefaultPath() { return DefaultFolder() / "StageInforationConfig.json"; }

std::optional<StageInforationConfig> StageInforationConfig::Parse(std::string_view text, const std::string& file,
                                                                  const std::filesystem::path& folder,
                                                                  const MetaCar::CarConfig* cars, engine::DataIssues& issues) {
    DataReader r(file, issues);
    auto root = r.parse_object(text, "like {\"stages\": [{\"name\": \"garage_stage_floor\", \"models\": [...]}]}");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"comment", "stages"});
    StageInforationConfig out;
    const Json* stages = r.list(*root, "", "stages", Need::Required, "[{\"name\": \"garage_stage_floor\", \"models\": [...]}]");
    // An object without a readable stages list gives an empty catalogue, not nullopt.
    if (!stages) return out;
    for (std::size_t i = 0; i < stages->size(); ++i) {
        const Json& v = (*stages)[i];
        const std::string field = DataReader::index("stages", i);
        const int index = static_cast<int>(i);
        StageData stage;
        if (v.is_object()) {
            r.unknown_keys(v, field, {"name", "position", "rotation", "camera", "models"});
            r.text(v, field, "name", stage._nameKey, Need::Required, true);
            r.numbers(v, field, "position", &stage._position.x, 3, kPlace);
            r.numbers(v, field, "rotation", &stage._rotation.x, 3, kAngle);
            ReadFraming(r, v, field, stage);
            if (const Json* models = r.list(v, field, "models", Need::Required, "[{\"model\": \"models/FloorConcrete.json\"}]")) {
                for (std::size_t j = 0; j < models->size(); ++j) {
                    // ReadModel returns before the list it reads from grows. One element is added
                    // per entry, broken or not, so j stays the model's number.
                    stage._stageModelDataset.push_back(ReadModel(r, (*models)[j], DataReader::index(DataReader::path(field, "models"), j),
                                                                 folder, cars, stage._stageModelDataset, index, static_cast<int>(j)));
                }
            }
        } else {
            r.error(field, "must be an object like {\"name\": \"garage_stage_floor\", \"models\": [...]}");
        }
        const auto first = std::find_if(stage._stageModelDataset.begin(), stage._stageModelDataset.end(),
                                        [](const StageModelData& m) { return !m.IsMissing(); });
        // Also reached for a stage that was not an object, as its model list is empty. With stages
        // 0 and 1 usable and 2 not, Count is 2 and stage 3 is not read, so its errors are not
        // reported in this run.
        if (first == stage._stageModelDataset.end()) {
            r.error(field, "offers no model that can be shown, so it can never be built; the stages from here on are left out");
            break;
        }
        // The stage's icon is its first model's.
        stage._stageSprite = first->ModelSprite();
        // Comes last because the move takes the contents out of stage, which the icon address
        // above still had to be written to.
        out._stageDataset.push_back(std::move(stage));
    }
    return out;
}

std::optional<StageInforationConfig> StageInforationConfig::Load(const std::filesystem::path& path, const MetaCar::CarConfig* cars,
                                                                 engine::DataIssues& issues) {
    const auto text = MetaCar::ReadCarFile(path, "the garage's stage catalogue", issues);
    if (!text) return std::nullopt;
    // Model paths start from the folder the catalogue lies in, so a catalogue elsewhere brings its
    // own model files.
    return Parse(*text, path.string(), path.parent_path(), cars, issues);
}

// Stage 1, model 12 gives GarageIcon/1/12; the slash keeps it apart from stage 11, model 2.
std::string GarageIconAddress(int stage, int model) {
    return "GarageIcon/" + std::to_string(stage) + "/" + std::to_string(model);
}

} // namespace Common::BaseLogic::MetaGarage
