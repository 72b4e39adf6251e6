/*
 * Reads a race location's JSON into a LocationDescription, checking names, ranges and references
 * and reporting problems with the path of the field. Parse takes the sections in a fixed order:
 * floors come before the platforms, which refer to them by name. A broken part is merely left out
 * of a floor, platform, backdrop or pickup, but costs a scenery kind the whole kind. Text that
 * does not parse, a bad location or platforms that fail their checks refuse the file. The methods
 * share one DataReader, and some compare its error count before and after to decide what to keep.
 */
#include "meta/race/LocationReader.h"

#include "engine/services/Files.h"
#include "game/vehicles/ContentNames.h"

#include <array>
#include <span>

namespace Common::BaseLogic::MetaRace::LevelSystem {

using Game::Content::PartDescription;
using Game::Content::PrimitiveShape;
using Json = nlohmann::json;
using engine::Need;
using engine::NumberRange;

namespace {

// [SECTION] ranges
// Track models are big (a backdrop plane may be a kilometre long) but never huge.
constexpr NumberRange kSize = NumberRange::between(0.0, 2000.0);
constexpr NumberRange kPlace = NumberRange::between(-2000.0, 2000.0);
constexpr NumberRange kAngle = NumberRange::between(-3600.0, 3600.0);
constexpr NumberRange kScale = NumberRange::between(-100.0, 100.0);

// The location names a file may use; a new TypeLocationEnum value needs an entry here, and a
// larger array size, before a location file can name it.
constexpr std::array<engine::NamedValue<TypeLocationEnum>, 3> kLocations{{
    {"Loc1", TypeLocationEnum::Loc1},
    {"Loc2", TypeLocationEnum::Loc2},
    {"Loc3", TypeLocationEnum::Loc3},
}};

// One Reader serves one Parse call. The section methods fill the description passed to them in
// place, and r is public because Parse reads the top-level fields and reports through the same
// DataReader.
class Reader {
public:
    Reader(const std::string& file, engine::DataIssues& issues) : r(file, issues) {}

    engine::DataReader r;

    // Hands the vector's components over as a plain float array starting at out[0], which relies
    // on glm storing x, y and z next to each other.
    bool Vec3(const Json& object, const std::string& at, std::string_view key, glm::vec3& out,
              NumberRange range = NumberRange::any(), Need need = Need::Optional) {
        return r.numbers(object, at, key, &out[0], 3, range, need);
    }
    bool Vec2(const Json& object, const std::string& at, std::string_view key, glm::vec2& out,
              NumberRange range = NumberRange::any(), Need need = Need::Optional) {
        return r.numbers(object, at, key, &out[0], 2, range, need);
    }
    // A [lower, upper] range; bounds given the wrong way round are swapped (with a warning).
    bool Bounds(const Json& object, const std::string& at, std::string_view key, glm::vec2& out, NumberRange range) {
        if (!Vec2(object, at, key, out, range)) return false;
        // Later code may take x as the smaller bound, as SceneryKind does for the shortest gap. A
        // given [20, 15] becomes (15, 20).
        if (out.x > out.y) {
            r.warning(r.path(at, key), "the lower bound is above the upper one; the two are swapped");
            std::swap(out.x, out.y);
        }
        return true;
    }

    // Calls each(entry, field) for every entry of the list `key` that is an object; the others
    // are reported with `example`, what an entry looks like.
    template <class Each>
    void Entries(const Json& object, const std::string& at, std::string_view key, Need need, std::string_view example,
                 Each each) {
        const Json* list = r.list(object, at, key, need, "[" + std::string(example) + ", ...]");
        if (!list) return;
        const std::string field = r.path(at, key);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string entry = r.index(field, i);
            if (!(*list)[i].is_object()) {
                r.error(entry, "must be an object like " + std::string(example));
                continue;
            }
            // The callback only ever gets objects, which is why Floor, Group and SceneryKind look
            // up keys without a type check of their own. Part has one, because PartList passes its
            // entries on unchecked.
            each((*list)[i], entry);
        }
    }

    // [SECTION] parts

