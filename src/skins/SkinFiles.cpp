/*
 * Reads a whole file into a string; on failure it logs the path, the caller's word for the content
 * and the reason, and returns nothing.
 */
#include "skins/SkinFiles.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"

namespace Common::BaseLogic::Skins {

std::optional<std::string> ReadSkinFile(const std::filesystem::path& path, std::string_view what) {
    auto read = engine::Files::read_file(path.string());
    if (!read.ok) {
        engine::Log::error(path.string() + ": " + std::string(what) + " cannot be read (" + read.error + ")");
        return std::nullopt;
    }
    return std::move(read.contents);
}

} // namespace Common::BaseLogic::Skins
