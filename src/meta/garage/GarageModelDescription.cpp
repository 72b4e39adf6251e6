/*
 * Turns the JSON text of a garage model into a GarageModelDescription and reports problems through
 * a DataReader into the caller's issues. Load reads the file and hands its text to Parse; Parse
 * fills the single fields, then passes the entries of "parts" in order to ReadGridPiece, which
 * appends to one shared piece list. A broken entry is dropped and the reading goes on, while a
 * full list ends it, so what comes back is the readable pieces in file order.
 */
#include "meta/garage/GarageModelDescription.h"

#include "meta/car/CarDataFields.h"

namespace Common::BaseLogic::MetaGarage {

namespace {

using engine::DataReader;
using engine::Need;
using engine::NumberRange;
using Json = nlohmann::json;

const NumberRange kPlace = NumberRange::between(-100.0, 100.0);
const NumberRange kStep = NumberRange::between(-20.0, 20.0);

// One piece with its grid repeated (or left out, reported); false once the model is full.
bool ReadGridPiece(DataReader& r, const Json& v, const std::string& field, std::vector<MetaCar::CarPieceDescription>& out) {
    const Json* grid = v.is_object() ? r.find(v, "grid") : nullptr;
    if (!grid) {
        MetaCar::ReadCarPiece(r, v, field, out);
        return true;
    }
    const std::string at = DataReader::path(field, "grid");
    float count[3] = {1, 1, 1};
    float step[3] = {0, 0, 0};
    // The reader counts errors for the whole file, so the count before this grid is what tells its
    // own errors from earlier ones.
    const std::size_t before = r.error_count();
    if (!grid->is_object()) {
        r.error(at, "must be an object like {\"count\": [4, 1, 1], \"step\": [0.5, 0, 0]}");
    } else {
        r.unknown_keys(*grid, at, {"count", "step"});
        r.numbers(*grid, at, "count", count, 3, NumberRange::between(1, 64), Need::Required);
        r.numbers(*grid, at, "step", step, 3, kStep, Need::Required);
        for (float c : count) {
            // Truncating and comparing finds fractions: 2.5 becomes 2 and is reported, 3 stays 3.
            if (c != static_cast<float>(static_cast<int>(c))) r.error(DataReader::path(at, "count"), "must hold whole numbers");
        }
    }
    // Returns true although the piece is dropped: false would make Parse stop reading the later
    // entries.
    if (r.error_count() != before) return true;
    Json plain = v;
    plain.erase("grid");
    std::vector<MetaCar::CarPieceDescription> one;
    if (!MetaCar::ReadCarPiece(r, plain, field, one)) return true;
    const int nx = static_cast<int>(count[0]), ny = static_cast<int>(count[1]), nz = static_cast<int>(count[2]);
    const std::size_t total = one.size() * static_cast<std::size_t>(nx * ny * nz);
    // A 20 by 20 by 10 grid of a single piece makes 4000 and just fits an empty list; with one
    // piece already there it is refused whole, before any copy is added.
    if (out.size() + total > static_cast<std::size_t>(GarageModelReader::kMaxPieces)) {
        r.error(at, "repeats the piece into more than " + std::to_string(GarageModelReader::kMaxPieces) +
                        " pieces in all; the piece is left out");
        return false;
    }
    for (int x = 0; x < nx; ++x) {
        for (int y = 0; y < ny; ++y) {
            for (int z = 0; z < nz; ++z) {
                // With count 4 and step 0.5 on x the shifts are 0, 0.5, 1 and 1.5, so the first
                // copy stays where the piece was described.
                const glm::vec3 shift(step[0] * static_cast<float>(x), step[1] * static_cast<float>(y), step[2] * static_cast<float>(z));
                for (MetaCar::CarPieceDescription piece : one) {
                    piece.part.position += shift;
                    out.push_back(std::move(piece));
                }
            }
        }
    }
    return true;
}

} // namespace

std::optional<GarageModelDescription> GarageModelReader::Parse(std::string_view text, const std::string& file,
                                                               engine::DataIssues& issues) {
    DataReader r(file, issues);
    auto root = r.parse_object(text, "like {\"main\": [0, 0, 4], \"parts\": [...]}");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"comment", "main", "mainTurn", "paint", "parts"});
    GarageModelDescription out;
    out.file = file;
    // Writes three floats from x on, relying on glm::vec3 holding x, y and z side by side.
    r.numbers(*root, "", "main", &out.main.x, 3, kPlace);
    r.number(*root, "", "mainTurn", out.mainTurn, NumberRange::between(-360.0, 360.0));
    r.color(*root, "", "paint", out.paint);
    if (const Json* parts = r.list(*root, "", "parts", Need::Required, "[{\"shape\": \"box\", \"size\": [1, 0.2, 1]}]")) {
        for (std::size_t i = 0; i < parts->size(); ++i) {
            if (out.pieces.size() >= static_cast<std::size_t>(kMaxPieces)) {
                r.error("parts", "holds more than " + std::to_string(kMaxPieces) + " pieces; the rest are left out");
                break;
            }
            if (!ReadGridPiece(r, (*parts)[i], DataReader::index("parts", i), out.pieces)) break;
        }
    }
    if (out.pieces.empty()) {
        r.error("parts", "keeps no piece; the model would show nothing");
        return std::nullopt;
    }
    return out;
}

std::optional<GarageModelDescription> GarageModelReader::Load(const std::filesystem::path& path, engine::DataIssues& issues) {
    const auto text = MetaCar::ReadCarFile(path, "the garage model", issues);
    return text ? Parse(*text, path.string(), issues) : std::nullopt;
}

} // namespace Common::BaseLogic::MetaGarage
