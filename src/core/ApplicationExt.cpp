/*
 * Asks the engine for the version and build kind on every call, caching nothing.
 */
#include "core/ApplicationExt.h"

#include "engine/services/Application.h"

namespace Utilities {

std::string ApplicationExt::version() {
    std::string v = engine::Application::version();
    return engine::Application::is_development_build() ? "test_" + v : v;
}

} // namespace Utilities
