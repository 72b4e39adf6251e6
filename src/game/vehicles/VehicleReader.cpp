#include "game/vehicles/VehicleReader.h"

#include "engine/services/Files.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/PartMesher.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>

namespace Common::BaseLogic::Game::Content {

using Json = nlohmann::ordered_json;

namespace {

// [SECTION] Field reading

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string TypeName(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "true/false";
    if (j.is_number()) return Number(static_cast<float>(j.get<double>()));
    if (j.is_string()) return "the text " + Quote(j.get<std::string>());
    if (j.is_array()) return "a list";
    return "an object";
}

struct Range {
    float lo = -1e30f;
    float hi = 1e30f;
    bool loOpen = false;  // lo itself is outside
    [[nodiscard]] bool Holds(float v) const { return (loOpen ? v > lo : v >= lo) && v <= hi; }
    [[nodiscard]] std::string Text() const {
        if (hi >= 1e29f) return loOpen ? "above " + Number(lo) : Number(lo) + " or more";
        return (loOpen ? "in (" : "in [") + Number(lo) + ", " + Number(hi) + "]";
    }
};
constexpr Range kAny{};
constexpr Range kUnit{0.0f, 1.0f, false};
// Lengths and places of parts, metres: nothing on a turntable is a hundred metres long.
constexpr Range kLength{0.0f, 100.0f, false};
constexpr Range kPlace{-100.0f, 100.0f, false};

class Reader {
public:
    Reader(const std::string& file, ContentIssues& issues) : _file(file), _issues(issues) {}

    void Error(const std::string& field, const std::string& problem) {
        _issues.Error(_file + ": " + field + ": " + problem);
        _failed = true;
    }
    void Warning(const std::string& field, const std::string& problem) {
        _issues.Warning(_file + ": " + field + ": " + problem);
    }
    [[nodiscard]] bool Failed() const { return _failed; }

    static std::string Path(const std::string& parent, std::string_view key) {
        return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    }
    static std::string Index(const std::string& parent, std::size_t i) { return parent + "[" + std::to_string(i) + "]"; }

    // Warns about every key of `obj` not in `known`, which most likely is a misspelt field.
    void UnknownKeys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Warning(Path(path, it.key()), "unknown field, ignored; the known fields here are " + list);
        }
    }

    const Json* Find(const Json& obj, std::string_view key) {
        const auto it = obj.find(std::string(key));
        return it == obj.end() ? nullptr : &*it;
    }

    bool ReadFloat(const Json& value, const std::string& field, float& out, Range range) {
        if (!value.is_number()) {
            Error(field, "must be a number, not " + TypeName(value));
            return false;
        }
        const double d = value.get<double>();
        const float v = static_cast<float>(d);
        if (!std::isfinite(d) || !std::isfinite(v)) {
            Error(field, "is not a finite number");
            return false;
        }
        if (!range.Holds(v)) {
            Error(field, Number(v) + " is out of range; give a number " + range.Text());
            return false;
        }
        out = v;
        return true;
    }

    // An optional number field; absent keeps `out`.
    bool Float(const Json& obj, const std::string& path, std::string_view key, float& out, Range range = kAny,
               bool required = false) {
        const Json* v = Find(obj, key);
        if (!v) {
            if (required) Error(Path(path, key), "is missing; give a number " + range.Text());
            return !required;
        }
        return ReadFloat(*v, Path(path, key), out, range);
    }

