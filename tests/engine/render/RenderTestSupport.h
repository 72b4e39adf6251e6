#pragma once
// Helpers shared by the render tests: the build's fonts loaded once, and glm comparisons that
// print both sides when they fail.

#include "engine/render/text/FontLibrary.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>

namespace render_test {

// The fonts the build copies into build/assets/fonts, loaded once for the whole run (reading the
// CJK faces costs tens of milliseconds). Check loaded() before use.
engine::render::FontLibrary& fonts();

inline std::string str(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline ::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << str(a) << " vs " << str(b) << " (tolerance " << tolerance << ")";
}

} // namespace render_test
