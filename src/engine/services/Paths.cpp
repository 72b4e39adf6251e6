#include "engine/services/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {
std::filesystem::path& data_override() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& assets_override() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& executable_dir() {
    static std::filesystem::path p;
    return p;
}
constexpr const char* kGameFolder = "carwash";
} // namespace

std::filesystem::path Paths::default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / kGameFolder;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
    }
    // Neither is set (a service account, say): a folder of the user's own under the temporary
    // folder, named after the user so that two users never share one (DataFolder refuses a
    // folder that is not the user's).
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        temp = "/tmp";
    }
    return temp / (std::string(kGameFolder) + "-" + std::to_string(::geteuid()));
}

std::filesystem::path Paths::data_dir() {
    return data_override().empty() ? default_data_dir() : data_override();
}

void Paths::set_data_dir(std::filesystem::path dir) { data_override() = std::move(dir); }

std::filesystem::path Paths::assets_dir() {
    if (!assets_override().empty()) {
        return assets_override();
    }
    if (!executable_dir().empty()) {
        return executable_dir() / "assets";
    }
    return std::filesystem::current_path() / "assets";
}

void Paths::set_assets_dir(std::filesystem::path dir) { assets_override() = std::move(dir); }

void Paths::set_executable(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) {
        self = std::filesystem::absolute(argv0, ec);
    }
    if (!ec) {
        executable_dir() = self.parent_path();
    }
}

} // namespace engine