    // Reads one part (repeated by its grid) into `out`; false when it is left out.
    bool Part(const Json& v, const std::string& at, Parts& out) {
        // Fields are read on after a fault so that one pass can report several; the count is
        // compared once, after the grid, before any copy is made.
        const std::size_t before = r.error_count();
        if (!v.is_object()) {
            r.error(at, "must be an object like {\"shape\": \"box\", \"size\": [1, 1, 1]}");
            return false;
        }
        r.unknown_keys(v, at, {"name", "shape", "size", "radius", "height", "tube", "segments", "position", "rotation",
                               "scale", "color", "material", "mirror", "grid"});
        PartDescription part;
        part.field = at;
        r.text(v, at, "name", part.name);
        std::string shapeName;
        // The shape decides which dimensions are required, so without a known one the reading
        // stops here or just below.
        if (!r.text(v, at, "shape", shapeName, Need::Required)) return false;
        const auto shape = Game::Content::ParseShapeName(shapeName);
        if (!shape) {
            r.error(r.path(at, "shape"), "unknown primitive '" + shapeName + "'; use one of " +
                                             Game::Content::KnownShapeNames());
            return false;
        }
        part.shape = *shape;
        // A shape reads only the dimensions it uses. A listed key that does not belong to it, such
        // as tube on a box, is neither read nor reported.
        switch (part.shape) {
        case PrimitiveShape::Box:
        case PrimitiveShape::Wedge:
            Vec3(v, at, "size", part.size, kSize, Need::Required);
            break;
        case PrimitiveShape::RoundedBox:
            // Starting value for the optional radius below, in place of the one PartDescription
            // brings.
            part.radius = 0.1f;
            Vec3(v, at, "size", part.size, kSize, Need::Required);
            r.number(v, at, "radius", part.radius, kSize);
            break;
        case PrimitiveShape::Plane: {
            glm::vec2 xz(1.0f);
            // A plane's size is given as [x, z]: [10, 4] becomes (10, 0, 4), flat in y.
            if (Vec2(v, at, "size", xz, kSize, Need::Required)) part.size = {xz.x, 0.0f, xz.y};
            break;
        }
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone:
            r.number(v, at, "radius", part.radius, kSize, Need::Required);
            r.number(v, at, "height", part.height, kSize, Need::Required);
            break;
        case PrimitiveShape::Sphere:
            r.number(v, at, "radius", part.radius, kSize, Need::Required);
            break;
        case PrimitiveShape::Torus:
            r.number(v, at, "radius", part.radius, kSize, Need::Required);
            r.number(v, at, "tube", part.tube, kSize, Need::Required);
            break;
        }
        r.whole(v, at, "segments", part.segments, 3, 64);
        Vec3(v, at, "position", part.position, kPlace);
        Vec3(v, at, "rotation", part.rotation, kAngle);
        Vec3(v, at, "scale", part.scale, kScale);
        r.color(v, at, "color", part.color);
        std::string materialName;
        if (r.text(v, at, "material", materialName)) {
            // An empty name leaves the part's default material in place without an error.
            if (!materialName.empty()) {
                if (const auto kind = Game::Content::ParseMaterialName(materialName)) {
                    part.material = *kind;
                } else {
                    r.error(r.path(at, "material"), "unknown material '" + materialName + "'; use one of " +
                                                        Game::Content::KnownMaterialNames());
                }
            }
        }
        r.flag(v, at, "mirror", part.mirror);
        // With counts of 1 and no step, a part without a grid goes through the same loops as one
        // copy at its own position.
        int count[3] = {1, 1, 1};
        glm::vec3 step(0.0f);
        if (const Json* grid = r.object(v, at, "grid", Need::Optional, "{\"count\": [4, 1, 1], \"step\": [3, 0, 0]}")) {
            const std::string g = r.path(at, "grid");
            r.unknown_keys(*grid, g, {"count", "step"});
            if (const Json* c = r.list(*grid, g, "count", Need::Required)) {
                if (c->size() != 3) {
                    r.error(r.path(g, "count"), "must be a list of 3 whole numbers");
                } else {
                    for (std::size_t i = 0; i < 3; ++i) r.read_whole((*c)[i], r.index(r.path(g, "count"), i), count[i], 1, 200);
                }
            }
            Vec3(*grid, g, "step", step, kPlace, Need::Required);
        }
        // The count covers optional fields too, so a bad colour or rotation also drops the part
        // with all its copies.
        if (r.error_count() != before) return false;
        // Worked out before anything is appended, so a grid that is too large adds nothing instead
        // of a part of itself; three counts of 200 would ask for 8,000,000 copies. The parts
        // already in the list count towards the limit, and a smaller part later in the same list
        // may still fit.
        const long long copies = static_cast<long long>(count[0]) * count[1] * count[2];
        if (static_cast<long long>(out.size()) + copies > LocationReader::kMaxParts) {
            r.error(at, "makes the model more than " + std::to_string(LocationReader::kMaxParts) +
                            " parts long; use fewer parts or a smaller grid");
            return false;
        }
        for (int i = 0; i < count[0]; ++i) {
            for (int j = 0; j < count[1]; ++j) {
                for (int k = 0; k < count[2]; ++k) {
                    PartDescription copy = part;
                    // The step is applied axis by axis. A part at x = 1 with count [4, 1, 1] and
                    // step [3, 0, 0] gets copies at x = 1, 4, 7 and 10. Index 0 adds nothing, so
                    // the first copy stays at the part's own position.
                    copy.position += step * glm::vec3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k));
                    out.push_back(std::move(copy));
                }
            }
        }
        return true;
    }

    // A list of parts (absent: none); broken parts are left out.
    void PartList(const Json& object, const std::string& at, std::string_view key, Parts& out) {
        const Json* list = r.list(object, at, key, Need::Optional, "[{\"shape\": \"box\", \"size\": [1, 1, 1]}]");
        if (!list) return;
        const std::string field = r.path(at, key);
        // Part's result can be ignored, since a rejected part has reported itself and added
        // nothing. Its error still raises the shared count, which matters to callers that compare
        // it.
        for (std::size_t i = 0; i < list->size(); ++i) Part((*list)[i], r.index(field, i), out);
    }

    // [SECTION] look

    void Look(const Json& object, LocationDescription& d) {
        const Json* look = r.object(object, "", "look", Need::Optional, "{\"sky\": {...}, \"fog\": {...}, \"light\": {...}}");
        if (!look) return;
        r.unknown_keys(*look, "look", {"sky", "fog", "light", "ambient", "groundAmbient"});
        // Starts from LocationLook's defaults. Apply copies all five values, so a look that gives
        // only a fog also puts the default sky, light and ambient colours into the scene.
        LocationLook l;
        if (const Json* sky = r.object(*look, "look", "sky")) {
            r.unknown_keys(*sky, "look.sky", {"top", "horizon", "bottom", "horizonHeight", "softness"});
            r.color(*sky, "look.sky", "top", l.sky.top);
            r.color(*sky, "look.sky", "horizon", l.sky.horizon);
            r.color(*sky, "look.sky", "bottom", l.sky.bottom);
            r.number(*sky, "look.sky", "horizonHeight", l.sky.horizon_height, NumberRange::between(-1.0, 1.0));
            r.number(*sky, "look.sky", "softness", l.sky.softness, NumberRange::between(0.0, 1.0));
        }
        if (const Json* fog = r.object(*look, "look", "fog")) {
            r.unknown_keys(*fog, "look.fog", {"color", "start", "end"});
            // Fog has no on/off key of its own: giving the object switches it on.
            l.fog.enabled = true;
            r.color(*fog, "look.fog", "color", l.fog.color, Need::Required);
            r.number(*fog, "look.fog", "start", l.fog.start, kSize);
            r.number(*fog, "look.fog", "end", l.fog.end, kSize);
            // Equal distances are mended too, so that the fog's range is never empty: a start and
            // end of 50 become 50 and 51.
            if (l.fog.end <= l.fog.start) {
                r.warning("look.fog", "ends before it starts; it ends 1 m after its start instead");
                l.fog.end = l.fog.start + 1.0f;
            }
        }
        if (const Json* light = r.object(*look, "look", "light")) {
            r.unknown_keys(*light, "look.light", {"direction", "color", "intensity"});
            Vec3(*light, "look.light", "direction", l.light.direction, NumberRange::between(-1.0, 1.0));
            // Has to come before normalize, which would turn a zero vector into NaN components. A
            // short but usable direction is only stretched: [0, -0.5, 0] becomes [0, -1, 0].
            if (glm::length(l.light.direction) < 1e-3f) {
                r.error("look.light.direction", "must point somewhere; give a direction like [-0.4, -0.8, 0.4]");
            } else {
                l.light.direction = glm::normalize(l.light.direction);
            }
            r.color(*light, "look.light", "color", l.light.color);
            r.number(*light, "look.light", "intensity", l.light.intensity, NumberRange::between(0.0, 4.0));
        }
        r.color(*look, "look", "ambient", l.ambient);
        r.color(*look, "look", "groundAmbient", l.groundAmbient);
        d.look = l;
    }

    // [SECTION] floors and platforms

    void Floors(const Json& object, LocationDescription& d) {
        Entries(object, "", "floors", Need::Required, R"({"name": "road", "length": 10, "floor": [...]})",
                [&](const Json& v, const std::string& at) { Floor(v, at, d); });
    }

    // Adds one floor to d.floors. The part lists are read even when the name or length is bad, so
    // that their faults are reported in the same pass.
    void Floor(const Json& v, const std::string& at, LocationDescription& d) {
        r.unknown_keys(v, at, {"name", "length", "floor", "edge", "parts", "ground"});
        FloorDescription f;
        // Without its name or length the floor cannot be laid; a broken part only loses itself.
        const bool named = r.text(v, at, "name", f.name, Need::Required, true);
        const bool measured = r.number(v, at, "length", f.length, NumberRange{0.0, 100.0, true, false}, Need::Required);
        PartList(v, at, "floor", f.floor);
        PartList(v, at, "edge", f.edge);
        PartList(v, at, "parts", f.parts);
        r.flag(v, at, "ground", f.ground);
        if (!named || !measured) return;
        // LocationDescription::Floor returns the first match, so a second floor of the same name
        // could never be reached by it. The first one keeps the name.
        if (d.Floor(f.name)) {
            r.error(r.path(at, "name"), "floor '" + f.name + "' is named twice; give each floor its own name");
            return;
        }
        d.floors.push_back(std::move(f));
    }

    // The floor names of a platform; each must name a floor of the file.
    bool FloorNames(const Json& object, const std::string& at, const LocationDescription& d, std::vector<std::string>& out) {
        const Json* list = r.list(object, at, "floors", Need::Required, "[\"plain\", \"line\"]");
        if (!list) return false;
        // A bad name clears ok without ending the loop, so every entry of the list is checked and
        // the usable names are still collected.
        bool ok = !list->empty();
        if (!ok) r.error(r.path(at, "floors"), "is empty; give at least one floor");
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::string name;
            const std::string field = r.index(r.path(at, "floors"), i);
            if (!r.read_text((*list)[i], field, name, true)) {
                ok = false;
                continue;
            }
            if (!d.Floor(name)) {
                r.error(field, "names no floor of this file: '" + name + "'");
                ok = false;
                continue;
            }
            // Only names found in d.floors get this far, so looking them up again in the same
            // description gives no null.
            out.push_back(name);
        }
        return ok;
    }

    // Goes through road, start and finish before answering, so one pass can report faults in all
    // three. A missing section or a name that matches no floor clears ok, and Parse then refuses
    // the location; broken dressing parts do not.
    bool Platforms(const Json& object, LocationDescription& d) {
        bool ok = true;
        if (const Json* road = r.object(object, "", "road", Need::Required, "{\"floor\": \"road\"}")) {
            r.unknown_keys(*road, "road", {"floor"});
            if (r.text(*road, "road", "floor", d.roadFloor, Need::Required, true) && !d.Floor(d.roadFloor)) {
                r.error("road.floor", "names no floor of this file: '" + d.roadFloor + "'");
                ok = false;
            }
        } else {
            ok = false;
        }
        if (const Json* start = r.object(object, "", "start", Need::Required, "{\"floors\": [\"plain\"]}")) {
            r.unknown_keys(*start, "start", {"floors", "parts"});
            // FloorNames stands on the left of && so that it runs even when ok is already false.
            // The other way round, its messages and the names it collects would be lost. The
            // finish below does the same.
            ok = FloorNames(*start, "start", d, d.start.floors) && ok;
            PartList(*start, "start", "parts", d.start.parts);
        } else {
            ok = false;
        }
        if (const Json* finish = r.object(object, "", "finish", Need::Required, "{\"floors\": [\"line\"], \"line\": 0}")) {
            r.unknown_keys(*finish, "finish", {"floors", "parts", "line", "sceneryEnd"});
            ok = FloorNames(*finish, "finish", d, d.finish.floors) && ok;
            PartList(*finish, "finish", "parts", d.finish.parts);
            r.number(*finish, "finish", "sceneryEnd", d.finish.sceneryEnd, kSize);
            // The line is an index from 0, so a finish of 3 floors takes 0 to 2. It is compared
            // with the names FloorNames accepted; an empty list is skipped, as FloorNames has
            // already returned false for it.
            if (r.whole(*finish, "finish", "line", d.finish.line, 0, 1000) && !d.finish.floors.empty() &&
                d.finish.line >= static_cast<int>(d.finish.floors.size())) {
                r.error("finish.line", "is floor " + std::to_string(d.finish.line) + " of a finish of " +
                                           std::to_string(d.finish.floors.size()) + " floors; give a number below " +
                                           std::to_string(d.finish.floors.size()));
                ok = false;
            }
        } else {
            ok = false;
        }
        return ok;
    }

    // Fills d.money in place over the defaults of MoneyDescription. It returns nothing to Parse,
    // so a missing section or a bad field is reported but does not refuse the location, which then
    // keeps defaults such as a cost of 10.
    void Money(const Json& object, LocationDescription& d) {
        const Json* money = r.object(object, "", "money", Need::Required, "{\"cost\": 10, \"parts\": [...]}");
        if (!money) return;
        r.unknown_keys(*money, "money", {"cost", "trigger", "edgeMargin", "sparkle", "parts", "base"});
        r.whole(*money, "money", "cost", d.money.cost, 0, 1000000);
        Vec3(*money, "money", "trigger", d.money.trigger, NumberRange::above(0.0));
        r.number(*money, "money", "edgeMargin", d.money.edgeMargin, NumberRange::between(0.0, 10.0));
        r.color(*money, "money", "sparkle", d.money.sparkle);
        PartList(*money, "money", "parts", d.money.parts);
        PartList(*money, "money", "base", d.money.base);
    }

    // [SECTION] scenery

    void Group(const Json& v, const std::string& at, std::vector<SceneryGroup>& out) {
        // Taken before the part lists are read, so a broken part in parts or top drops the group.
        // SceneryKind sees the same error in its own count and drops the whole kind.
        const std::size_t before = r.error_count();
        r.unknown_keys(v, at, {"position", "rotation", "turn", "parts", "links", "step", "bend", "top", "swayAxis", "sway"});
        SceneryGroup g;
        Vec3(v, at, "position", g.position, kPlace);
        Vec3(v, at, "rotation", g.rotation, kAngle);
        r.flag(v, at, "turn", g.turn);
        PartList(v, at, "parts", g.parts);
        r.whole(v, at, "links", g.links, 0, 40);
        Vec3(v, at, "step", g.step, kPlace);
        Vec3(v, at, "bend", g.bend, kAngle);
        PartList(v, at, "top", g.top);
        Vec3(v, at, "swayAxis", g.swayAxis, NumberRange::between(-1.0, 1.0));
        r.number(v, at, "sway", g.sway, NumberRange::between(0.0, 100.0));
        if (r.error_count() == before) out.push_back(std::move(g));
    }

    void Scenery(const Json& object, LocationDescription& d) {
        Entries(object, "", "scenery", Need::Required, R"({"name": "tower", "size": 12, "parts": [...]})",
                [&](const Json& v, const std::string& at) { SceneryKind(v, at, d); });
        // This only reports. Parse still returns the location, so code that uses it must be ready
        // for an empty scenery list.
        if (d.scenery.empty()) r.error("scenery", "holds no usable scenery; the road would stand in empty land");
    }

    // Keeps a kind only when its whole entry, parts and groups included, raised no error; the
    // other kinds are not affected. The weight is just stored: a kind of weight 3 still adds one
    // entry to d.scenery.
    void SceneryKind(const Json& v, const std::string& at, LocationDescription& d) {
        const std::size_t before = r.error_count();
        r.unknown_keys(v, at, {"name", "size", "offsetZ", "offsetX", "randomRotate", "parts", "groups", "footprint",
                               "color", "weight"});
        SceneryDescription s;
        r.text(v, at, "name", s.name);
        r.number(v, at, "size", s.size, NumberRange::between(0.0, 500.0), Need::Required);
        Bounds(v, at, "offsetZ", s.offsetZ, NumberRange::between(-500.0, 500.0));
        Bounds(v, at, "offsetX", s.offsetX, NumberRange::between(-500.0, 500.0));
        r.flag(v, at, "randomRotate", s.randomRotate);
        r.color(v, at, "color", s.color);
        r.whole(v, at, "weight", s.weight, 1, 20);
        glm::vec2 footprint(0.0f);
        if (Vec2(v, at, "footprint", footprint, NumberRange::above(0.0))) {
            // The optional must stay empty when the key is absent, because that selects the parts'
            // own bounds. Asking for the key keeps the 0 by 0 starting value from being stored as
            // a footprint.
            if (r.find(v, "footprint")) s.footprint = footprint;
        }
        PartList(v, at, "parts", s.parts);
        Entries(v, at, "groups", Need::Optional, R"({"position": [0, 0, 0], "parts": [...]})",
                [&](const Json& g, const std::string& field) { Group(g, field, s.groups); });
        // Leaving before the next check also spares a kind whose parts were all rejected the
        // message that it has nothing to show.
        if (r.error_count() != before) return;
        if (s.parts.empty() && s.groups.empty()) {
            r.error(at, "has nothing to show; give it parts or groups");
            return;
        }
        // Gaps may be negative and Bounds has put the smaller one in x. A size of 10 with a
        // shortest gap of -9.5 leaves 0.5 m, which brings the warning, but the kind is kept.
        if (s.size + s.offsetZ.x < 1.0f) {
            r.warning(at, "takes up less than 1 m of the route with its shortest gap; its row moves on by 1 m");
        }
        d.scenery.push_back(std::move(s));
    }
};

} // namespace

