/*
 * Turns names in the cars' JSON data into enum values, and data files into text, for the readers
 * that share these steps. A failure is recorded as an issue first and then returned as an empty
 * optional, so a caller need only skip the entry or stop, without reporting it again.
 */
#include "meta/car/CarDataFields.h"

#include "engine/services/Files.h"
#include "meta/car/CarNames.h"

namespace Common::BaseLogic::MetaCar {

std::optional<std::string> ReadCarFile(const std::filesystem::path& path, std::string_view what, engine::DataIssues& issues) {
    auto read = engine::Files::read_file(path.string());
    if (!read.ok) {
        issues.error(path.string() + ": " + std::string(what) + " cannot be read (" + read.error + ")");
        return std::nullopt;
    }
    return std::move(read.contents);
}

std::optional<TypeCarEnum> ReadCar(engine::DataReader& r, const nlohmann::json& object, std::string_view path, std::string_view key) {
    std::string name;
    if (!r.text(object, path, key, name, engine::Need::Required)) return std::nullopt;
    const auto car = ParseCarName(name);
    // An unknown name is reported here and then returned as the empty `car`.
    if (!car) r.error(engine::DataReader::path(path, key), "unknown car '" + name + "'; use one of " + KnownCarNames());
    return car;
}

std::optional<TypeUpgradeCarEnum> ReadUpgrade(engine::DataReader& r, const nlohmann::json& object, std::string_view path,
                                              TypeCategoryUpgradeCarEnum category) {
    std::string name;
    if (!r.text(object, path, "upgrade", name, engine::Need::Required)) return std::nullopt;
    const auto upgrade = ParseUpgradeName(name);
    // The null test comes first because CategoryOf needs a value. A real upgrade of another
    // category is refused just like an unknown name, so a spoiler listed under wheels does not get
    // through.
    if (!upgrade || CategoryOf(*upgrade) != category) {
        const std::string kind(CategoryName(category));
        r.error(engine::DataReader::path(path, "upgrade"), "'" + name + "' is not a " + kind + " upgrade; use " +
                                                               UpgradeName(BaseUpgrade(category)) + " to " + kind + "5");
        return std::nullopt;
    }
    return upgrade;
}

} // namespace Common::BaseLogic::MetaCar
