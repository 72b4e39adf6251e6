/*
 * Turns the JSON text of a vehicle into a VehicleDescription, or into reported issues when the
 * text does not hold up. Load() fetches the file and hands its contents to Parse(), which reads
 * the sections in a fixed order: surfaces come before parts, because a part's surface names are
 * checked against the declared list. The section readers mostly report a mistake and carry on, so
 * one run can show several. The shared Reader keeps track of failure; the cross-checks between
 * surfaces, parts and steps run only after error-free reading, and a description comes back only
 * if they pass as well.
 */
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

// [SECTION] Field reading: the data files' shared reader, keeping the file's key order

using Reader = engine::OrderedDataReader;
using engine::Need;
using engine::NumberRange;

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }
std::string TypeName(const Json& j) { return Reader::describe(j); }

constexpr NumberRange kUnit = NumberRange::between(0.0, 1.0);
// Lengths and places of parts, metres: nothing on a turntable is a hundred metres long.
constexpr NumberRange kLength = NumberRange::between(0.0, 100.0);
// Positions may be negative, unlike lengths, because parts lie on either side of the origin.
constexpr NumberRange kPlace = NumberRange::between(-100.0, 100.0);
// Degrees, up to ten full turns either way; used for part rotations as well as step angles.
constexpr NumberRange kAngle = NumberRange::between(-3600.0, 3600.0);

// [SECTION] Defaults and presets

glm::vec3 DefaultColor(MaterialKind kind) {
    // Gives the color of a part that names none. The switch has no default label, so a compiler
    // can warn when a new material kind is left out here.
    switch (kind) {
    case MaterialKind::Paint: return {0.92f, 0.92f, 0.92f};
    case MaterialKind::Glass: return {0.16f, 0.24f, 0.33f};
    case MaterialKind::Rubber: return {0.16f, 0.17f, 0.19f};
    case MaterialKind::Chrome: return {0.80f, 0.84f, 0.87f};
    case MaterialKind::Light: return {1.0f, 0.96f, 0.80f};
    case MaterialKind::Plastic: return {0.25f, 0.28f, 0.31f};
    case MaterialKind::Metal: return {0.55f, 0.58f, 0.61f};
    }
    // Reached only by a value outside the kinds listed above; it gives plain white.
    return glm::vec3(1.0f);
}

// The four dirt values that one tint name sets together.
struct DirtPreset {
    std::string_view name;
    glm::vec3 light, dark;
    float streaks, speckles;
};
// Both the lookup in ReadDirt() and the name list in its error message walk this table, so a new
// tint needs only a new row.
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
    // Puts the separator before each name but the first, which gives "mud, dust, soot" and so on
    // in table order.
    for (const DirtPreset& p : kDirtPresets) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

// [SECTION] Sections

void ReadCamera(Reader& r, const Json& root, FramingDescription& out) {
    // The section is optional: without it the framing keeps the values it came with.
    const Json* cam = r.find(root, "camera");
    if (!cam) return;
    if (!cam->is_object()) {
        r.error("camera", "must be an object like {\"distance\": 8, \"height\": 1}, not " + TypeName(*cam));
        return;
    }
    r.unknown_keys(*cam, "camera", {"distance", "height"});
    r.number(*cam, "camera", "distance", out.distance, NumberRange::between(1.0, 100.0));
    r.number(*cam, "camera", "height", out.height, NumberRange::between(0.0, 20.0));
}