std::optional<LocationDescription> LocationReader::Parse(std::string_view text, const std::string& file,
                                                          engine::DataIssues& issues) {
    Reader reader(file, issues);
    engine::DataReader& r = reader.r;
    const auto root = r.parse_object(text, "{\"location\": \"Loc1\", \"floors\": [...], ...}");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"location", "name", "nameKey", "look", "backdrop", "floors", "road", "start", "finish",
                               "money", "scenery"});
    LocationDescription d;
    d.file = file;
    // Checked before the other sections, so a file without a valid location is refused here and
    // the faults in its sections are not reported.
    if (!r.choice(*root, "", "location", d.type, std::span<const engine::NamedValue<TypeLocationEnum>>(kLocations),
                  Need::Required)) {
        return std::nullopt;
    }
    r.text(*root, "", "name", d.name);
    // An absent name and an empty one are treated alike: both take the name of the location type.
    if (d.name.empty()) d.name = std::string(TypeLocationName(d.type));
    r.text(*root, "", "nameKey", d.nameKey);
    reader.Look(*root, d);
    reader.PartList(*root, "", "backdrop", d.backdrop);
    // Has to run before Platforms, which looks its floor names up in d.floors; with the list still
    // empty every name would be refused.
    reader.Floors(*root, d);
    const bool laid = reader.Platforms(*root, d);
    reader.Money(*root, d);
    reader.Scenery(*root, d);
    // Acted on only now, so that faults in the money and scenery sections are reported in the same
    // run as those of the platforms.
    if (!laid) {
        r.error("", "the platforms cannot be laid; the location is left out");
        return std::nullopt;
    }
    return d;
}

// The path serves three ends: it is opened, it names the file in messages, and through Parse it
// becomes the description's file field. A file that cannot be read gives an error and an empty
// result.
std::optional<LocationDescription> LocationReader::ReadFile(const std::filesystem::path& path, engine::DataIssues& issues) {
    const auto read = engine::Files::read_file(path.string());
    if (!read.ok) {
        issues.error(path.string() + ": cannot read the race location (" + read.error + ")");
        return std::nullopt;
    }
    return Parse(read.contents, path.string(), issues);
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
