#include "game/visual/VisualConfig.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/assets/Addressables.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

namespace Common::BaseLogic::Game::VisualSystem {

namespace {

using nlohmann::json;

// [SECTION] names

struct PropName {
    PropKind kind;
    std::string_view name;
};
constexpr std::array<PropName, 13> kPropNames{{
    {PropKind::Wall, "wall"},     {PropKind::Hedge, "hedge"},   {PropKind::Fence, "fence"},
    {PropKind::Pillar, "pillar"}, {PropKind::Lamp, "lamp"},     {PropKind::Cone, "cone"},
    {PropKind::Bucket, "bucket"}, {PropKind::Palm, "palm"},     {PropKind::Pine, "pine"},
    {PropKind::SnowPile, "snowPile"}, {PropKind::Tyres, "tyres"}, {PropKind::Sign, "sign"},
    {PropKind::Bush, "bush"},
}};

std::string PropNameList() {
    std::string out;
    for (const auto& p : kPropNames) {
        out += (out.empty() ? "" : ", ") + std::string(p.name);
    }
    return out;
}

// [SECTION] reading with field paths

// A data error at a field; the message already says what to write instead.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& field, const std::string& what) { throw FieldError(field + ": " + what); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

glm::vec4 ReadColor(const json& v, const std::string& field) {
    if (!v.is_string()) {
        Fail(field, "expected a colour string like \"#FFC83D\"");
    }
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        Fail(field, "colour \"" + s + "\" is not \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            Fail(field, "colour \"" + s + "\" has a character that is not a hex digit");
        }
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

glm::vec3 ReadRgb(const json& v, const std::string& field) { return glm::vec3(ReadColor(v, field)); }

float ReadNumber(const json& v, const std::string& field) {
    if (!v.is_number()) {
        Fail(field, "expected a number");
    }
    const float f = v.get<float>();
    if (!std::isfinite(f)) {
        Fail(field, "expected a finite number");
    }
    return f;
}

glm::vec3 ReadVec3(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 3) {
        Fail(field, "expected three numbers like [1.5, 0, -2]");
    }
    return {ReadNumber(v[0], field + "[0]"), ReadNumber(v[1], field + "[1]"), ReadNumber(v[2], field + "[2]")};
}

const json* Optional(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& Required(const json& object, const char* key, const std::string& field) {
    const json* v = Optional(object, key);
    if (!v) {
        Fail(field + "." + key, "missing");
    }
    return *v;
}

const json& RequireObject(const json& v, const std::string& field) {
    if (!v.is_object()) {
        Fail(field, "expected an object { ... }");
    }
    return v;
}

engine::render::Sky ReadSky(const json& v, const std::string& field) {
    RequireObject(v, field);
    engine::render::Sky sky;
    sky.top = ReadRgb(Required(v, "top", field), field + ".top");
    sky.horizon = ReadRgb(Required(v, "horizon", field), field + ".horizon");
    sky.bottom = ReadRgb(Required(v, "bottom", field), field + ".bottom");
    if (const json* h = Optional(v, "horizonHeight")) sky.horizon_height = ReadNumber(*h, field + ".horizonHeight");
    if (const json* s = Optional(v, "softness")) sky.softness = ReadNumber(*s, field + ".softness");
    return sky;
}

GroundLook ReadGround(const json& v, const std::string& field) {
    RequireObject(v, field);
    GroundLook g;
    g.color = ReadColor(Required(v, "color", field), field + ".color");
    if (const json* c = Optional(v, "jointColor")) g.jointColor = ReadColor(*c, field + ".jointColor");
    if (const json* c = Optional(v, "stripeColor")) g.stripeColor = ReadColor(*c, field + ".stripeColor");
    if (const json* t = Optional(v, "tileSize")) {
        g.tileSize = ReadNumber(*t, field + ".tileSize");
        if (g.tileSize <= 0.0f) Fail(field + ".tileSize", "must be above 0");
    }
    if (const json* s = Optional(v, "gloss")) g.gloss = ReadNumber(*s, field + ".gloss");
    if (const json* s = Optional(v, "size")) {
        g.size = ReadNumber(*s, field + ".size");
        if (g.size <= 0.0f) Fail(field + ".size", "must be above 0");
    }
    return g;
}

SceneryProp ReadProp(const json& v, const std::string& field) {
    RequireObject(v, field);
    SceneryProp p;
    const json& kind = Required(v, "kind", field);
    if (!kind.is_string()) {
        Fail(field + ".kind", "expected a prop name (" + PropNameList() + ")");
    }
    auto k = PropKindFromName(kind.get<std::string>());
    if (!k) {
        Fail(field + ".kind", "unknown prop \"" + kind.get<std::string>() + "\"; use one of " + PropNameList());
    }
    p.kind = *k;
    p.position = ReadVec3(Required(v, "position", field), field + ".position");
    if (const json* r = Optional(v, "rotation")) p.rotation = ReadNumber(*r, field + ".rotation");
    if (const json* s = Optional(v, "scale")) {
        p.scale = ReadNumber(*s, field + ".scale");
        if (p.scale <= 0.0f) Fail(field + ".scale", "must be above 0");
    }
    if (const json* l = Optional(v, "length")) {
        p.length = ReadNumber(*l, field + ".length");
        if (p.length <= 0.0f) Fail(field + ".length", "must be above 0");
    }
    if (const json* c = Optional(v, "color")) p.color = ReadColor(*c, field + ".color");
    if (const json* s = Optional(v, "snowCap")) {
        if (!s->is_boolean()) Fail(field + ".snowCap", "expected true or false");
        p.snowCap = s->get<bool>();
    }
    return p;
}

// One scenery; props that fail are logged (with `file`) and left out.
std::pair<TypeVisualEnum, std::shared_ptr<VisualInformationConfig>> ReadScenery(const json& v, const std::string& field,
                                                                                 std::string_view file) {
    RequireObject(v, field);
    const json& type = Required(v, "typeVisual", field);
    std::optional<TypeVisualEnum> typeVisual;
    if (type.is_string()) typeVisual = TypeVisualFromName(type.get<std::string>());
    if (!typeVisual || *typeVisual == TypeVisualEnum::Random) {
        Fail(field + ".typeVisual", "expected one of \"Visual1\", \"Visual2\", \"Visual3\", \"Visual4\"");
    }
    const json& name = Required(v, "name", field);
    if (!name.is_string() || name.get<std::string>().empty()) {
        Fail(field + ".name", "expected a non-empty name (it becomes the address Visual/<name>)");
    }
    auto info = std::make_shared<VisualInformationConfig>();
    info->name = name.get<std::string>();
    VisualInformationData& d = info->_visualInformationData;
    if (const json* sky = Optional(v, "sky")) d._skyboxObjectMaterial = ReadSky(*sky, field + ".sky");
    if (const json* ground = Optional(v, "ground")) d._baseObjectMaterial = ReadGround(*ground, field + ".ground");
    const json& fog = RequireObject(Required(v, "fog", field), field + ".fog");
    d._fogColor = ReadColor(Required(fog, "color", field + ".fog"), field + ".fog.color");
    if (const json* s = Optional(fog, "start")) d.fogStart = ReadNumber(*s, field + ".fog.start");
    if (const json* e = Optional(fog, "end")) d.fogEnd = ReadNumber(*e, field + ".fog.end");
    if (d.fogEnd <= d.fogStart) Fail(field + ".fog.end", "must be beyond fog.start");
    if (const json* light = Optional(v, "light")) {
        const std::string lf = field + ".light";
        RequireObject(*light, lf);
        if (const json* dir = Optional(*light, "direction")) {
            const glm::vec3 direction = ReadVec3(*dir, lf + ".direction");
            if (glm::length(direction) < 1e-4f) Fail(lf + ".direction", "must not be zero");
            d.light.direction = glm::normalize(direction);
        }
        if (const json* c = Optional(*light, "color")) d.light.color = ReadRgb(*c, lf + ".color");
        if (const json* i = Optional(*light, "intensity")) d.light.intensity = ReadNumber(*i, lf + ".intensity");
    }
    if (const json* a = Optional(v, "ambient")) d.ambient = ReadRgb(*a, field + ".ambient");
    if (const json* a = Optional(v, "groundAmbient")) d.groundAmbient = ReadRgb(*a, field + ".groundAmbient");
    if (const json* props = Optional(v, "props")) {
        if (!props->is_array()) Fail(field + ".props", "expected a list [ ... ]");
        for (std::size_t i = 0; i < props->size(); ++i) {
            const std::string pf = field + ".props[" + std::to_string(i) + "]";
            try {
                d.props.push_back(ReadProp((*props)[i], pf));
            } catch (const FieldError& e) {
                engine::Log::error(std::string(file) + ": " + e.what() + " (prop left out)");
            }
        }
    }
    return {*typeVisual, info};
}

} // namespace

std::string_view PropKindName(PropKind kind) {
    for (const auto& p : kPropNames) {
        if (p.kind == kind) return p.name;
    }
    return "?";
}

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
    for (auto t : {TypeVisualEnum::Random, TypeVisualEnum::Visual1, TypeVisualEnum::Visual2, TypeVisualEnum::Visual3,
                   TypeVisualEnum::Visual4}) {
        if (TypeVisualName(t) == name) return t;
    }
    return std::nullopt;
}