void ReadDirt(Reader& r, const Json& root, DirtDescription& out) {
    const Json* dirt = r.find(root, "dirt");
    if (!dirt) return;
    if (!dirt->is_object()) {
        r.error("dirt", "must be an object like {\"tint\": \"mud\"}, not " + TypeName(*dirt));
        return;
    }
    r.unknown_keys(*dirt, "dirt",
                  {"tint", "light", "dark", "seed", "streaks", "speckles", "opacity", "minimum"});
    // The preset has to be applied before the single fields below, which then override parts of
    // it. With "tint": "mud" and "streaks": 0.1, the colors and the speckles of 0.20 come from the
    // preset, while streaks ends at 0.1 instead of 0.40.
    if (r.text(*dirt, "dirt", "tint", out.tint)) {
        const DirtPreset* preset = nullptr;
        for (const DirtPreset& p : kDirtPresets) {
            if (p.name == out.tint) preset = &p;
        }
        if (!preset) {
            // An unknown tint changes none of the four preset values; the error already rules out
            // a result from Parse().
            r.error("dirt.tint", "unknown tint " + Quote(out.tint) + "; use one of " + DirtPresetNames());
        } else {
            out.light = preset->light;
            out.dark = preset->dark;
            out.streaks = preset->streaks;
            out.speckles = preset->speckles;
        }
    }
    r.color(*dirt, "dirt", "light", out.light);
    r.color(*dirt, "dirt", "dark", out.dark);
    // whole() works on an int, so the seed takes a detour through one. The upper limit of 1 << 30
    // fits an int, and with no negative values allowed the cast back to unsigned keeps the number
    // as it is. If the field is not read, the old seed stays.
    int seed = static_cast<int>(out.seed);
    if (r.whole(*dirt, "dirt", "seed", seed, 0, 1 << 30)) out.seed = static_cast<std::uint32_t>(seed);
    r.number(*dirt, "dirt", "streaks", out.streaks, kUnit);
    r.number(*dirt, "dirt", "speckles", out.speckles, kUnit);
    r.number(*dirt, "dirt", "opacity", out.min_opacity, kUnit);
    r.whole(*dirt, "dirt", "minimum", out.minimum, 1, 255);
}

