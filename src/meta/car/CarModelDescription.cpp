/*
 * Parses a car's JSON model file into a CarModelDescription and answers lookups on it. Load
 * fetches the text and hands it to Parse, which reads the car, paint and body first, then the four
 * variant lists and the cameras. A problem there usually costs just the faulty piece, variant or
 * camera setting, so one run can report many mistakes; an unreadable file, a bad root, an unknown
 * car or a body without pieces gives no description. A returned description can therefore be
 * incomplete, and the issues must be looked at too.
 */
#include "meta/car/CarModelDescription.h"

#include "game/vehicles/ContentNames.h"
#include "meta/car/CarDataFields.h"
#include "meta/car/CarNames.h"

#include <algorithm>
#include <array>

namespace Common::BaseLogic::MetaCar {

namespace {

using engine::DataReader;
using engine::Need;
using engine::NumberRange;
using Game::Content::MaterialKind;
using Game::Content::PartDescription;
using Game::Content::PrimitiveShape;
using Json = nlohmann::json;

// These two lists are what a file may name: a shape or material missing here is not offered to the
// reader. The array sizes are written out, so they have to grow with the lists.
constexpr std::array<PrimitiveShape, 8> kShapes{PrimitiveShape::Box,  PrimitiveShape::RoundedBox, PrimitiveShape::Cylinder,
                                                PrimitiveShape::Cone, PrimitiveShape::Sphere,     PrimitiveShape::Wedge,
                                                PrimitiveShape::Plane, PrimitiveShape::Torus};
constexpr std::array<MaterialKind, 7> kMaterials{MaterialKind::Paint,   MaterialKind::Glass, MaterialKind::Rubber,
                                                 MaterialKind::Chrome,  MaterialKind::Light, MaterialKind::Plastic,
                                                 MaterialKind::Metal};

template <class E, std::size_t N, class NameOf>
std::array<engine::NamedValue<E>, N> Named(const std::array<E, N>& values, NameOf nameOf) {
    std::array<engine::NamedValue<E>, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {nameOf(values[i]), values[i]};
    return out;
}

const auto& ShapeNames() {
    static const auto names = Named(kShapes, Game::Content::ShapeName);
    return names;
}
const auto& MaterialNames() {
    static const auto names = Named(kMaterials, Game::Content::MaterialName);
    return names;
}

// The colour of a piece that gives none, by its material.
glm::vec4 DefaultColor(MaterialKind kind) {
    switch (kind) {
    case MaterialKind::Glass: return {0.17f, 0.24f, 0.31f, 1.0f};
    case MaterialKind::Rubber: return {0.13f, 0.15f, 0.17f, 1.0f};
    case MaterialKind::Chrome: return {0.85f, 0.87f, 0.9f, 1.0f};
    case MaterialKind::Light: return {1.0f, 0.97f, 0.86f, 1.0f};
    default: return {0.5f, 0.53f, 0.56f, 1.0f};
    }
}

// kPlace bounds piece positions and camera offsets, kAngle the rotations of both, up to two full
// turns either way, and kSize the lengths and scales of pieces.
const NumberRange kPlace = NumberRange::between(-100.0, 100.0);
const NumberRange kAngle = NumberRange::between(-720.0, 720.0);
const NumberRange kSize = {0.0, 20.0, true, false};

} // namespace

// Appends one piece, or two when mirrored, and returns true; on an error it appends nothing and
// returns false. Reading goes on after a bad field so that the mistakes in a piece are reported
// together.
bool ReadCarPiece(DataReader& r, const Json& v, const std::string& field, std::vector<CarPieceDescription>& out) {
    if (!v.is_object()) {
        r.error(field, "must be an object like {\"shape\": \"box\", \"size\": [1, 0.2, 0.5]}");
        return false;
    }
    r.unknown_keys(v, field,
                   {"name", "shape", "size", "radius", "height", "tube", "segments", "position", "rotation", "scale",
                    "color", "material", "paint", "mirror"});
    // Taken after the unknown-key check, so a stray key does not by itself discard the piece; an
    // error counted from here on does.
    const std::size_t before = r.error_count();
    CarPieceDescription piece;
    PartDescription& part = piece.part;
    part.field = field;
    r.text(v, field, "name", part.name);
    r.choice(v, field, "shape", part.shape, std::span<const engine::NamedValue<PrimitiveShape>>(ShapeNames()), Need::Required);
    r.choice(v, field, "material", part.material, std::span<const engine::NamedValue<MaterialKind>>(MaterialNames()));
    // The order matters: the material must be known to pick the default colour, which an explicit
    // "color" then overwrites. A rubber piece without one stays dark.
    part.color = DefaultColor(part.material);
    r.color(v, field, "color", part.color);
    // Three floats are written starting at x, which relies on x, y and z of the vector lying next
    // to each other.
    r.numbers(v, field, "size", &part.size.x, 3, kSize);
    r.numbers(v, field, "position", &part.position.x, 3, kPlace);
    r.numbers(v, field, "rotation", &part.rotation.x, 3, kAngle);
    r.numbers(v, field, "scale", &part.scale.x, 3, kSize);
    r.number(v, field, "radius", part.radius, kSize);
    r.number(v, field, "height", part.height, kSize);
    r.number(v, field, "tube", part.tube, kSize);
    r.whole(v, field, "segments", part.segments, 0, 64);
    // The range above lets 1 and 2 through, too few segments to go round a shape, so they are
    // refused separately.
    if (part.segments != 0 && part.segments < 3) r.error(DataReader::path(field, "segments"), "must be 3 to 64, or 0 for the shape's default");
    r.flag(v, field, "paint", piece.painted);
    bool mirror = false;
    r.flag(v, field, "mirror", mirror);
    if (r.error_count() != before) return false;
    out.push_back(piece);
    if (mirror) {
        // The copy across x = 0: every primitive is symmetric about its own x = 0 plane, so the
        // reflection of a placed piece is the piece at -x turned the other way about Y and Z.
        CarPieceDescription copy = piece;
        // A piece at (0.8, 0.3, 1.2) turned (0, 30, 10) gets a copy at (-0.8, 0.3, 1.2) turned (0,
        // -30, -10).
        copy.part.position.x = -part.position.x;
        copy.part.rotation = {part.rotation.x, -part.rotation.y, -part.rotation.z};
        copy.part.field = field + " (mirrored)";
        out.push_back(copy);
    }
    return true;
}

// A refused piece is skipped and the rest are still read, so `out` may gain fewer pieces than the
// list has, or more through mirroring.
void ReadCarPieces(DataReader& r, const Json& list, const std::string& field, std::vector<CarPieceDescription>& out) {
    for (std::size_t i = 0; i < list.size(); ++i) ReadCarPiece(r, list[i], DataReader::index(field, i), out);
}

namespace {

// Keeps the file's order, which matters because the model builder shows the first variant of a
// category on a new copy. An entry that fails is left out and the next one is tried.
void ReadVariants(DataReader& r, const Json& root, const char* key, TypeCategoryUpgradeCarEnum category,
                  std::vector<CarVariantDescription>& out) {
    const std::string example = "[{\"upgrade\": \"" + UpgradeName(BaseUpgrade(category)) + "\", \"parts\": [...]}]";
    const Json* list = r.list(root, "", key, Need::Required, example);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        const std::string field = DataReader::index(key, i);
        if (!v.is_object()) {
            r.error(field, "must be an object like {\"upgrade\": \"" + UpgradeName(BaseUpgrade(category)) + "\", \"parts\": [...]}");
            continue;
        }
        r.unknown_keys(v, field, {"upgrade", "parts"});
        CarVariantDescription variant;
        variant.field = field;
        const auto upgrade = ReadUpgrade(r, v, field, category);
        if (!upgrade) continue;
        const std::string name = UpgradeName(*upgrade);
        // Only variants already kept are compared. If the first entry for an upgrade was dropped
        // for having no piece, a later entry for the same upgrade is accepted.
        if (std::any_of(out.begin(), out.end(), [&](const CarVariantDescription& d) { return d.upgrade == *upgrade; })) {
            r.error(DataReader::path(field, "upgrade"), name + " is given twice; the first one is kept");
            continue;
        }
        variant.upgrade = *upgrade;
        if (const Json* parts = r.list(v, field, "parts", Need::Required)) {
            ReadCarPieces(r, *parts, DataReader::path(field, "parts"), variant.pieces);
        }
        // Catches a missing "parts" list, an empty one and one whose pieces were all refused.
        if (variant.pieces.empty()) {
            r.error(field, "keeps no piece, so " + name + " would show nothing; it is left out");
            continue;
        }
        out.push_back(std::move(variant));
    }
}

void ReadCameras(DataReader& r, const Json& root, std::vector<CameraSettingData>& out) {
    if (const Json* list = r.list(root, "", "cameras", Need::Required,
                                  "[{\"category\": \"Color\", \"offset\": [4, 2.4, 4.5], \"rotation\": [20, 222, 0]}]")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& v = (*list)[i];
            const std::string field = DataReader::index("cameras", i);
            if (!v.is_object()) {
                r.error(field, "must be an object like {\"category\": \"Wheel\", \"offset\": [3, 1, 0], \"rotation\": [10, 270, 0]}");
                continue;
            }
            r.unknown_keys(v, field, {"category", "offset", "rotation"});
            const std::size_t before = r.error_count();
            CameraSettingData setting;
            std::string name;
            r.text(v, field, "category", name, Need::Required);
            const auto category = ParseCategoryName(name);
            // The empty test avoids a second report when the field is missing, which text() has
            // already reported.
            if (!name.empty() && !category) {
                r.error(DataReader::path(field, "category"), "unknown category '" + name + "'; use one of " + KnownCategoryNames());
            }
            r.numbers(v, field, "offset", &setting.OffsetCamera.x, 3, kPlace, Need::Required);
            r.numbers(v, field, "rotation", &setting.RotationCamera.x, 3, kAngle, Need::Required);
            if (r.error_count() != before || !category) continue;
            setting.TypeCategoryUpgrade = *category;
            if (std::any_of(out.begin(), out.end(), [&](const CameraSettingData& s) { return s.TypeCategoryUpgrade == *category; })) {
                r.error(DataReader::path(field, "category"), name + " has a camera setting already; the first one is kept");
                continue;
            }
            out.push_back(setting);
        }
    }
    // Runs even when the list itself is missing, so the report then names each category that needs
    // a setting. It only reports; the description is still returned.
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
        if (std::none_of(out.begin(), out.end(), [&](const CameraSettingData& s) { return s.TypeCategoryUpgrade == category; })) {
            r.error("cameras", "has no setting for " + std::string(CategoryName(category)) +
                                   "; the car scene cannot frame that category without one");
        }
    }
}

} // namespace

