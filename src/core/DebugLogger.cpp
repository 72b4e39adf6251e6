/*
 * Forwards messages to the engine log, with the coloured overload first wrapping the text through
 * Colored, which gets its code from ColorToHex.
 */
#include "core/DebugLogger.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Utilities {

void DebugLogger::Log(std::string_view message) { engine::Log::info(message); }

void DebugLogger::Log(std::string_view message, const glm::vec4& messageColor) {
    engine::Log::info(Colored(message, messageColor));
}

void DebugLogger::LogWarning(std::string_view message) { engine::Log::warning(message); }

void DebugLogger::LogError(std::string_view message) { engine::Log::error(message); }

std::string DebugLogger::ColorToHex(const glm::vec4& color) {
    auto channel = [](float v) {
        // Clamping would let NaN through to lround, whose result is then unspecified; infinities
        // also become 0, not 255.
        if (!std::isfinite(v)) {
            v = 0.0f;
        }
        // For example, 0.5 gives 127.5, which rounds to 128 and prints as 80.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Six digits and the terminator need seven bytes.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return buffer;
}

std::string DebugLogger::Colored(std::string_view message, const glm::vec4& color) {
    std::string out = "<color=#";
    out += ColorToHex(color);
    out += ">";
    out += message;
    out += "</color>";
    return out;
}

} // namespace Utilities
