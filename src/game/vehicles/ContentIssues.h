#pragma once
// ContentIssues: what was wrong with a data file, collected while it is read and built. Every
// message names the file and the field ("assets/vehicles/Taxi.json: parts[3].size[1]: ...") and
// says how to fix it; each one also goes to the log as it is added. Errors make the content
// unusable (the vehicle is left out), warnings do not (an unknown field is ignored, for example).

#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Game::Content {

class ContentIssues {
public:
    void Error(std::string message);
    void Warning(std::string message);

    [[nodiscard]] bool HasErrors() const { return !_errors.empty(); }
    [[nodiscard]] bool Empty() const { return _errors.empty() && _warnings.empty(); }
    [[nodiscard]] const std::vector<std::string>& Errors() const { return _errors; }
    [[nodiscard]] const std::vector<std::string>& Warnings() const { return _warnings; }
    // True when some error or warning contains `fragment`.
    [[nodiscard]] bool Mentions(std::string_view fragment) const;
    // All messages, one a line, errors first.
    [[nodiscard]] std::string Text() const;

    void Append(const ContentIssues& other);

private:
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
};

} // namespace Common::BaseLogic::Game::Content