const std::vector<CarVariantDescription>& CarModelDescription::Variants(TypeCategoryUpgradeCarEnum category) const {
    // A static empty list gives Color, which has no variants, something to return by reference
    // that outlives the call.
    static const std::vector<CarVariantDescription> none;
    switch (category) {
    case TypeCategoryUpgradeCarEnum::FrontBumper: return frontBumpers;
    case TypeCategoryUpgradeCarEnum::RearBumper: return rearBumpers;
    case TypeCategoryUpgradeCarEnum::Wheel: return wheels;
    case TypeCategoryUpgradeCarEnum::Spoiler: return spoilers;
    default: return none;
    }
}

std::vector<CarVariantDescription>& CarModelDescription::Variants(TypeCategoryUpgradeCarEnum category) {
    return const_cast<std::vector<CarVariantDescription>&>(std::as_const(*this).Variants(category));
}

// The result points into this description's lists, so it lasts only while they are unchanged.
// Colours, and upgrades the file does not provide, give null.
const CarVariantDescription* CarModelDescription::FindVariant(TypeUpgradeCarEnum upgrade) const {
    const auto category = CategoryOf(upgrade);
    if (!category) return nullptr;
    for (const CarVariantDescription& v : Variants(*category)) {
        if (v.upgrade == upgrade) return &v;
    }
    return nullptr;
}

