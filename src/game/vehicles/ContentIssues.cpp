/*
 * Keeps error and warning messages in two separate lists, logging each as it is added, and can
 * search, print or merge them.
 */
#include "game/vehicles/ContentIssues.h"

#include "engine/services/Log.h"

namespace Common::BaseLogic::Game::Content {

void ContentIssues::Error(std::string message) {
    // Logging comes before the move, which may leave the message empty.
    engine::Log::error(message);
    _errors.push_back(std::move(message));
}

void ContentIssues::Warning(std::string message) {
    engine::Log::warning(message);
    _warnings.push_back(std::move(message));
}

bool ContentIssues::Mentions(std::string_view fragment) const {
    for (const auto* list : {&_errors, &_warnings}) {
        for (const std::string& m : *list) {
            if (m.find(fragment) != std::string::npos) return true;
        }
    }
    return false;
}

std::string ContentIssues::Text() const {
    std::string out;
    for (const std::string& m : _errors) out += "error: " + m + "\n";
    for (const std::string& m : _warnings) out += "warning: " + m + "\n";
    return out;
}

// Copies the messages without logging them, since Error and Warning already did so when they
// entered the other collection.
void ContentIssues::Append(const ContentIssues& other) {
    _errors.insert(_errors.end(), other._errors.begin(), other._errors.end());
    _warnings.insert(_warnings.end(), other._warnings.begin(), other._warnings.end());
}

} // namespace Common::BaseLogic::Game::Content
