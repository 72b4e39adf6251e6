#pragma once
// ApplicationExt: the version string shown to the player and sent with reports; development
// builds show "test_<version>".

#include <string>

namespace Utilities {

class ApplicationExt {
public:
    [[nodiscard]] static std::string version();
};

} // namespace Utilities