void ReadSurfaces(Reader& r, const Json& root, std::vector<std::string>& out) {
    const Json* list = r.find(root, "surfaces");
    if (!list) {
        r.error("surfaces", "is missing; list the paintable surfaces, e.g. [\"body_left\", \"windows_left\"]");
        return;
    }
    // An empty list is refused too, since a vehicle needs at least one surface to wash.
    if (!list->is_array() || list->empty()) {
        r.error("surfaces", "must be a list of one or more surface names, not " + TypeName(*list));
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        const std::string field = Reader::index("surfaces", i);
        // get<std::string>() throws on any other JSON type, so is_string() must be tested first.
        if (!v.is_string() || v.get<std::string>().empty()) {
            r.error(field, "must be a surface name, not " + TypeName(v));
            continue;
        }
        const std::string name = v.get<std::string>();
        // Names identify surfaces in parts and steps, so they must be unique. The first entry
        // stays and the repeated one is reported and left out.
        if (std::find(out.begin(), out.end(), name) != out.end()) {
            r.error(field, "surface " + Quote(name) + " is declared twice; remove one");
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
    // Kept so that CheckSurfaceUse() can still point at the part's place in the file after the
    // JSON has been read.
    part.field = field;
    r.unknown_keys(v, field,
                  {"name", "shape", "position", "rotation", "scale", "size", "radius", "height", "tube", "segments",
                   "color", "material", "surface", "faces", "mirror", "split"});
    r.text(v, field, "name", part.name);

    std::string shapeName;
    // The dimension fields and the face names depend on the shape, so without a usable one the
    // rest of the part cannot be checked and reading stops here.
    if (!r.text(v, field, "shape", shapeName, Need::Required)) return;
    const std::optional<PrimitiveShape> shape = ParseShapeName(shapeName);
    if (!shape) {
        r.error(Reader::path(field, "shape"), "unknown primitive " + Quote(shapeName) + "; use one of " + KnownShapeNames());
        return;
    }
    part.shape = *shape;

    // The address of x stands for an array of three floats, which relies on glm::vec3 keeping x, y
    // and z next to each other.
    r.numbers(v, field, "position", &part.position.x, 3, kPlace);
    r.numbers(v, field, "rotation", &part.rotation.x, 3, kAngle);
    r.numbers(v, field, "scale", &part.scale.x, 3, NumberRange{0.0, 100.0, true, false});

    // Which dimension fields this shape reads; the others are ignored with a warning.
    bool size = false, radius = false, height = false, tube = false;
    // Each case reads its shape's dimensions and sets the flag of every field it reads. The two
    // must agree, or the check further down warns about a field that was used or stays silent
    // about one that was not. A cylinder reads "radius" and "height", so a "size" or "tube" on it
    // draws a warning.
    switch (part.shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Wedge:
        size = true;
        r.numbers(v, field, "size", &part.size.x, 3, kLength, Need::Required);
        break;
    case PrimitiveShape::RoundedBox:
        size = radius = true;
        // The radius is optional for this shape alone; 0.1 m stands unless the file gives another
        // value.
        part.radius = 0.1f;
        r.numbers(v, field, "size", &part.size.x, 3, kLength, Need::Required);
        r.number(v, field, "radius", part.radius, kLength);
        break;
    case PrimitiveShape::Plane: {
        size = true;
        // A plane takes two numbers, its extents along X and Z. They are read into a helper and
        // spread out afterwards, so [4, 2] becomes the size (4, 0, 2).
        glm::vec3 xz(1.0f);
        if (r.numbers(v, field, "size", &xz.x, 2, kLength, Need::Required)) part.size = glm::vec3(xz.x, 0.0f, xz.y);
        break;
    }
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone:
        radius = height = true;
        r.number(v, field, "radius", part.radius, kLength, Need::Required);
        r.number(v, field, "height", part.height, kLength, Need::Required);
        break;
    case PrimitiveShape::Sphere:
        radius = true;
        r.number(v, field, "radius", part.radius, kLength, Need::Required);
        break;
    case PrimitiveShape::Torus:
        radius = tube = true;
        r.number(v, field, "radius", part.radius, kLength, Need::Required);
        r.number(v, field, "tube", part.tube, kLength, Need::Required);
        break;
    }
    // Needs the flags the switch has set. An unneeded dimension does no harm to the part, so it is
    // a warning and not an error.
    auto unused = [&](bool reads, std::string_view key) {
        if (!reads && r.find(v, key)) {
            r.warning(Reader::path(field, key), "a " + shapeName + " has no " + std::string(key) + "; the field is ignored");
        }
    };
    unused(size, "size");
    unused(radius, "radius");
    unused(height, "height");
    unused(tube, "tube");
    // Three is the fewest sides that can close a round outline.
    r.whole(v, field, "segments", part.segments, 3, 64);

    std::string materialName = "paint";
    if (r.text(v, field, "material", materialName)) {
        if (const auto kind = ParseMaterialName(materialName)) {
            part.material = *kind;
        } else {
            r.error(Reader::path(field, "material"),
                    "unknown material " + Quote(materialName) + "; use one of " + KnownMaterialNames());
        }
    }
    // The material must be settled before this line, as it picks the starting color. A chrome part
    // without "color" gets (0.80, 0.84, 0.87); a "color" in the file replaces that. Alpha is fixed
    // at 1.
    glm::vec3 color = DefaultColor(part.material);
    r.color(v, field, "color", color);
    part.color = glm::vec4(color, 1.0f);
    // Both flags must be read before the surfaces: checkSurface looks at part.mirror, and the
    // valid face names depend on part.split.
    r.flag(v, field, "mirror", part.mirror);
    r.flag(v, field, "split", part.split);

    // Surfaces: each named one must be declared, and so must its swapped name on a mirrored part.
    auto checkSurface = [&](const std::string& name, const std::string& where) {
        // An empty name means a plain face or part without a dirt mask, so there is nothing to
        // declare.
        if (name.empty()) return;
        if (!Declared(surfaces, name)) {
            r.error(where, "names surface " + Quote(name) + ", which 'surfaces' does not declare; add it there");
            return;
        }
        if (part.mirror) {
            const std::string other = PartMesher::MirrorSurfaceName(name);
            // A name that the swap leaves unchanged is shared by both halves and needs no second
            // declaration.
            if (other != name && !Declared(surfaces, other)) {
                r.error(where, "the part is mirrored, so its surface " + Quote(name) + " also gives " + Quote(other) +
                                   ", which 'surfaces' does not declare; add it there");
            }
        }
    };
    if (r.text(v, field, "surface", part.surface)) checkSurface(part.surface, Reader::path(field, "surface"));

    if (const Json* faces = r.find(v, "faces")) {
        const std::string facesField = Reader::path(field, "faces");
        // The same shape can have other faces when it is split, so the names are asked for with
        // both values. The joined list serves the error message for an unknown face.
        const auto names = PartMesher::FaceNames(part.shape, part.split);
        std::string known;
        for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        if (!faces->is_object()) {
            r.error(facesField, "must be an object of face names and surfaces, like {\"+z\": \"body_front\"}");
        } else {
            for (auto it = faces->begin(); it != faces->end(); ++it) {
                const std::string faceField = Reader::path(facesField, it.key());
                if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
                    r.error(faceField, "a " + std::string(part.split ? "split " : "") + shapeName + " has no face " +
                                           Quote(it.key()) + "; its faces are " + known);
                    continue;
                }
                if (!it->is_string()) {
                    r.error(faceField, "must be a surface name or \"\" (plain), not " + TypeName(*it));
                    continue;
                }
                // An empty value is stored as well: it marks the face as named and plain, so the
                // part's own surface does not cover it. The check runs on the stored copy.
                part.faces.emplace_back(it.key(), it->get<std::string>());
                checkSurface(part.faces.back().second, faceField);
            }
        }
    }
}

void ReadParts(Reader& r, const Json& root, const std::vector<std::string>& surfaces, std::vector<PartDescription>& out) {
    const Json* list = r.find(root, "parts");
    // The null test comes first, so the later tests can use the pointer; the message below tells a
    // missing list from one of the wrong type or without entries.
    if (!list || !list->is_array() || list->empty()) {
        r.error("parts", list ? "must be a list of one or more parts, not " + TypeName(*list)
                              : "is missing; list the vehicle's primitive parts");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = Reader::index("parts", i);
        const Json& v = (*list)[i];
        if (!v.is_object()) {
            r.error(field, "must be an object with at least a \"shape\", not " + TypeName(v));
            continue;
        }
        PartDescription part;
        ReadPart(r, v, field, surfaces, part);
        // A part that ReadPart() gave up on is added too. It never reaches a caller, because the
        // error keeps Parse() from returning the description.
        out.push_back(std::move(part));
    }
}

bool ReadUse(Reader& r, const Json& v, const std::string& field, SurfaceUse& use) {
    if (!v.is_object()) {
        r.error(field, "must be an object like {\"surface\": \"body_left\", \"threshold\": 90}, not " + TypeName(v));
        return false;
    }
    r.unknown_keys(v, field, {"surface", "threshold"});
    // Both fields are read into variables before they are combined. Joining the calls directly
    // with && would skip the threshold after a bad surface name and hide a second mistake.
    const bool named = r.text(v, field, "surface", use.surface, Need::Required);
    const bool counted = r.number(v, field, "threshold", use.threshold, NumberRange{0.0, 100.0, true, false}, Need::Required);
    return named && counted;
}

void ReadSteps(Reader& r, const Json& root, std::vector<StepDescription>& out) {
    const Json* list = r.find(root, "steps");
    if (!list || !list->is_array() || list->empty() || list->size() > VehicleReader::kMaxSteps) {
        // The message has three beginnings: "is missing" without the field, "is" and the type for
        // something other than a list, and the count for a list of the wrong length. An empty list
        // reads "has 0 steps".
        r.error("steps", (list ? (list->is_array() ? "has " + std::to_string(list->size()) + " steps"
                                                   : "is " + TypeName(*list))
                               : std::string("is missing")) +
                             "; give a list of 1 to " + std::to_string(VehicleReader::kMaxSteps) + " wash steps");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = Reader::index("steps", i);
        const Json& v = (*list)[i];
        StepDescription step;
        step.field = field;
        if (!v.is_object()) {
            r.error(field, "must be an object with \"angle\" and \"main\", not " + TypeName(v));
            continue;
        }
        r.unknown_keys(v, field, {"angle", "main", "second", "extra"});
        r.number(v, field, "angle", step.angle, kAngle, Need::Required);
        if (const Json* main = r.find(v, "main")) {
            // The result can be ignored here, since ReadUse() has reported what went wrong and a
            // step has just one main surface to fill.
            ReadUse(r, *main, Reader::path(field, "main"), step.main);
        } else {
            r.error(Reader::path(field, "main"), "is missing; every step needs its main surface");
        }
        if (const Json* second = r.find(v, "second")) {
            const std::string secondField = Reader::path(field, "second");
            if (!second->is_array()) {
                r.error(secondField, "must be a list of {\"surface\", \"threshold\"} objects, not " + TypeName(*second));
            } else {
                for (std::size_t k = 0; k < second->size(); ++k) {
                    SurfaceUse use;
                    // Only complete entries are kept. A dropped one has caused an error, so
                    // whenever CheckSurfaceUse() runs, the positions in step.second match those in
                    // the file.
                    if (ReadUse(r, (*second)[k], Reader::index(secondField, k), use)) step.second.push_back(use);
                }
            }
        }
        if (const Json* extra = r.find(v, "extra")) {
            const std::string extraField = Reader::path(field, "extra");
            if (!extra->is_array()) {
                r.error(extraField, "must be a list of surface names, not " + TypeName(*extra));
            } else {
                for (std::size_t k = 0; k < extra->size(); ++k) {
                    const Json& e = (*extra)[k];
                    if (!e.is_string()) {
                        r.error(Reader::index(extraField, k), "must be a surface name, not " + TypeName(e));
                        continue;
                    }
                    // Extra surfaces are bare names without a threshold, because they do not count
                    // towards the step's progress. Whether they are declared is checked later in
                    // CheckSurfaceUse().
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
            r.error(field, "names surface " + Quote(name) + ", which 'surfaces' does not declare; add it there or fix the name");
            return;
        }
        // emplace() leaves an existing entry alone, so it->second still names the first user. If
        // the first and the third step both list "hood", the error is placed at the third and
        // points back to the first. Naming a surface twice within one step is caught the same way.
        const auto [it, fresh] = usedBy.emplace(name, field);
        if (!fresh) {
            r.error(field, "surface " + Quote(name) + " is already used by " + it->second +
                               "; a surface belongs to one step, give this step a surface of its own");
        }
    };
    for (const StepDescription& s : d.steps) {
        // The field paths are rebuilt from the step's stored field, so an error found here points
        // at the same place in the file as one found while reading.
        use(s.main.surface, s.field + ".main.surface");
        for (std::size_t k = 0; k < s.second.size(); ++k) use(s.second[k].surface, s.field + ".second[" + std::to_string(k) + "].surface");
        for (std::size_t k = 0; k < s.extra.size(); ++k) use(s.extra[k], s.field + ".extra[" + std::to_string(k) + "]");
    }

    // Gathers every surface that some part really shows, the swapped names of mirrored parts
    // included, to compare with the declared list below.
    std::set<std::string> made;
    for (const PartDescription& p : d.parts) {
        // The part's own surface covers the faces "faces" does not name, if any is left.
        std::vector<std::string> names;
        if (!p.surface.empty()) {
            bool left = false;
            for (std::string_view face : PartMesher::FaceNames(p.shape, p.split)) {
                // Becomes true at the first face that "faces" does not name. If a shape has faces
                // a and b and only a is named, b is left and the part's own surface counts; with
                // both named it covers nothing and must not count as made.
                left = left || std::none_of(p.faces.begin(), p.faces.end(), [&](const auto& f) { return f.first == face; });
            }
            if (left) {
                names.push_back(p.surface);
            } else {
                r.warning(p.field + ".surface", "every face of the part is named in 'faces', so " + Quote(p.surface) +
                                                    " covers none of it; remove the field or a face");
            }
        }
        for (const auto& f : p.faces) names.push_back(f.second);
        for (const std::string& n : names) {
            // Faces marked plain with an empty name make no surface.
            if (n.empty()) continue;
            made.insert(n);
            if (p.mirror) made.insert(PartMesher::MirrorSurfaceName(n));
        }
    }
    // The index i matches the position in the file, because an entry that ReadSurfaces() left out
    // raised an error and this function then does not run.
    for (std::size_t i = 0; i < d.surfaces.size(); ++i) {
        const std::string& name = d.surfaces[i];
        const std::string field = Reader::index("surfaces", i);
        if (!made.count(name)) {
            r.error(field, "surface " + Quote(name) + " has no parts; give some part \"surface\": \"" + name +
                               "\" (or a face of one) or remove it");
        }
        // Tested apart from the missing parts above, so a surface with neither parts nor a step
        // gets both errors at once.
        if (!usedBy.count(name)) {
            r.error(field, "surface " + Quote(name) + " is in no step, so it could never be washed; add it to a step's "
                           "main, second or extra surfaces");
        }
    }
}

} // namespace

std::optional<VehicleDescription> VehicleReader::Parse(std::string_view text, const std::string& file,
                                                       ContentIssues& issues) {
    Reader r(file, issues);
    std::optional<Json> parsed = r.parse_object(text, "with \"vehicle\", \"surfaces\", \"parts\" and \"steps\"");
    if (!parsed) return std::nullopt;
    // Refers into parsed, which has to stay alive until the last section is read.
    const Json& root = *parsed;
    r.unknown_keys(root, "", {"vehicle", "camera", "dirt", "surfaces", "parts", "steps"});

    VehicleDescription d;
    d.file = file;
    if (r.text(root, "", "vehicle", d.name, Need::Required)) {
        const auto type = ParseVehicleName(d.name);
        // Random is a value of the enum but no vehicle a file could describe, so it is refused
        // like an unknown name.
        if (!type || *type == LevelSystem::TypeLevelObjectEnum::Random) {
            r.error("vehicle", "unknown vehicle " + Quote(d.name) + "; use one of " + KnownVehicleNames());
        } else {
            d.type = *type;
        }
    }
    ReadCamera(r, root, d.framing);
    ReadDirt(r, root, d.dirt);
    // Must come before ReadParts(), which checks its surface names against d.surfaces.
    ReadSurfaces(r, root, d.surfaces);
    ReadParts(r, root, d.surfaces, d.parts);
    ReadSteps(r, root, d.steps);
    // The cross-checks need complete lists. After a reading error, skipped entries would cause
    // follow-up errors, such as a surface reported without parts only because its part was
    // dropped.
    if (!r.failed()) CheckSurfaceUse(r, d);
    // Asked again, since CheckSurfaceUse() can add errors of its own. Warnings alone do not hold
    // the description back.
    if (r.failed()) return std::nullopt;
    return d;
}

std::optional<VehicleDescription> VehicleReader::Load(const std::string& path, ContentIssues& issues) {
    const engine::FileReadResult file = engine::Files::read_file(path, 4u * 1024u * 1024u);
    if (!file.ok) {
        // This Reader exists only to file the issue under the path; the field is empty because the
        // problem concerns the file as a whole.
        Reader(path, issues).error("", file.not_found ? std::string("the vehicle file does not exist; check the catalogue's address")
                                                      : "cannot be read (" + file.error + ")");
        return std::nullopt;
    }
    // The path doubles as the file name in the issues and in the description's file field.
    return Parse(file.contents, path, issues);
}

} // namespace Common::BaseLogic::Game::Content