    bool Int(const Json& obj, const std::string& path, std::string_view key, int& out, int lo, int hi) {
        const Json* v = Find(obj, key);
        if (!v) return true;
        const std::string field = Path(path, key);
        if (!v->is_number_integer() && !v->is_number_unsigned()) {
            Error(field, "must be a whole number, not " + TypeName(*v));
            return false;
        }
        const std::int64_t n = v->get<std::int64_t>();
        if (n < lo || n > hi) {
            Error(field, std::to_string(n) + " is out of range; give a whole number from " + std::to_string(lo) +
                             " to " + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }

    // A list of exactly `count` numbers (count 2 or 3) into out.x.. ; absent keeps `out`.
    bool Vector(const Json& obj, const std::string& path, std::string_view key, int count, glm::vec3& out,
                Range range = kAny, bool required = false) {
        const Json* v = Find(obj, key);
        const std::string field = Path(path, key);
        if (!v) {
            if (required) Error(field, "is missing; give a list of " + std::to_string(count) + " numbers");
            return !required;
        }
        if (!v->is_array() || v->size() != static_cast<std::size_t>(count)) {
            Error(field, "must be a list of " + std::to_string(count) + " numbers, not " +
                             (v->is_array() ? "a list of " + std::to_string(v->size()) : TypeName(*v)));
            return false;
        }
        glm::vec3 r = out;
        bool ok = true;
        for (int i = 0; i < count; ++i) {
            ok = ReadFloat((*v)[static_cast<std::size_t>(i)], Index(field, static_cast<std::size_t>(i)), r[i], range) && ok;
        }
        if (ok) out = r;
        return ok;
    }

    bool String(const Json& obj, const std::string& path, std::string_view key, std::string& out, bool required = false) {
        const Json* v = Find(obj, key);
        if (!v) {
            if (required) Error(Path(path, key), "is missing");
            return !required;
        }
        if (!v->is_string()) {
            Error(Path(path, key), "must be a text, not " + TypeName(*v));
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    bool Bool(const Json& obj, const std::string& path, std::string_view key, bool& out) {
        const Json* v = Find(obj, key);
        if (!v) return true;
        if (!v->is_boolean()) {
            Error(Path(path, key), "must be true or false, not " + TypeName(*v));
            return false;
        }
        out = v->get<bool>();
        return true;
    }

    // "#RRGGBB" into linear-looking 0..1 channels (the renderer takes them as they are).
    bool Color(const Json& obj, const std::string& path, std::string_view key, glm::vec3& out) {
        std::string text;
        if (!Find(obj, key)) return true;
        if (!String(obj, path, key, text)) return false;
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        bool ok = text.size() == 7 && text[0] == '#';
        glm::vec3 c(0.0f);
        for (int i = 0; ok && i < 3; ++i) {
            const int hi = hex(text[static_cast<std::size_t>(1 + 2 * i)]);
            const int lo = hex(text[static_cast<std::size_t>(2 + 2 * i)]);
            ok = hi >= 0 && lo >= 0;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            Error(Path(path, key), Quote(text) + " is not a colour; write it as \"#RRGGBB\", e.g. \"#FFC21A\"");
            return false;
        }
        out = c;
        return true;
    }

private:
    const std::string& _file;
    ContentIssues& _issues;
    bool _failed = false;
};

// [SECTION] Defaults and presets

glm::vec3 DefaultColor(MaterialKind kind) {
    switch (kind) {
    case MaterialKind::Paint: return {0.92f, 0.92f, 0.92f};
    case MaterialKind::Glass: return {0.16f, 0.24f, 0.33f};
    case MaterialKind::Rubber: return {0.16f, 0.17f, 0.19f};
    case MaterialKind::Chrome: return {0.80f, 0.84f, 0.87f};
    case MaterialKind::Light: return {1.0f, 0.96f, 0.80f};
    case MaterialKind::Plastic: return {0.25f, 0.28f, 0.31f};
    case MaterialKind::Metal: return {0.55f, 0.58f, 0.61f};
    }
    return glm::vec3(1.0f);
}

struct DirtPreset {
    std::string_view name;
    glm::vec3 light, dark;
    float streaks, speckles;
};
constexpr DirtPreset kDirtPresets[] = {
    {"mud", {0.55f, 0.42f, 0.28f}, {0.25f, 0.17f, 0.10f}, 0.40f, 0.20f},
    {"dust", {0.74f, 0.69f, 0.60f}, {0.48f, 0.45f, 0.40f}, 0.15f, 0.45f},
    {"soot", {0.33f, 0.32f, 0.31f}, {0.10f, 0.10f, 0.10f}, 0.30f, 0.30f},
    {"moss", {0.45f, 0.52f, 0.26f}, {0.20f, 0.27f, 0.12f}, 0.25f, 0.30f},
    {"sand", {0.86f, 0.75f, 0.52f}, {0.62f, 0.50f, 0.30f}, 0.10f, 0.55f},
    {"rust", {0.70f, 0.40f, 0.20f}, {0.38f, 0.18f, 0.08f}, 0.45f, 0.20f},
};

std::string DirtPresetNames() {
    std::string out;
    for (const DirtPreset& p : kDirtPresets) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

// [SECTION] Sections

void ReadCamera(Reader& r, const Json& root, FramingDescription& out) {
    const Json* cam = r.Find(root, "camera");
    if (!cam) return;
    if (!cam->is_object()) {
        r.Error("camera", "must be an object like {\"distance\": 8, \"height\": 1}, not " + TypeName(*cam));
        return;
    }
    r.UnknownKeys(*cam, "camera", {"distance", "height"});
    r.Float(*cam, "camera", "distance", out.distance, Range{1.0f, 100.0f, false});
    r.Float(*cam, "camera", "height", out.height, Range{0.0f, 20.0f, false});
}

void ReadDirt(Reader& r, const Json& root, DirtDescription& out) {
    const Json* dirt = r.Find(root, "dirt");
    if (!dirt) return;
    if (!dirt->is_object()) {
        r.Error("dirt", "must be an object like {\"tint\": \"mud\"}, not " + TypeName(*dirt));
        return;
    }
    r.UnknownKeys(*dirt, "dirt",
                  {"tint", "light", "dark", "seed", "streaks", "speckles", "opacity", "minimum"});
    if (r.String(*dirt, "dirt", "tint", out.tint)) {
        const DirtPreset* preset = nullptr;
        for (const DirtPreset& p : kDirtPresets) {
            if (p.name == out.tint) preset = &p;
        }
        if (!preset) {
            r.Error("dirt.tint", "unknown tint " + Quote(out.tint) + "; use one of " + DirtPresetNames());
        } else {
            out.light = preset->light;
            out.dark = preset->dark;
            out.streaks = preset->streaks;
            out.speckles = preset->speckles;
        }
    }
    r.Color(*dirt, "dirt", "light", out.light);
    r.Color(*dirt, "dirt", "dark", out.dark);
    int seed = static_cast<int>(out.seed);
    if (r.Int(*dirt, "dirt", "seed", seed, 0, 1 << 30)) out.seed = static_cast<std::uint32_t>(seed);
    r.Float(*dirt, "dirt", "streaks", out.streaks, kUnit);
    r.Float(*dirt, "dirt", "speckles", out.speckles, kUnit);
    r.Float(*dirt, "dirt", "opacity", out.min_opacity, kUnit);
    r.Int(*dirt, "dirt", "minimum", out.minimum, 1, 255);
}

void ReadSurfaces(Reader& r, const Json& root, std::vector<std::string>& out) {
    const Json* list = r.Find(root, "surfaces");
    if (!list) {
        r.Error("surfaces", "is missing; list the paintable surfaces, e.g. [\"body_left\", \"windows_left\"]");
        return;
    }
    if (!list->is_array() || list->empty()) {
        r.Error("surfaces", "must be a list of one or more surface names, not " + TypeName(*list));
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        const std::string field = Reader::Index("surfaces", i);
        if (!v.is_string() || v.get<std::string>().empty()) {
            r.Error(field, "must be a surface name, not " + TypeName(v));
            continue;
        }
        const std::string name = v.get<std::string>();
        if (std::find(out.begin(), out.end(), name) != out.end()) {
            r.Error(field, "surface " + Quote(name) + " is declared twice; remove one");
            continue;
        }
        out.push_back(name);
    }
}

bool Declared(const std::vector<std::string>& surfaces, const std::string& name) {
    return std::find(surfaces.begin(), surfaces.end(), name) != surfaces.end();
}

void ReadPart(Reader& r, const Json& v, const std::string& field, const std::vector<std::string>& surfaces,
              PartDescription& part) {
    part.field = field;
    r.UnknownKeys(v, field,
                  {"name", "shape", "position", "rotation", "scale", "size", "radius", "height", "tube", "segments",
                   "color", "material", "surface", "faces", "mirror", "split"});
    r.String(v, field, "name", part.name);

    std::string shapeName;
    if (!r.String(v, field, "shape", shapeName, true)) return;
    const std::optional<PrimitiveShape> shape = ParseShapeName(shapeName);
    if (!shape) {
        r.Error(Reader::Path(field, "shape"), "unknown primitive " + Quote(shapeName) + "; use one of " + KnownShapeNames());
        return;
    }
    part.shape = *shape;

    r.Vector(v, field, "position", 3, part.position, kPlace);
    r.Vector(v, field, "rotation", 3, part.rotation, Range{-3600.0f, 3600.0f, false});
    r.Vector(v, field, "scale", 3, part.scale, Range{0.0f, 100.0f, true});

    // Which dimension fields this shape reads; the others are ignored with a warning.
    bool size = false, radius = false, height = false, tube = false;
    switch (part.shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Wedge:
        size = true;
        r.Vector(v, field, "size", 3, part.size, kLength, true);
        break;
    case PrimitiveShape::RoundedBox:
        size = radius = true;
        part.radius = 0.1f;
        r.Vector(v, field, "size", 3, part.size, kLength, true);
        r.Float(v, field, "radius", part.radius, kLength);
        break;
    case PrimitiveShape::Plane: {
        size = true;
        glm::vec3 xz(1.0f);
        if (r.Vector(v, field, "size", 2, xz, kLength, true)) part.size = glm::vec3(xz.x, 0.0f, xz.y);
        break;
    }
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone:
        radius = height = true;
        r.Float(v, field, "radius", part.radius, kLength, true);
        r.Float(v, field, "height", part.height, kLength, true);
        break;
    case PrimitiveShape::Sphere:
        radius = true;
        r.Float(v, field, "radius", part.radius, kLength, true);
        break;
    case PrimitiveShape::Torus:
        radius = tube = true;
        r.Float(v, field, "radius", part.radius, kLength, true);
        r.Float(v, field, "tube", part.tube, kLength, true);
        break;
    }
    auto unused = [&](bool reads, std::string_view key) {
        if (!reads && r.Find(v, key)) {
            r.Warning(Reader::Path(field, key), "a " + shapeName + " has no " + std::string(key) + "; the field is ignored");
        }
    };
    unused(size, "size");
    unused(radius, "radius");
    unused(height, "height");
    unused(tube, "tube");
    r.Int(v, field, "segments", part.segments, 3, 64);

    std::string materialName = "paint";
    if (r.String(v, field, "material", materialName)) {
        if (const auto kind = ParseMaterialName(materialName)) {
            part.material = *kind;
        } else {
            r.Error(Reader::Path(field, "material"),
                    "unknown material " + Quote(materialName) + "; use one of " + KnownMaterialNames());
        }
    }
    glm::vec3 color = DefaultColor(part.material);
    r.Color(v, field, "color", color);
    part.color = glm::vec4(color, 1.0f);
    r.Bool(v, field, "mirror", part.mirror);
    r.Bool(v, field, "split", part.split);

    // Surfaces: each named one must be declared, and so must its swapped name on a mirrored part.
    auto checkSurface = [&](const std::string& name, const std::string& where) {
        if (name.empty()) return;
        if (!Declared(surfaces, name)) {
            r.Error(where, "names surface " + Quote(name) + ", which 'surfaces' does not declare; add it there");
            return;
        }
        if (part.mirror) {
            const std::string other = PartMesher::MirrorSurfaceName(name);
            if (other != name && !Declared(surfaces, other)) {
                r.Error(where, "the part is mirrored, so its surface " + Quote(name) + " also gives " + Quote(other) +
                                   ", which 'surfaces' does not declare; add it there");
            }
        }
    };
    if (r.String(v, field, "surface", part.surface)) checkSurface(part.surface, Reader::Path(field, "surface"));

    if (const Json* faces = r.Find(v, "faces")) {
        const std::string facesField = Reader::Path(field, "faces");
        const auto names = PartMesher::FaceNames(part.shape, part.split);
        std::string known;
        for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        if (!faces->is_object()) {
            r.Error(facesField, "must be an object of face names and surfaces, like {\"+z\": \"body_front\"}");
        } else {
            for (auto it = faces->begin(); it != faces->end(); ++it) {
                const std::string faceField = Reader::Path(facesField, it.key());
                if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
                    r.Error(faceField, "a " + std::string(part.split ? "split " : "") + shapeName + " has no face " +
                                           Quote(it.key()) + "; its faces are " + known);
                    continue;
                }
                if (!it->is_string()) {
                    r.Error(faceField, "must be a surface name or \"\" (plain), not " + TypeName(*it));
                    continue;
                }
                part.faces.emplace_back(it.key(), it->get<std::string>());
                checkSurface(part.faces.back().second, faceField);
            }
        }
    }
}

void ReadParts(Reader& r, const Json& root, const std::vector<std::string>& surfaces, std::vector<PartDescription>& out) {
    const Json* list = r.Find(root, "parts");
    if (!list || !list->is_array() || list->empty()) {
        r.Error("parts", list ? "must be a list of one or more parts, not " + TypeName(*list)
                              : "is missing; list the vehicle's primitive parts");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = Reader::Index("parts", i);
        const Json& v = (*list)[i];
        if (!v.is_object()) {
            r.Error(field, "must be an object with at least a \"shape\", not " + TypeName(v));
            continue;
        }
        PartDescription part;
        ReadPart(r, v, field, surfaces, part);
        out.push_back(std::move(part));
    }
}

bool ReadUse(Reader& r, const Json& v, const std::string& field, SurfaceUse& use) {
    if (!v.is_object()) {
        r.Error(field, "must be an object like {\"surface\": \"body_left\", \"threshold\": 90}, not " + TypeName(v));
        return false;
    }
    r.UnknownKeys(v, field, {"surface", "threshold"});
    const bool named = r.String(v, field, "surface", use.surface, true);
    const bool counted = r.Float(v, field, "threshold", use.threshold, Range{0.0f, 100.0f, true}, true);
    return named && counted;
}

void ReadSteps(Reader& r, const Json& root, std::vector<StepDescription>& out) {
    const Json* list = r.Find(root, "steps");
    if (!list || !list->is_array() || list->empty() || list->size() > VehicleReader::kMaxSteps) {
        r.Error("steps", (list ? (list->is_array() ? "has " + std::to_string(list->size()) + " steps"
                                                   : "is " + TypeName(*list))
                               : std::string("is missing")) +
                             "; give a list of 1 to " + std::to_string(VehicleReader::kMaxSteps) + " wash steps");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = Reader::Index("steps", i);
        const Json& v = (*list)[i];
        StepDescription step;
        step.field = field;
        if (!v.is_object()) {
            r.Error(field, "must be an object with \"angle\" and \"main\", not " + TypeName(v));
            continue;
        }
        r.UnknownKeys(v, field, {"angle", "main", "second", "extra"});
        r.Float(v, field, "angle", step.angle, Range{-3600.0f, 3600.0f, false}, true);
        if (const Json* main = r.Find(v, "main")) {
            ReadUse(r, *main, Reader::Path(field, "main"), step.main);
        } else {
            r.Error(Reader::Path(field, "main"), "is missing; every step needs its main surface");
        }
        if (const Json* second = r.Find(v, "second")) {
            const std::string secondField = Reader::Path(field, "second");
            if (!second->is_array()) {
                r.Error(secondField, "must be a list of {\"surface\", \"threshold\"} objects, not " + TypeName(*second));
            } else {
                for (std::size_t k = 0; k < second->size(); ++k) {
                    SurfaceUse use;
                    if (ReadUse(r, (*second)[k], Reader::Index(secondField, k), use)) step.second.push_back(use);
                }
            }
        }
        if (const Json* extra = r.Find(v, "extra")) {
            const std::string extraField = Reader::Path(field, "extra");
            if (!extra->is_array()) {
                r.Error(extraField, "must be a list of surface names, not " + TypeName(*extra));
            } else {
                for (std::size_t k = 0; k < extra->size(); ++k) {
                    const Json& e = (*extra)[k];
                    if (!e.is_string()) {
                        r.Error(Reader::Index(extraField, k), "must be a surface name, not " + TypeName(e));
                        continue;
                    }
                    step.extra.push_back(e.get<std::string>());
                }
            }
        }
        out.push_back(std::move(step));
    }
}

// Every surface: declared, made of some part, in exactly one step.
void CheckSurfaceUse(Reader& r, const VehicleDescription& d) {
    std::map<std::string, std::string> usedBy;  // surface -> the step field that uses it
    auto use = [&](const std::string& name, const std::string& field) {
        if (name.empty()) return;
        if (!Declared(d.surfaces, name)) {
            r.Error(field, "names surface " + Quote(name) + ", which 'surfaces' does not declare; add it there or fix the name");
            return;
        }
        const auto [it, fresh] = usedBy.emplace(name, field);
        if (!fresh) {
            r.Error(field, "surface " + Quote(name) + " is already used by " + it->second +
                               "; a surface belongs to one step, give this step a surface of its own");
        }
    };
    for (const StepDescription& s : d.steps) {
        use(s.main.surface, s.field + ".main.surface");
        for (std::size_t k = 0; k < s.second.size(); ++k) use(s.second[k].surface, s.field + ".second[" + std::to_string(k) + "].surface");
        for (std::size_t k = 0; k < s.extra.size(); ++k) use(s.extra[k], s.field + ".extra[" + std::to_string(k) + "]");
    }

    std::set<std::string> made;
    for (const PartDescription& p : d.parts) {
        // The part's own surface covers the faces "faces" does not name, if any is left.
        std::vector<std::string> names;
        if (!p.surface.empty()) {
            bool left = false;
            for (std::string_view face : PartMesher::FaceNames(p.shape, p.split)) {
                left = left || std::none_of(p.faces.begin(), p.faces.end(), [&](const auto& f) { return f.first == face; });
            }
            if (left) {
                names.push_back(p.surface);
            } else {
                r.Warning(p.field + ".surface", "every face of the part is named in 'faces', so " + Quote(p.surface) +
                                                    " covers none of it; remove the field or a face");
            }
        }
        for (const auto& f : p.faces) names.push_back(f.second);
        for (const std::string& n : names) {
            if (n.empty()) continue;
            made.insert(n);
            if (p.mirror) made.insert(PartMesher::MirrorSurfaceName(n));
        }
    }
    for (std::size_t i = 0; i < d.surfaces.size(); ++i) {
        const std::string& name = d.surfaces[i];
        const std::string field = Reader::Index("surfaces", i);
        if (!made.count(name)) {
            r.Error(field, "surface " + Quote(name) + " has no parts; give some part \"surface\": \"" + name +
                               "\" (or a face of one) or remove it");
        }
        if (!usedBy.count(name)) {
            r.Error(field, "surface " + Quote(name) + " is in no step, so it could never be washed; add it to a step's "
                           "main, second or extra surfaces");
        }
    }
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < std::min(byte, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::optional<VehicleDescription> VehicleReader::Parse(std::string_view text, const std::string& file,
                                                       ContentIssues& issues) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (const std::size_t at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        issues.Error(file + ": not valid JSON at " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + " (" + what +
                     "); fix the file's syntax");
        return std::nullopt;
    }
    Reader r(file, issues);
    if (!root.is_object()) {
        issues.Error(file + ": the file must hold one JSON object with \"vehicle\", \"surfaces\", \"parts\" and \"steps\"");
        return std::nullopt;
    }
    r.UnknownKeys(root, "", {"vehicle", "camera", "dirt", "surfaces", "parts", "steps"});

    VehicleDescription d;
    d.file = file;
    if (r.String(root, "", "vehicle", d.name, true)) {
        const auto type = ParseVehicleName(d.name);
        if (!type || *type == LevelSystem::TypeLevelObjectEnum::Random) {
            r.Error("vehicle", "unknown vehicle " + Quote(d.name) + "; use one of " + KnownVehicleNames());
        } else {
            d.type = *type;
        }
    }
    ReadCamera(r, root, d.framing);
    ReadDirt(r, root, d.dirt);
    ReadSurfaces(r, root, d.surfaces);
    ReadParts(r, root, d.surfaces, d.parts);
    ReadSteps(r, root, d.steps);
    if (!r.Failed()) CheckSurfaceUse(r, d);
    if (r.Failed()) return std::nullopt;
    return d;
}

std::optional<VehicleDescription> VehicleReader::ReadFile(const std::string& path, ContentIssues& issues) {
    const engine::FileReadResult file = engine::Files::read_file(path, 4u * 1024u * 1024u);
    if (!file.ok) {
        issues.Error(path + ": " + (file.not_found ? std::string("the vehicle file does not exist; check the catalogue's address")
                                                   : "cannot be read (" + file.error + ")"));
        return std::nullopt;
    }
    return Parse(file.contents, path, issues);
}

} // namespace Common::BaseLogic::Game::Content
