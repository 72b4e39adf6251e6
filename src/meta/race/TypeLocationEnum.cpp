/*
 * Translates race locations to names and back, the second way by comparing against the first, so
 * the two can't drift apart.
 */
#include "meta/race/TypeLocationEnum.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

std::string_view TypeLocationName(TypeLocationEnum type) {
    switch (type) {
    case TypeLocationEnum::Loc1: return "Loc1";
    case TypeLocationEnum::Loc2: return "Loc2";
    case TypeLocationEnum::Loc3: return "Loc3";
    }
    return "?";
}

std::optional<TypeLocationEnum> TypeLocationFromName(std::string_view name) {
    for (TypeLocationEnum type : {TypeLocationEnum::Loc1, TypeLocationEnum::Loc2, TypeLocationEnum::Loc3}) {
        if (TypeLocationName(type) == name) return type;
    }
    // The match is exact: "loc1" and "?" both end here.
    return std::nullopt;
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
