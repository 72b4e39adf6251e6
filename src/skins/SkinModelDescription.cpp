#include "skins/SkinModelDescription.h"

#include "engine/services/Log.h"
#include "game/vehicles/ContentNames.h"
#include "skins/SkinFiles.h"
#include "skins/SkinsHoseConfig.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>

namespace Common::BaseLogic::Skins {

namespace {

using Json = nlohmann::json;
using Game::Content::MaterialKind;
using Game::Content::PartDescription;
using Game::Content::PrimitiveShape;

// Field readers of one model file; each problem is logged once with the file and the field.
class ModelFields {
public:
    explicit ModelFields(const std::string& file) : _file(file) {}

    void Problem(const std::string& field, const std::string& what) {
        engine::Log::warning(_file + ": " + field + " " + what);
        _problems = true;
    }
    [[nodiscard]] bool HadProblems() const { return _problems; }

    bool Vec3(const Json& object, const std::string& path, const char* key, glm::vec3& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_array() || it->size() != 3) {
            Problem(path + "." + key, "must be a list of three numbers, e.g. [0, 0.1, -0.2]");
            return false;
        }
        glm::vec3 v(0.0f);
        for (int i = 0; i < 3; ++i) {
            const Json& n = (*it)[static_cast<std::size_t>(i)];
            if (!n.is_number() || !std::isfinite(n.get<double>()) || std::abs(n.get<double>()) > 1000.0) {
                Problem(path + "." + key, "must hold finite numbers within 1000");
                return false;
            }
            v[i] = n.get<float>();
        }
        out = v;
        return true;
    }

    bool Length(const Json& object, const std::string& path, const char* key, float& out, float low, float high) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low || it->get<double>() > high) {
            Problem(path + "." + key, "must be a number from " + std::to_string(low) + " to " + std::to_string(high));
            return false;
        }
        out = it->get<float>();
        return true;
    }

    bool Color(const Json& object, const std::string& path, glm::vec4& out) {
        auto it = object.find("color");
        if (it == object.end()) return true;
        const std::string text = it->is_string() ? it->get<std::string>() : std::string();
        unsigned rgb = 0;
        bool ok = text.size() == 7 && text[0] == '#';
        for (std::size_t i = 1; ok && i < text.size(); ++i) {
            const char c = text[i];
            const int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            ok = digit >= 0;
            rgb = rgb * 16u + static_cast<unsigned>(digit);
        }
        if (!ok) {
            Problem(path + ".color", "must be a colour written \"#RRGGBB\"");
            return false;
        }
        out = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
        return true;
    }

    void UnknownKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (std::string_view k : known) found = found || k == it.key();
            if (!found) Problem(path + "." + it.key(), "is not a field of a hose model and is ignored");
        }
    }

private:
    const std::string& _file;
    bool _problems = false;
};

std::optional<PartDescription> ReadPart(ModelFields& fields, const Json& json, const std::string& path, bool& inShowcase) {
    if (!json.is_object()) {
        fields.Problem(path, "must be an object like {\"shape\": \"box\", \"size\": [0.1, 0.1, 0.2]}");
        return std::nullopt;
    }
    fields.UnknownKeys(json, path,
                       {"name", "shape", "size", "radius", "height", "tube", "segments", "position", "rotation", "scale",
                        "color", "material", "showcase"});
    inShowcase = true;
    if (auto showcase = json.find("showcase"); showcase != json.end()) {
        if (showcase->is_boolean()) inShowcase = showcase->get<bool>();
        else fields.Problem(path + ".showcase", "must be true or false");
    }
    PartDescription part;
    part.field = path;
    if (auto name = json.find("name"); name != json.end() && name->is_string()) part.name = name->get<std::string>();
    auto shape = json.find("shape");
    auto parsedShape = shape != json.end() && shape->is_string() ? Game::Content::ParseShapeName(shape->get<std::string>())
                                                                 : std::nullopt;
    if (!parsedShape) {
        fields.Problem(path + ".shape", "must be one of " + Game::Content::KnownShapeNames());
        return std::nullopt;
    }
    part.shape = *parsedShape;
    if (auto material = json.find("material"); material != json.end()) {
        auto kind = material->is_string() ? Game::Content::ParseMaterialName(material->get<std::string>()) : std::nullopt;
        if (!kind) {
            fields.Problem(path + ".material", "must be one of " + Game::Content::KnownMaterialNames());
            return std::nullopt;
        }
        part.material = *kind;
    }
    float segments = 0.0f;
    bool ok = fields.Vec3(json, path, "size", part.size) && fields.Vec3(json, path, "position", part.position) &&
              fields.Vec3(json, path, "rotation", part.rotation) && fields.Vec3(json, path, "scale", part.scale) &&
              fields.Length(json, path, "radius", part.radius, 0.001f, 10.0f) &&
              fields.Length(json, path, "height", part.height, 0.001f, 10.0f) &&
              fields.Length(json, path, "tube", part.tube, 0.001f, 10.0f) &&
              fields.Length(json, path, "segments", segments, 0.0f, 64.0f) && fields.Color(json, path, part.color);
    if (!ok) return std::nullopt;
    part.segments = static_cast<int>(segments);
    if (part.size.x <= 0.0f || part.size.y <= 0.0f || part.size.z <= 0.0f) {
        fields.Problem(path + ".size", "must be positive on every axis");
        return std::nullopt;
    }
    return part;
}

} // namespace

std::optional<SkinModelDescription> SkinModelReader::Parse(std::string_view text, const std::string& file) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::error(file + ": is not a JSON object; a hose model is {\"skin\": ..., \"parts\": [...]}");
        return std::nullopt;
    }
    ModelFields fields(file);
    fields.UnknownKeys(root, "model", {"skin", "tip", "parts", "comment"});
    SkinModelDescription out;
    out.file = file;
    auto skin = root.find("skin");
    auto type = skin != root.end() && skin->is_string() ? ParseSkinName(skin->get<std::string>()) : std::nullopt;
    if (!type) {
        engine::Log::error(file + ": skin must name the skin, Skin1 to Skin12");
        return std::nullopt;
    }
    out.skin = *type;
    fields.Vec3(root, "model", "tip", out.tip);
    auto parts = root.find("parts");
    if (parts == root.end() || !parts->is_array()) {
        engine::Log::error(file + ": parts must be a list of the model's parts");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < parts->size(); ++i) {
        bool inShowcase = true;
        if (auto part = ReadPart(fields, (*parts)[i], "parts[" + std::to_string(i) + "]", inShowcase)) {
            out.parts.push_back(std::move(*part));
            out.inShowcase.push_back(inShowcase);
        }
    }
    if (out.parts.empty()) {
        engine::Log::error(file + ": the model keeps no part; see the lines above");
        return std::nullopt;
    }
    return out;
}

std::optional<SkinModelDescription> SkinModelReader::ReadFile(const std::filesystem::path& path) {
    auto text = ReadSkinFile(path, "the hose model");
    return text ? Parse(*text, path.string()) : std::nullopt;
}

} // namespace Common::BaseLogic::Skins