std::optional<CarModelDescription> CarModelReader::Parse(std::string_view text, const std::string& file,
                                                         engine::DataIssues& issues) {
    DataReader r(file, issues);
    auto root = r.parse_object(text, "like {\"car\": \"Car1\", \"body\": [...], \"wheels\": [...]}");
    if (!root) return std::nullopt;
    r.unknown_keys(*root, "", {"car", "comment", "paint", "body", "frontBumpers", "rearBumpers", "wheels", "spoilers", "cameras"});
    CarModelDescription out;
    out.file = file;
    const auto type = ReadCar(r, *root, "");
    if (!type) return std::nullopt;
    out.car = *type;
    r.color(*root, "", "paint", out.paint);
    if (const Json* body = r.list(*root, "", "body", Need::Required, "[{\"shape\": \"rounded_box\", ...}]")) {
        ReadCarPieces(r, *body, "body", out.body);
    }
    // Covers both a missing list and one whose pieces were all refused. Returning here means that
    // problems in the variants and cameras stay unreported until the body has a valid piece.
    if (out.body.empty()) {
        r.error("body", "keeps no piece; a car needs a body");
        return std::nullopt;
    }
    ReadVariants(r, *root, "frontBumpers", TypeCategoryUpgradeCarEnum::FrontBumper, out.frontBumpers);
    ReadVariants(r, *root, "rearBumpers", TypeCategoryUpgradeCarEnum::RearBumper, out.rearBumpers);
    ReadVariants(r, *root, "wheels", TypeCategoryUpgradeCarEnum::Wheel, out.wheels);
    ReadVariants(r, *root, "spoilers", TypeCategoryUpgradeCarEnum::Spoiler, out.spoilers);
    ReadCameras(r, *root, out.cameras);
    return out;
}

std::optional<CarModelDescription> CarModelReader::Load(const std::filesystem::path& path, engine::DataIssues& issues) {
    const auto text = ReadCarFile(path, "the car model", issues);
    // The path doubles as the file name Parse gives its reader for reporting; an unreadable file
    // was already reported by ReadCarFile.
    return text ? Parse(*text, path.string(), issues) : std::nullopt;
}

} // namespace Common::BaseLogic::MetaCar