std::string SceneryAddress(std::string_view name) { return "Visual/" + std::string(name); }

SceneryFile ParseSceneries(const nlohmann::json& document, std::string_view file) {
    SceneryFile out;
    out.config.source = std::string(file);
    const json* list = document.is_object() ? Optional(document, "sceneries") : nullptr;
    if (!list || !list->is_array()) {
        engine::Log::error(std::string(file) + ": sceneries: missing; the file needs { \"sceneries\": [ ... ] }");
        return out;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = "sceneries[" + std::to_string(i) + "]";
        try {
            auto [type, info] = ReadScenery((*list)[i], field, file);
            if (!names.insert(info->name).second) {
                Fail(field + ".name", "\"" + info->name + "\" is used by an earlier scenery; names must differ");
            }
            const std::string address = SceneryAddress(info->name);
            out.config._visualConfigDataset.push_back({type, address});
            out.informations.emplace_back(address, std::move(info));
        } catch (const FieldError& e) {
            engine::Log::error(std::string(file) + ": " + e.what() + " (scenery left out)");
        }
    }
    return out;
}

SceneryFile LoadSceneries(const std::filesystem::path& path) {
    const std::string file = path.string();
    auto read = engine::Files::read_file(file);
    if (!read.ok) {
        engine::Log::error(file + ": cannot read the scenery file (" + read.error + "); no scenery is available");
        SceneryFile empty;
        empty.config.source = file;
        return empty;
    }
    json document = json::parse(read.contents, nullptr, false);
    if (document.is_discarded()) {
        engine::Log::error(file + ": not valid JSON; no scenery is available");
        SceneryFile empty;
        empty.config.source = file;
        return empty;
    }
    return ParseSceneries(document, file);
}

void RegisterSceneries(engine::Addressables& assets, const SceneryFile& sceneries) {
    for (const auto& [address, info] : sceneries.informations) {
        assets.add<VisualInformationConfig>(address, [info = info](const engine::ResourceLocation&) { return info; },
                                            {"sceneries"});
    }
}

engine::render::Environment EnvironmentOf(const VisualInformationData& data, engine::render::Environment base) {
    base.fog.enabled = true;
    base.fog.color = glm::vec3(data.FogColor());
    base.fog.start = data.fogStart;
    base.fog.end = data.fogEnd;
    base.light = data.light;
    base.ambient = data.ambient;
    base.ground_ambient = data.groundAmbient;
    if (data.SkyboxObjectMaterial()) {
        base.sky = *data.SkyboxObjectMaterial();
        base.sky.enabled = true;
    }
    return base;
}

} // namespace Common::BaseLogic::Game::VisualSystem
