/*
 * Turns the JSON text of a hose model into a checked SkinModelDescription. Load fetches the text
 * and passes it to Parse, which checks the root's fields and sends each entry of the list through
 * ReadPart. Problems are reported through one Reader that knows the file's name. Failure has two
 * levels: a bad part is dropped and reading goes on, while a missing skin name, an unknown one or
 * a list with no usable part rejects the whole model.
 */
#include "skins/SkinModelDescription.h"

#include "engine/services/DataReader.h"
#include "game/vehicles/ContentNames.h"
#include "skins/SkinFiles.h"
#include "skins/SkinsHoseConfig.h"

#include <nlohmann/json.hpp>


namespace Common::BaseLogic::Skins {

namespace {

using Json = nlohmann::json;
using Game::Content::MaterialKind;
using Game::Content::PartDescription;
using Game::Content::PrimitiveShape;

using Reader = engine::DataReader;
using engine::Need;
using engine::NumberRange;

// Shared by the tip and by each part's position, rotation and scale, so negative values such as a
// rotation of -90 pass.
constexpr NumberRange kPlace = NumberRange::between(-1000.0, 1000.0);
constexpr NumberRange kLength = NumberRange::between(0.001, 10.0);
// Every axis of a part is positive.
constexpr NumberRange kSize = NumberRange{0.0, 1000.0, true, false};

// Empty when the part must be left out, with inShowcase then of no use to the caller. A shape is
// required; other fields may be missing and keep PartDescription's defaults.
std::optional<PartDescription> ReadPart(Reader& r, const Json& json, const std::string& path, bool& inShowcase) {
    if (!json.is_object()) {
        r.error(path, "must be an object like {\"shape\": \"box\", \"size\": [0.1, 0.1, 0.2]}, not " +
                          Reader::describe(json));
        return std::nullopt;
    }
    r.unknown_keys(json, path,
                   {"name", "shape", "size", "radius", "height", "tube", "segments", "position", "rotation", "scale",
                    "color", "material", "showcase"});
    // Set before reading, so a part without the field is shown. The result of the read is not
    // tested: a bad flag does not cost the model a part.
    inShowcase = true;
    r.flag(json, path, "showcase", inShowcase);
    PartDescription part;
    part.field = path;
    r.text(json, path, "name", part.name);
    std::string shapeName;
    if (!r.text(json, path, "shape", shapeName, Need::Required)) return std::nullopt;
    const auto parsedShape = Game::Content::ParseShapeName(shapeName);
    if (!parsedShape) {
        r.error(Reader::path(path, "shape"), "unknown primitive '" + shapeName + "'; use one of " + Game::Content::KnownShapeNames());
        return std::nullopt;
    }
    part.shape = *parsedShape;
    std::string materialName;
    if (!r.text(json, path, "material", materialName)) return std::nullopt;
    // An empty name means no material was given, and the part keeps its default one.
    if (!materialName.empty()) {
        const auto kind = Game::Content::ParseMaterialName(materialName);
        if (!kind) {
            r.error(Reader::path(path, "material"),
                    "unknown material '" + materialName + "'; use one of " + Game::Content::KnownMaterialNames());
            return std::nullopt;
        }
        part.material = *kind;
    }
    // Starts from the default colour, which therefore stays when the file gives none; the alpha is
    // set to 1 below in either case.
    glm::vec3 rgb(part.color);
    // The chain stops at the first field that fails, so later fields of that part are not checked
    // until it is mended. The three-number reads write through a pointer to x and rely on glm
    // keeping x, y and z side by side.
    const bool ok = r.numbers(json, path, "size", &part.size.x, 3, kSize) &&
                    r.numbers(json, path, "position", &part.position.x, 3, kPlace) &&
                    r.numbers(json, path, "rotation", &part.rotation.x, 3, kPlace) &&
                    r.numbers(json, path, "scale", &part.scale.x, 3, kPlace) &&
                    r.number(json, path, "radius", part.radius, kLength) &&
                    r.number(json, path, "height", part.height, kLength) &&
                    r.number(json, path, "tube", part.tube, kLength) &&
                    r.whole(json, path, "segments", part.segments, 0, 64) && r.color(json, path, "color", rgb);
    if (!ok) return std::nullopt;
    part.color = glm::vec4(rgb, 1.0f);
    return part;
}

} // namespace

std::optional<SkinModelDescription> SkinModelReader::Parse(std::string_view text, const std::string& file) {
    engine::DataIssues issues;
    Reader r(file, issues);
    const std::optional<Json> root = r.parse_object(text, "like {\"skin\": ..., \"parts\": [...]}");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"skin", "tip", "parts", "comment"});
    SkinModelDescription out;
    out.file = file;
    std::string skin;
    if (!r.text(*root, "", "skin", skin, Need::Required)) return std::nullopt;
    const auto type = ParseSkinName(skin);
    if (!type) {
        r.error("skin", "names no skin: '" + skin + "'; use Skin1 to Skin12");
        return std::nullopt;
    }
    out.skin = *type;
    // The result is not tested, so a bad tip does not reject the model.
    r.numbers(*root, "", "tip", &out.tip.x, 3, kPlace);
    const Json* parts = r.list(*root, "", "parts", Need::Required, "[{\"shape\": \"box\", ...}]");
    if (!parts) return std::nullopt;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        bool inShowcase = true;
        if (auto part = ReadPart(r, (*parts)[i], Reader::index("parts", i), inShowcase)) {
            // Both lists grow together, so an index means the same part in each. If the second of
            // three parts is broken, the third lands at index 1 in both, while its `field` still
            // names its place in the file.
            out.parts.push_back(std::move(*part));
            out.inShowcase.push_back(inShowcase);
        }
    }
    if (out.parts.empty()) {
        r.error("parts", "the model keeps no part; see the lines above");
        return std::nullopt;
    }
    return out;
}

// A file that yields no text gives an empty result without parsing; otherwise the path becomes the
// name used in the messages.
std::optional<SkinModelDescription> SkinModelReader::Load(const std::filesystem::path& path) {
    auto text = ReadSkinFile(path, "the hose model");
    return text ? Parse(*text, path.string()) : std::nullopt;
}

} // namespace Common::BaseLogic::Skins
