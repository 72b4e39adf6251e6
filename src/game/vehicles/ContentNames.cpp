/*
 * Translates between enumeration values and the names used in vehicle files, for vehicles,
 * primitive shapes and material kinds. Each kind has one table of value and name pairs, and three
 * small templates do the work for all of them: value to name, name to value, and the joined list
 * for messages. Because both directions read the same table, a new pair there reaches parsing,
 * naming and the message list together. The list of real vehicles is separate and has to be
 * extended by hand.
 */
#include "game/vehicles/ContentNames.h"

#include <array>
#include <utility>

namespace Common::BaseLogic::Game::Content {

using LevelSystem::TypeLevelObjectEnum;

namespace {

// Random has to stay first: KnownVehicleNames leaves it out by skipping one entry, not by
// comparing values.
constexpr std::array<std::pair<TypeLevelObjectEnum, std::string_view>, 19> kVehicles{{
    {TypeLevelObjectEnum::Random, "Random"},
    {TypeLevelObjectEnum::Bus, "Bus"},
    {TypeLevelObjectEnum::Cadillac, "Cadillac"},
    {TypeLevelObjectEnum::Metro, "Metro"},
    {TypeLevelObjectEnum::Mustang, "Mustang"},
    {TypeLevelObjectEnum::Plane, "Plane"},
    {TypeLevelObjectEnum::Train, "Train"},
    {TypeLevelObjectEnum::Bicycle, "Bicycle"},
    {TypeLevelObjectEnum::BritBus, "BritBus"},
    {TypeLevelObjectEnum::Helicopter, "Helicopter"},
    {TypeLevelObjectEnum::KickScooter, "KickScooter"},
    {TypeLevelObjectEnum::MotoBike, "MotoBike"},
    {TypeLevelObjectEnum::MotoFuture, "MotoFuture"},
    {TypeLevelObjectEnum::RetroCar, "RetroCar"},
    {TypeLevelObjectEnum::RetroSportCar, "RetroSportCar"},
    {TypeLevelObjectEnum::Scate, "Scate"},
    {TypeLevelObjectEnum::Taxi, "Taxi"},
    {TypeLevelObjectEnum::Tram, "Tram"},
    {TypeLevelObjectEnum::UFO, "UFO"},
}};

// Holds the values of kVehicles in the same order, without Random. The size is written out, so an
// entry too many fails to compile, while one too few would leave a zero value at the end.
constexpr std::array<TypeLevelObjectEnum, 18> kReal{
    TypeLevelObjectEnum::Bus,        TypeLevelObjectEnum::Cadillac,      TypeLevelObjectEnum::Metro,
    TypeLevelObjectEnum::Mustang,    TypeLevelObjectEnum::Plane,         TypeLevelObjectEnum::Train,
    TypeLevelObjectEnum::Bicycle,    TypeLevelObjectEnum::BritBus,       TypeLevelObjectEnum::Helicopter,
    TypeLevelObjectEnum::KickScooter, TypeLevelObjectEnum::MotoBike,     TypeLevelObjectEnum::MotoFuture,
    TypeLevelObjectEnum::RetroCar,   TypeLevelObjectEnum::RetroSportCar, TypeLevelObjectEnum::Scate,
    TypeLevelObjectEnum::Taxi,       TypeLevelObjectEnum::Tram,          TypeLevelObjectEnum::UFO,
};

constexpr std::array<std::pair<PrimitiveShape, std::string_view>, 8> kShapes{{
    {PrimitiveShape::Box, "box"},
    {PrimitiveShape::RoundedBox, "rounded_box"},
    {PrimitiveShape::Cylinder, "cylinder"},
    {PrimitiveShape::Cone, "cone"},
    {PrimitiveShape::Sphere, "sphere"},
    {PrimitiveShape::Wedge, "wedge"},
    {PrimitiveShape::Plane, "plane"},
    {PrimitiveShape::Torus, "torus"},
}};

constexpr std::array<std::pair<MaterialKind, std::string_view>, 7> kMaterials{{
    {MaterialKind::Paint, "paint"},
    {MaterialKind::Glass, "glass"},
    {MaterialKind::Rubber, "rubber"},
    {MaterialKind::Chrome, "chrome"},
    {MaterialKind::Light, "light"},
    {MaterialKind::Plastic, "plastic"},
    {MaterialKind::Metal, "metal"},
}};

// The "?" for a value without an entry does not survive a round trip, because no table holds that
// name and Find returns nothing for it.
template <typename Table, typename Key>
std::string_view NameOf(const Table& table, Key key) {
    for (const auto& [k, name] : table) {
        if (k == key) return name;
    }
    return "?";
}

// Names must match exactly, including case: "box" is found, "Box" is not. The result type comes
// from the table's pair, so one template serves all three enumerations.
template <typename Table>
auto Find(const Table& table, std::string_view name) -> std::optional<typename Table::value_type::first_type> {
    for (const auto& [k, n] : table) {
        if (n == name) return k;
    }
    return std::nullopt;
}

// `skip` drops entries from the front of the table. With 1, the vehicle list starts "Bus,
// Cadillac, Metro"; a skip at or past the table's size gives an empty string.
template <typename Table>
std::string Join(const Table& table, std::size_t skip = 0) {
    std::string out;
    for (std::size_t i = skip; i < table.size(); ++i) {
        if (!out.empty()) out += ", ";
        out += table[i].second;
    }
    return out;
}

} // namespace

std::string_view VehicleName(TypeLevelObjectEnum type) { return NameOf(kVehicles, type); }
// "Random" parses too, so a caller that needs a real vehicle has to rule it out itself.
std::optional<TypeLevelObjectEnum> ParseVehicleName(std::string_view name) { return Find(kVehicles, name); }
std::span<const TypeLevelObjectEnum> AllVehicles() { return kReal; }

std::string_view ShapeName(PrimitiveShape shape) { return NameOf(kShapes, shape); }
std::optional<PrimitiveShape> ParseShapeName(std::string_view name) { return Find(kShapes, name); }

std::string_view MaterialName(MaterialKind kind) { return NameOf(kMaterials, kind); }
std::optional<MaterialKind> ParseMaterialName(std::string_view name) { return Find(kMaterials, name); }

std::string KnownShapeNames() { return Join(kShapes); }
std::string KnownMaterialNames() { return Join(kMaterials); }
std::string KnownVehicleNames() { return Join(kVehicles, 1); }

} // namespace Common::BaseLogic::Game::Content
