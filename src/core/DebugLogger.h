#pragma once
// DebugLogger: the game's log calls. A coloured line is wrapped in the log viewer's colour markup,
// "<color=#RRGGBB>message</color>", so that the analytics sender's lines stand out.

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace Utilities {

class DebugLogger {
public:
    static void Log(std::string_view message);
    // colour components are 0..1; alpha is dropped from the code.
    static void Log(std::string_view message, const glm::vec4& messageColor);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // "RRGGBB" in upper-case hexadecimal, each channel rounded from 0..1 to 0..255.
    [[nodiscard]] static std::string ColorToHex(const glm::vec4& color);
    [[nodiscard]] static std::string Colored(std::string_view message, const glm::vec4& color);
};

} // namespace Utilities
