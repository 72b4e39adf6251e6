#pragma once
// ContentNames: the names the vehicle files use for vehicles, primitive shapes and material
// kinds, both ways, with the lists of known names for error messages.

#include "core/types/LevelTypes.h"
#include "game/vehicles/VehicleDescription.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Game::Content {

// "Bus", "Cadillac", ... exactly as TypeLevelObjectEnum spells them ("Random" included).
[[nodiscard]] std::string_view VehicleName(LevelSystem::TypeLevelObjectEnum type);
[[nodiscard]] std::optional<LevelSystem::TypeLevelObjectEnum> ParseVehicleName(std::string_view name);
// The eighteen real vehicles, in enumeration order (Random left out).
[[nodiscard]] std::span<const LevelSystem::TypeLevelObjectEnum> AllVehicles();

// "box", "rounded_box", "cylinder", "cone", "sphere", "wedge", "plane", "torus".
[[nodiscard]] std::string_view ShapeName(PrimitiveShape shape);
[[nodiscard]] std::optional<PrimitiveShape> ParseShapeName(std::string_view name);

// "paint", "glass", "rubber", "chrome", "light", "plastic", "metal".
[[nodiscard]] std::string_view MaterialName(MaterialKind kind);
[[nodiscard]] std::optional<MaterialKind> ParseMaterialName(std::string_view name);

// Comma-separated lists of the known names, for "use one of ..." in messages.
[[nodiscard]] std::string KnownShapeNames();
[[nodiscard]] std::string KnownMaterialNames();
[[nodiscard]] std::string KnownVehicleNames();

} // namespace Common::BaseLogic::Game::Content
