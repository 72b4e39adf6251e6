#pragma once
// Paths: where the game reads its assets and keeps its data.
//
// The data folder is $XDG_DATA_HOME/carwash, else ~/.local/share/carwash, as desktop programs do,
// else (neither set) carwash-<user id> in the temporary folder; a command-line flag (and tests)
// can point it elsewhere. The game checks it with DataFolder before using it. The assets folder
// is the "assets" folder beside the executable unless set.

#include <filesystem>

namespace engine {

class Paths {
public:
    [[nodiscard]] static std::filesystem::path data_dir();
    static void set_data_dir(std::filesystem::path dir);
    [[nodiscard]] static std::filesystem::path assets_dir();
    static void set_assets_dir(std::filesystem::path dir);
    // Called once by main with argv[0], so the assets beside the executable are found.
    static void set_executable(const char* argv0);

    // The default data folder from the environment (without an override).
    [[nodiscard]] static std::filesystem::path default_data_dir();
};

} // namespace engine
