#pragma once
// Reading the game's data files (JSON) field by field, with one way of reporting what is wrong.
//
// DataIssues collects the problems of one or more files: errors (the entry or the file cannot be
// used) and warnings (something was ignored, such as an unknown field). Every message has the
// form "<file>: <field>: <problem; how to fix it>", with the field as a path into the document
// ("parts[3].size[1]", "sceneries[0].fog.color"), and goes to the log as it is added.
//
// DataReader reads the fields of one file into plain values and reports each problem through its
// DataIssues. Every read_* / field call returns whether the value was good; a wrong value is
// reported and leaves `out` as it was (the caller's default), so a reader may go on after a
// problem and report them all in one go. Readers that leave out a whole entry on its first
// problem compare error_count() before and after reading it.
//
//     engine::DataIssues issues;
//     engine::DataReader r("assets/meta/MetaGameConfig.json", issues);
//     auto root = r.parse_object(text);
//     if (root) r.whole(*root, "", "countToNextStage", config.count, 0, 1000);
//
// BasicDataReader works over nlohmann::json and nlohmann::ordered_json (the latter keeps a file's
// key order, which some readers use); the two are instantiated in DataReader.cpp.

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataIssues {
public:
    void error(std::string message);
    void warning(std::string message);

    [[nodiscard]] bool has_errors() const { return !errors_.empty(); }
    [[nodiscard]] bool empty() const { return errors_.empty() && warnings_.empty(); }
    [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }
    [[nodiscard]] const std::vector<std::string>& warnings() const { return warnings_; }
    // True when some error or warning contains `fragment`.
    [[nodiscard]] bool mentions(std::string_view fragment) const;
    // All messages, one a line, errors first.
    [[nodiscard]] std::string text() const;
    void append(const DataIssues& other);

private:
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

// Which numbers a field takes; the text says it in messages ("in [0, 1]", "above 0").
struct NumberRange {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool lo_open = false; // lo itself is outside
    bool hi_open = false; // hi itself is outside

    [[nodiscard]] static constexpr NumberRange any() { return {}; }
    [[nodiscard]] static constexpr NumberRange between(double lo, double hi) { return {lo, hi, false, false}; }
    [[nodiscard]] static constexpr NumberRange at_least(double lo) {
        return {lo, std::numeric_limits<double>::infinity(), false, false};
    }
    [[nodiscard]] static constexpr NumberRange above(double lo) {
        return {lo, std::numeric_limits<double>::infinity(), true, false};
    }
    [[nodiscard]] bool holds(double v) const {
        return (lo_open ? v > lo : v >= lo) && (hi_open ? v < hi : v <= hi);
    }
    [[nodiscard]] std::string text() const;
};

// A name a data file may write for a value of an enumeration.
template <class E>
struct NamedValue {
    std::string_view name;
    E value;
};

enum class Need { Optional, Required };

// Which colour forms a field takes: "#RRGGBB" always, "#RRGGBBAA" when alpha is allowed.
enum class ColorForm { Rgb, RgbOrRgba };

template <class Json>
class BasicDataReader {
public:
    BasicDataReader(std::string file, DataIssues& issues) : file_(std::move(file)), issues_(issues) {}

    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] DataIssues& issues() const { return issues_; }

    // [SECTION] reporting
    // "<file>: <field>: <problem>"; an empty field reports on the file as a whole.
    void error(std::string_view field, std::string_view problem);
    void warning(std::string_view field, std::string_view problem);
    // Errors reported through this reader so far.
    [[nodiscard]] std::size_t error_count() const { return errors_; }
    [[nodiscard]] bool failed() const { return errors_ > 0; }

    // Field paths: path("parts[2]", "size") is "parts[2].size", path("", "size") is "size";
    // index("parts", 2) is "parts[2]".
    [[nodiscard]] static std::string path(std::string_view parent, std::string_view key);
    [[nodiscard]] static std::string index(std::string_view parent, std::size_t i);
    // What a value is, for messages: "a list", "the text 'x'", "true/false", "3.5".
    [[nodiscard]] static std::string describe(const Json& value);

    // [SECTION] the document
    // Parses the text; a syntax error is reported with its line and column, and a document that
    // is not an object too (`expected` goes on "one JSON object ...", e.g. "like {\"clips\": {}}").
    [[nodiscard]] std::optional<Json> parse_object(std::string_view text, std::string_view expected = {});

    [[nodiscard]] const Json* find(const Json& object, std::string_view key) const;
    // Warns about every key of `object` not in `known`: most likely a misspelt field.
    void unknown_keys(const Json& object, std::string_view path, std::initializer_list<std::string_view> known);

    // [SECTION] values (a value of a list, or a field already found)
    bool read_number(const Json& value, std::string_view field, double& out, NumberRange range = {});
    bool read_number(const Json& value, std::string_view field, float& out, NumberRange range = {});
    bool read_whole(const Json& value, std::string_view field, std::int64_t& out, std::int64_t lo, std::int64_t hi);
    bool read_whole(const Json& value, std::string_view field, int& out, std::int64_t lo, std::int64_t hi);
    bool read_text(const Json& value, std::string_view field, std::string& out, bool non_empty = false);
    bool read_flag(const Json& value, std::string_view field, bool& out);
    bool read_color(const Json& value, std::string_view field, glm::vec4& out, ColorForm form = ColorForm::Rgb);
    bool read_color(const Json& value, std::string_view field, glm::vec3& out);
    // A list of exactly `count` numbers.
    bool read_numbers(const Json& value, std::string_view field, float* out, std::size_t count, NumberRange range = {});
    // One of `names`; the message lists them all.
    template <class E>
    bool read_choice(const Json& value, std::string_view field, E& out, std::span<const NamedValue<E>> names) {
        std::vector<std::string_view> list;
        list.reserve(names.size());
        for (const auto& n : names) list.push_back(n.name);
        const std::optional<std::size_t> at = read_name(value, field, list);
        if (!at) return false;
        out = names[*at].value;
        return true;
    }
    // The index of the name in `names`, or empty (reported).
    std::optional<std::size_t> read_name(const Json& value, std::string_view field, std::span<const std::string_view> names);

    // [SECTION] fields of an object: absent keeps `out` (an error when required)
    bool number(const Json& object, std::string_view path, std::string_view key, double& out, NumberRange range = {},
                Need need = Need::Optional);
    bool number(const Json& object, std::string_view path, std::string_view key, float& out, NumberRange range = {},
                Need need = Need::Optional);
    bool whole(const Json& object, std::string_view path, std::string_view key, int& out, std::int64_t lo, std::int64_t hi,
               Need need = Need::Optional);
    bool whole(const Json& object, std::string_view path, std::string_view key, std::int64_t& out, std::int64_t lo,
               std::int64_t hi, Need need = Need::Optional);
    bool text(const Json& object, std::string_view path, std::string_view key, std::string& out,
              Need need = Need::Optional, bool non_empty = false);
    bool flag(const Json& object, std::string_view path, std::string_view key, bool& out, Need need = Need::Optional);
    bool color(const Json& object, std::string_view path, std::string_view key, glm::vec4& out,
               ColorForm form = ColorForm::Rgb, Need need = Need::Optional);
    bool color(const Json& object, std::string_view path, std::string_view key, glm::vec3& out,
               Need need = Need::Optional);
    bool numbers(const Json& object, std::string_view path, std::string_view key, float* out, std::size_t count,
                 NumberRange range = {}, Need need = Need::Optional);
    template <class E>
    bool choice(const Json& object, std::string_view path, std::string_view key, E& out,
                std::span<const NamedValue<E>> names, Need need = Need::Optional) {
        const Json* v = present(object, path, key, need, "");
        return v ? read_choice(*v, BasicDataReader::path(path, key), out, names) : need == Need::Optional;
    }
    // An object (or a list) field; null when absent (an error when required) or of another kind.
    const Json* object(const Json& object, std::string_view path, std::string_view key, Need need = Need::Optional,
                       std::string_view example = {});
    const Json* list(const Json& object, std::string_view path, std::string_view key, Need need = Need::Optional,
                     std::string_view example = {});

private:
    // The field, or null; a missing required field is reported ("is missing; give <what>").
    const Json* present(const Json& object, std::string_view path, std::string_view key, Need need,
                        std::string_view what);

    std::string file_;
    DataIssues& issues_;
    std::size_t errors_ = 0;
};

using DataReader = BasicDataReader<nlohmann::json>;
using OrderedDataReader = BasicDataReader<nlohmann::ordered_json>;

extern template class BasicDataReader<nlohmann::json>;
extern template class BasicDataReader<nlohmann::ordered_json>;

} // namespace engine
