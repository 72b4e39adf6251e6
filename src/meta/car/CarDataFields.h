#pragma once
// CarDataFields: what the car catalogues and model files read alike: the whole text of a file,
// a car's name and an upgrade that must belong to a given category. Every problem is reported
// through the reader with the file and the field.

#include "core/types/CarTypes.h"
#include "engine/services/DataReader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::MetaCar {

// The text of a data file; empty (reported as "<path>: <what> cannot be read (...)") when it
// cannot be read.
[[nodiscard]] std::optional<std::string> ReadCarFile(const std::filesystem::path& path, std::string_view what,
                                                     engine::DataIssues& issues);

// The car named by the required field `key` of `object`; empty (reported) when it is missing or
// names no car.
[[nodiscard]] std::optional<TypeCarEnum> ReadCar(engine::DataReader& r, const nlohmann::json& object, std::string_view path,
                                                 std::string_view key = "car");

// The upgrade named by the required field "upgrade" of `object`, which must be one of `category`;
// empty (reported) otherwise.
[[nodiscard]] std::optional<TypeUpgradeCarEnum> ReadUpgrade(engine::DataReader& r, const nlohmann::json& object,
                                                            std::string_view path, TypeCategoryUpgradeCarEnum category);

} // namespace Common::BaseLogic::MetaCar
