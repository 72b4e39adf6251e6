/*
 * Reads sceneries from a JSON file into shared configs and makes them available by address.
 * LoadSceneries reads and parses the text, ParseSceneries walks the list, and ReadScenery and
 * ReadProp fill one entry each. Failure travels as a LeftOut exception after the reader has
 * reported the reason: a bad prop costs only that prop, anything else wrong in a scenery costs
 * that scenery, and the rest still loads. RegisterSceneries then hands the configs to the
 * Addressables, and EnvironmentOf turns a loaded one into render settings.
 */
#include "game/visual/VisualConfig.h"

#include "engine/services/DataReader.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/assets/Addressables.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <span>

namespace Common::BaseLogic::Game::VisualSystem {

namespace {

using nlohmann::json;

// [SECTION] names

struct PropName {
    PropKind kind;
    std::string_view name;
};
// The one table for prop names, used for reading files and for both lookups below. A new kind
// needs a row here and a higher count; with the count raised but no row, the spare entry would
// have an empty name.
constexpr std::array<PropName, 13> kPropNames{{
    {PropKind::Wall, "wall"},     {PropKind::Hedge, "hedge"},   {PropKind::Fence, "fence"},
    {PropKind::Pillar, "pillar"}, {PropKind::Lamp, "lamp"},     {PropKind::Cone, "cone"},
    {PropKind::Bucket, "bucket"}, {PropKind::Palm, "palm"},     {PropKind::Pine, "pine"},
    {PropKind::SnowPile, "snowPile"}, {PropKind::Tyres, "tyres"}, {PropKind::Sign, "sign"},
    {PropKind::Bush, "bush"},
}};


// [SECTION] reading with field paths: the data files' shared reader

using Reader = engine::DataReader;
using engine::ColorForm;
using engine::Need;
using engine::NumberRange;

// Thrown once the reader has reported why an entry (a scenery, a prop) cannot be used; the entry
// is then left out and the rest of the file still loads.
struct LeftOut {};

// Adds no message of its own, so it may only wrap reader calls that report their own failures.
void Check(bool ok) {
    if (!ok) throw LeftOut{};
}

// Hands back a reference into the parsed document, not a copy, so the document must outlive its
// use.
const json& Required(Reader& r, const json& object, const char* key, const std::string& field) {
    const json* v = r.find(object, key);
    if (!v) {
        r.error(Reader::path(field, key), "is missing");
        throw LeftOut{};
    }
    return *v;
}

// Returns its argument so that the check can wrap another read, as ReadScenery does for the fog.
const json& RequireObject(Reader& r, const json& v, const std::string& field) {
    if (!v.is_object()) {
        r.error(field, "must be an object { ... }, not " + Reader::describe(v));
        throw LeftOut{};
    }
    return v;
}

glm::vec4 ReadColor(Reader& r, const json& v, const std::string& field) {
    glm::vec4 c(1.0f);
    Check(r.read_color(v, field, c, ColorForm::RgbOrRgba));
    return c;
}

// An alpha value in the file is accepted and dropped.
glm::vec3 ReadRgb(Reader& r, const json& v, const std::string& field) { return glm::vec3(ReadColor(r, v, field)); }

glm::vec3 ReadVec3(Reader& r, const json& v, const std::string& field) {
    glm::vec3 out(0.0f);
    // Writes three floats starting at x, relying on x, y and z lying next to each other in
    // glm::vec3.
    Check(r.read_numbers(v, field, &out.x, 3));
    return out;
}

// Optional fields: absent keeps `out`; present and wrong leaves the entry out.
void Number(Reader& r, const json& object, const std::string& field, const char* key, float& out,
            NumberRange range = {}) {
    Check(r.number(object, field, key, out, range));
}

void Color(Reader& r, const json& object, const std::string& field, const char* key, glm::vec4& out) {
    Check(r.color(object, field, key, out, ColorForm::RgbOrRgba));
}

void Rgb(Reader& r, const json& object, const std::string& field, const char* key, glm::vec3& out) {
    // The reader works on four channels, so the current colour goes in with alpha 1 and comes back
    // without it. If the key is absent, the same colour is written back.
    glm::vec4 c(out, 1.0f);
    Check(r.color(object, field, key, c, ColorForm::RgbOrRgba));
    out = glm::vec3(c);
}

// Zero has to be refused as well as negative numbers: ApplyGround divides by the tile size.
constexpr NumberRange kPositive = NumberRange::above(0.0);

// A sky may be absent, but once present it needs all three colours; if one is missing, the whole
// scenery is left out. Height and softness keep the defaults of Sky.
engine::render::Sky ReadSky(Reader& r, const json& v, const std::string& field) {
    RequireObject(r, v, field);
    engine::render::Sky sky;
    sky.top = ReadRgb(r, Required(r, v, "top", field), field + ".top");
    sky.horizon = ReadRgb(r, Required(r, v, "horizon", field), field + ".horizon");
    sky.bottom = ReadRgb(r, Required(r, v, "bottom", field), field + ".bottom");
    Number(r, v, field, "horizonHeight", sky.horizon_height);
    Number(r, v, field, "softness", sky.softness);
    return sky;
}

GroundLook ReadGround(Reader& r, const json& v, const std::string& field) {
    RequireObject(r, v, field);
    GroundLook g;
    // The only field a ground must have; the others keep the defaults of GroundLook.
    g.color = ReadColor(r, Required(r, v, "color", field), field + ".color");
    Color(r, v, field, "jointColor", g.jointColor);
    Color(r, v, field, "stripeColor", g.stripeColor);
    Number(r, v, field, "tileSize", g.tileSize, kPositive);
    Number(r, v, field, "gloss", g.gloss);
    Number(r, v, field, "size", g.size, kPositive);
    return g;
}

SceneryProp ReadProp(Reader& r, const json& v, const std::string& field) {
    RequireObject(r, v, field);
    SceneryProp p;
    const json& kind = Required(r, v, "kind", field);
    // The names are listed in table order, so the index that read_name returns can be used
    // directly on kPropNames to get the kind.
    std::vector<std::string_view> names;
    for (const auto& n : kPropNames) names.push_back(n.name);
    const std::optional<std::size_t> k = r.read_name(kind, field + ".kind", names);
    if (!k) throw LeftOut{};
    p.kind = kPropNames[*k].kind;
    p.position = ReadVec3(r, Required(r, v, "position", field), field + ".position");
    Number(r, v, field, "rotation", p.rotation);
    Number(r, v, field, "scale", p.scale, kPositive);
    Number(r, v, field, "length", p.length, kPositive);
    // Left unset when absent, which lets each prop builder choose its own default colour.
    if (const json* c = r.find(v, "color")) p.color = ReadColor(r, *c, field + ".color");
    Check(r.flag(v, field, "snowCap", p.snowCap));
    return p;
}

// One scenery; props that fail are reported and left out.
std::pair<TypeVisualEnum, std::shared_ptr<VisualInformationConfig>> ReadScenery(Reader& r, const json& v,
                                                                                 const std::string& field) {
    RequireObject(r, v, field);
    // Random is not in this list although TypeVisualName knows it, so a scenery in a file has to
    // name a concrete type.
    static constexpr std::array<engine::NamedValue<TypeVisualEnum>, 4> kSceneryTypes{{
        {"Visual1", TypeVisualEnum::Visual1},
        {"Visual2", TypeVisualEnum::Visual2},
        {"Visual3", TypeVisualEnum::Visual3},
        {"Visual4", TypeVisualEnum::Visual4},
    }};
    TypeVisualEnum typeVisual = TypeVisualEnum::Visual1;
    Check(r.read_choice(Required(r, v, "typeVisual", field), field + ".typeVisual", typeVisual,
                        std::span<const engine::NamedValue<TypeVisualEnum>>(kSceneryTypes)));
    auto info = std::make_shared<VisualInformationConfig>();
    if (!r.read_text(Required(r, v, "name", field), field + ".name", info->name, true)) {
        throw LeftOut{};
    }
    // A reference into the shared config, so everything read below lands in the object that is
    // returned.
    VisualInformationData& d = info->_visualInformationData;
    if (const json* sky = r.find(v, "sky")) d._skyboxObjectMaterial = ReadSky(r, *sky, field + ".sky");
    if (const json* ground = r.find(v, "ground")) d._baseObjectMaterial = ReadGround(r, *ground, field + ".ground");
    // Unlike sky, ground and light, the fog is required, and so is its colour.
    const json& fog = RequireObject(r, Required(r, v, "fog", field), field + ".fog");
    d._fogColor = ReadColor(r, Required(r, fog, "color", field + ".fog"), field + ".fog.color");
    Number(r, fog, field + ".fog", "start", d.fogStart);
    Number(r, fog, field + ".fog", "end", d.fogEnd);
    // Compared after both reads, so a default counts too: a file that gives only a start is
    // checked against the default end. Equal values are refused, which keeps the fog's range above
    // zero.
    if (d.fogEnd <= d.fogStart) {
        r.error(field + ".fog.end", "must be beyond fog.start");
        throw LeftOut{};
    }
    if (const json* light = r.find(v, "light")) {
        const std::string lf = field + ".light";
        RequireObject(r, *light, lf);
        if (const json* dir = r.find(*light, "direction")) {
            const glm::vec3 direction = ReadVec3(r, *dir, lf + ".direction");
            // Must come before normalize, which would divide by a length of zero. A direction of
            // (0, -2, 0) passes and is stored as (0, -1, 0).
            if (glm::length(direction) < 1e-4f) {
                r.error(lf + ".direction", "must not be zero");
                throw LeftOut{};
            }
            d.light.direction = glm::normalize(direction);
        }
        Rgb(r, *light, lf, "color", d.light.color);
        Number(r, *light, lf, "intensity", d.light.intensity);
    }
    Rgb(r, v, field, "ambient", d.ambient);
    Rgb(r, v, field, "groundAmbient", d.groundAmbient);
    if (const json* props = r.find(v, "props")) {
        if (!props->is_array()) {
            r.error(field + ".props", "must be a list [ ... ], not " + Reader::describe(*props));
            throw LeftOut{};
        }
        for (std::size_t i = 0; i < props->size(); ++i) {
            const std::string pf = field + ".props[" + std::to_string(i) + "]";
            // Caught per prop, inside the loop, so the scenery goes on with the next one. ReadProp
            // returns by value, so a prop that fails halfway never reaches the list. Paths look
            // like sceneries[1].props[3].kind.
            try {
                d.props.push_back(ReadProp(r, (*props)[i], pf));
            } catch (const LeftOut&) {
                r.warning(pf, "prop left out");
            }
        }
    }
    return {typeVisual, info};
}

} // namespace

// The view points to a string literal and stays valid for the whole run. A kind without a row
// gives "?".
std::string_view PropKindName(PropKind kind) {
    for (const auto& p : kPropNames) {
        if (p.kind == kind) return p.name;
    }
    return "?";
}

// The match is exact, including case: "snowPile" is found, "SnowPile" gives nullopt.
std::optional<PropKind> PropKindFromName(std::string_view name) {
    for (const auto& p : kPropNames) {
        if (p.name == name) return p.kind;
    }
    return std::nullopt;
}

std::string_view TypeVisualName(TypeVisualEnum type) {
    switch (type) {
    case TypeVisualEnum::Random: return "Random";
    case TypeVisualEnum::Visual1: return "Visual1";
    case TypeVisualEnum::Visual2: return "Visual2";
    case TypeVisualEnum::Visual3: return "Visual3";
    case TypeVisualEnum::Visual4: return "Visual4";
    }
    return "?";
}

std::optional<TypeVisualEnum> TypeVisualFromName(std::string_view name) {
    // Compares against TypeVisualName, so the spelling lives in one place, but a new type must
    // also be added to this list to be found.
    for (auto t : {TypeVisualEnum::Random, TypeVisualEnum::Visual1, TypeVisualEnum::Visual2, TypeVisualEnum::Visual3,
                   TypeVisualEnum::Visual4}) {
        if (TypeVisualName(t) == name) return t;
    }
    return std::nullopt;
}

// The config's dataset and the registered assets must use the same address, so both take it from
// here: "Beach" becomes "Visual/Beach".
std::string SceneryAddress(std::string_view name) { return "Visual/" + std::string(name); }

SceneryFile ParseSceneries(const nlohmann::json& document, std::string_view file) {
    engine::DataIssues issues;
    Reader r(std::string(file), issues);
    SceneryFile out;
    out.config.source = std::string(file);
    // The type is checked first, so the lookup runs only on an object; any other document ends in
    // the same error as a missing list.
    const json* list = document.is_object() ? r.find(document, "sceneries") : nullptr;
    if (!list || !list->is_array()) {
        r.error("sceneries", "missing; the file needs { \"sceneries\": [ ... ] }");
        return out;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = "sceneries[" + std::to_string(i) + "]";
        try {
            auto [type, info] = ReadScenery(r, (*list)[i], field);
            // A name enters the set only after its scenery was read in full, so a failed entry
            // does not block a later one with the same name. Among good entries the first wins,
            // since a second would get the same address. Several sceneries may share a type.
            if (!names.insert(info->name).second) {
                r.error(field + ".name", "'" + info->name + "' is used by an earlier scenery; names must differ");
                throw LeftOut{};
            }
            const std::string address = SceneryAddress(info->name);
            out.config._visualConfigDataset.push_back({type, address});
            // The config is moved here, so its name must be read before this line. Both lists grow
            // together and keep the file's order without the entries left out.
            out.informations.emplace_back(address, std::move(info));
        } catch (const LeftOut&) {
            r.warning(field, "scenery left out");
        }
    }
    return out;
}

SceneryFile LoadSceneries(const std::filesystem::path& path) {
    const std::string file = path.string();
    SceneryFile empty;
    // The source is set even on failure, so a caller can tell which file gave no sceneries.
    empty.config.source = file;
    engine::DataIssues issues;
    Reader r(file, issues);
    auto read = engine::Files::read_file(file);
    if (!read.ok) {
        r.error("", "cannot read the scenery file (" + read.error + "); no scenery is available");
        return empty;
    }
    std::optional<json> document = r.parse_object(read.contents, "like { \"sceneries\": [ ... ] }");
    // Text that does not parse to an object gives the empty result. ParseSceneries sets up its own
    // reader for the fields.
    return document ? ParseSceneries(*document, file) : empty;
}

void RegisterSceneries(engine::Addressables& assets, const SceneryFile& sceneries) {
    for (const auto& [address, info] : sceneries.informations) {
        // The function holds a shared reference, so the config outlives the SceneryFile. It
        // returns the same object each time, not a copy, so a change made by one user is seen by
        // the others.
        assets.add<VisualInformationConfig>(address, [info = info](const engine::ResourceLocation&) { return info; },
                                            {"sceneries"});
    }
}

// The base is taken by value and returned changed, so the caller's own copy stays as it was and
// settings not named here carry over.
engine::render::Environment EnvironmentOf(const VisualInformationData& data, engine::render::Environment base) {
    base.fog.enabled = true;
    base.fog.color = glm::vec3(data.FogColor());
    base.fog.start = data.fogStart;
    base.fog.end = data.fogEnd;
    base.light = data.light;
    base.ambient = data.ambient;
    base.ground_ambient = data.groundAmbient;
    // Without a sky in the data, the base keeps its sky and its enabled flag. With one, the flag
    // is set after the copy, because the assignment replaces the whole struct and ReadSky does not
    // set it.
    if (data.SkyboxObjectMaterial()) {
        base.sky = *data.SkyboxObjectMaterial();
        base.sky.enabled = true;
    }
    return base;
}

} // namespace Common::BaseLogic::Game::VisualSystem
