#pragma once
// ScopedDataDir: points the game's data folder at a fresh temporary folder for one test and puts
// the previous folder back afterwards, so no test writes into the user's data or into another
// test's folder.

#include "engine/services/Paths.h"
#include "support/TempDir.h"

namespace test_support {

class ScopedDataDir {
public:
    ScopedDataDir() : previous_(engine::Paths::data_dir()) { engine::Paths::set_data_dir(dir_.path()); }
    ~ScopedDataDir() { engine::Paths::set_data_dir(previous_); }
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    [[nodiscard]] std::string path() const { return dir_.path(); }
    [[nodiscard]] std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

} // namespace test_support
