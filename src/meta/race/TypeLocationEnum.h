#pragma once
// TypeLocationEnum: the places a race is driven in, each with its own look and scenery (the
// shipped content makes Loc1 a city, Loc2 a desert and Loc3 a seaside road). Race levels name
// their location by this value; the data files spell it "Loc1", "Loc2", "Loc3".

#include <cstdint>
#include <optional>
#include <string_view>

namespace Common::BaseLogic::MetaRace::LevelSystem {

enum class TypeLocationEnum : std::int32_t {
    Loc1 = 0,
    Loc2 = 1,
    Loc3 = 2,
};

// "Loc1", "Loc2", "Loc3"; "?" for a number that names no location.
[[nodiscard]] std::string_view TypeLocationName(TypeLocationEnum type);
[[nodiscard]] std::optional<TypeLocationEnum> TypeLocationFromName(std::string_view name);

} // namespace Common::BaseLogic::MetaRace::LevelSystem
