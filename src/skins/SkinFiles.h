#pragma once
// The skins' data files read whole: the text of a file, or empty with a log line that names the
// file and says what it was for.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Skins {

[[nodiscard]] std::optional<std::string> ReadSkinFile(const std::filesystem::path& path, std::string_view what);

} // namespace Common::BaseLogic::Skins
