/*
 * Turns the fields of a JSON document into plain C++ values and words a message for each problem
 * it finds. Text enters through parse_object; the caller hands the root, or an object reached
 * through object() or list(), to the field calls. Those look the key up with present(), build the
 * field's path and pass the value to the matching read_* call, which checks its kind first, then
 * its range or form, and writes the result last. Messages gather in a DataIssues held by
 * reference, which must outlive the reader and may serve several readers, while each reader counts
 * its own errors.
 */
#include "engine/services/DataReader.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// %g keeps six significant digits, so 1234567 appears in a message as 1.23457e+06. The longest
// results, such as -1.79769e+308, fit well within the 32 bytes.
std::string format_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string quote(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string name_list(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Returns -1 for anything but a hex digit, so callers must test the sign before they use the
// result.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string line_and_column(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < std::min(byte, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

// [SECTION] DataIssues

void DataIssues::error(std::string message) {
    // Logging has to come before the push: the move may leave message empty.
    Log::error(message);
    errors_.push_back(std::move(message));
}

void DataIssues::warning(std::string message) {
    Log::warning(message);
    warnings_.push_back(std::move(message));
}

// Searches the messages as they were added. The "error: " and "warning: " prefixes are put on only
// by text(), so they cannot be found here. The match is case-sensitive.
bool DataIssues::mentions(std::string_view fragment) const {
    for (const auto* list : {&errors_, &warnings_}) {
        for (const std::string& m : *list) {
            if (m.find(fragment) != std::string::npos) return true;
        }
    }
    return false;
}

std::string DataIssues::text() const {
    std::string out;
    for (const std::string& m : errors_) out += "error: " + m + "\n";
    for (const std::string& m : warnings_) out += "warning: " + m + "\n";
    return out;
}

// Copies the messages without logging them, since error() and warning() did that when they were
// first added. The error counts of readers do not change either. `other` must be a different
// object, because a vector may not insert a range of itself.
void DataIssues::append(const DataIssues& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
    warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
}

// An infinite end counts as no limit, and its open flag is then ignored. between(0, 1) gives "in
// [0, 1]", above(0) gives "above 0" and at_least(2) gives "2 or more". The words are made to
// follow "give a number" or "a number", so keep them fitting after both.
std::string NumberRange::text() const {
    const bool low = std::isfinite(lo), high = std::isfinite(hi);
    if (low && high) {
        return std::string(lo_open ? "in (" : "in [") + format_number(lo) + ", " + format_number(hi) + (hi_open ? ")" : "]");
    }
    if (low) return lo_open ? "above " + format_number(lo) : format_number(lo) + " or more";
    if (high) return hi_open ? "below " + format_number(hi) : format_number(hi) + " or less";
    return "of any size";
}

// [SECTION] reporting

template <class Json>
void BasicDataReader<Json>::error(std::string_view field, std::string_view problem) {
    // Counted here and not taken from issues_, which may also hold the errors of other readers.
    // Warnings leave the count alone, so an entry with only an unknown field is not taken for a
    // failed one.
    ++errors_;
    issues_.error(file_ + ": " + (field.empty() ? "" : std::string(field) + ": ") + std::string(problem));
}

template <class Json>
void BasicDataReader<Json>::warning(std::string_view field, std::string_view problem) {
    issues_.warning(file_ + ": " + (field.empty() ? "" : std::string(field) + ": ") + std::string(problem));
}

template <class Json>
std::string BasicDataReader<Json>::path(std::string_view parent, std::string_view key) {
    return parent.empty() ? std::string(key) : std::string(parent) + "." + std::string(key);
}

template <class Json>
std::string BasicDataReader<Json>::index(std::string_view parent, std::size_t i) {
    return std::string(parent) + "[" + std::to_string(i) + "]";
}

template <class Json>
std::string BasicDataReader<Json>::describe(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "true/false";
    // Whole numbers pass through double too, so large ones are shown rounded to six digits.
    if (j.is_number()) return format_number(j.template get<double>());
    if (j.is_string()) return "the text " + quote(j.template get<std::string>());
    if (j.is_array()) return "a list";
    return "an object";
}

// [SECTION] the document

template <class Json>
std::optional<Json> BasicDataReader<Json>::parse_object(std::string_view text, std::string_view expected) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const typename Json::parse_error& e) {
        // The library puts its own error id and position in front of the message. The text is cut
        // to start at "syntax error", since the position is given separately; without that phrase
        // the whole message stays.
        std::string what = e.what();
        if (const std::size_t at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        error("", "not valid JSON at " + line_and_column(text, e.byte == 0 ? 0 : e.byte - 1) + " (" + what +
                      "); fix the file's syntax");
        return std::nullopt;
    }
    // Valid JSON may also be a list or a single value at the top. The field calls need an object,
    // so this is refused once here; otherwise each required field would be reported as missing.
    if (!root.is_object()) {
        error("", "the file must hold one JSON object" + (expected.empty() ? std::string() : " " + std::string(expected)) +
                      ", not " + describe(root));
        return std::nullopt;
    }
    return root;
}

template <class Json>
const Json* BasicDataReader<Json>::find(const Json& object, std::string_view key) const {
    // Something that is not an object simply has no fields, and nothing is reported. The pointer
    // returned below points into the document, so it holds only while that document lives
    // unchanged. A key written with the value null is found: it counts as present and fails the
    // kind check later.
    if (!object.is_object()) return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

template <class Json>
void BasicDataReader<Json>::unknown_keys(const Json& object, std::string_view path_to,
                                         std::initializer_list<std::string_view> known) {
    // Looks at this one level only; nested objects need their own call with their own list of
    // names. A value that is not an object is passed over in silence.
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        warning(path(path_to, it.key()), "unknown field, ignored; the known fields here are " + list);
    }
}

template <class Json>
const Json* BasicDataReader<Json>::present(const Json& object, std::string_view path_to, std::string_view key, Need need,
                                           std::string_view what) {
    // Null is returned for an absent field whether or not it was required; only the required case
    // is reported. Callers must therefore look at `need` to tell the two apart, and must not
    // report the missing field again.
    const Json* v = find(object, key);
    if (!v && need == Need::Required) {
        error(path(path_to, key), what.empty() ? std::string("is missing") : "is missing; give " + std::string(what));
    }
    return v;
}

// [SECTION] values

namespace {
// The number a value holds, reported when it is none or not finite (also as a float, when the
// field is one).
template <class Json, class Reader>
std::optional<double> finite_number(Reader& reader, const Json& value, std::string_view field, bool as_float) {
    // The kind is tested before get<double>(), which would throw on a text or a list.
    if (!value.is_number()) {
        reader.error(field, "must be a number, not " + Reader::describe(value));
        return std::nullopt;
    }
    const double v = value.template get<double>();
    // A value can be finite as a double and still too large for a float: 1e39 is above the float
    // limit of about 3.4e38 and would be stored as infinity.
    if (!std::isfinite(v) || (as_float && !std::isfinite(static_cast<float>(v)))) {
        reader.error(field, "is not a finite number");
        return std::nullopt;
    }
    return v;
}
} // namespace

template <class Json>
bool BasicDataReader<Json>::read_number(const Json& value, std::string_view field, double& out, NumberRange range) {
    const std::optional<double> v = finite_number(*this, value, field, false);
    if (!v) return false;
    if (!range.holds(*v)) {
        error(field, format_number(*v) + " is out of range; give a number " + range.text());
        return false;
    }
    out = *v;
    return true;
}

// The range is tested on the float, because that is the value stored. With a range above 0, 1e-50
// becomes 0 as a float and is refused, though the double would have passed. In the same way
// 1.00000001 rounds to 1 and passes an upper limit of 1.
template <class Json>
bool BasicDataReader<Json>::read_number(const Json& value, std::string_view field, float& out, NumberRange range) {
    const std::optional<double> v = finite_number(*this, value, field, true);
    if (!v) return false;
    const float f = static_cast<float>(*v);
    if (!range.holds(f)) {
        error(field, format_number(f) + " is out of range; give a number " + range.text());
        return false;
    }
    out = f;
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_whole(const Json& value, std::string_view field, std::int64_t& out, std::int64_t lo,
                                       std::int64_t hi) {
    if (!value.is_number_integer() && !value.is_number_unsigned()) {
        // 3.0 is a whole number written with a point; 3.5 is not.
        const bool integral = value.is_number_float() && std::isfinite(value.template get<double>()) &&
                              std::floor(value.template get<double>()) == value.template get<double>() &&
                              std::abs(value.template get<double>()) < 9e15;
        // The limit of 9e15 lies just under 2^53, about 9.007e15, up to which a double holds every
        // whole number exactly. It also keeps the later cast to 64 bits in range. So 3.0 and 1e3
        // are taken, while 3.5 and 1e16 are refused.
        if (!integral) {
            error(field, "must be a whole number, not " + describe(value));
            return false;
        }
    }
    std::int64_t n = 0;
    // Unsigned has to be asked first, since is_number_integer() is true for unsigned values as
    // well.
    if (value.is_number_unsigned()) {
        const auto u = value.template get<unsigned long long>();
        // Values above the signed limit are clamped to it, because a plain cast would turn
        // 18446744073709551615 into -1, which a range might allow. The clamped number then goes
        // through the range test like any other, and it is the one shown in the message.
        n = u > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                                      : static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.template get<std::int64_t>();
    } else {
        n = static_cast<std::int64_t>(value.template get<double>());
    }
    // Both limits belong to the range.
    if (n < lo || n > hi) {
        error(field, std::to_string(n) + " is out of range; give a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(hi));
        return false;
    }
    out = n;
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_whole(const Json& value, std::string_view field, int& out, std::int64_t lo, std::int64_t hi) {
    // The limits are narrowed to what an int holds, so the cast at the end cannot lose anything.
    // With hi at the 64-bit maximum, 3000000000 is refused and the message names 2147483647 as the
    // upper limit.
    lo = std::max(lo, static_cast<std::int64_t>(std::numeric_limits<int>::min()));
    hi = std::min(hi, static_cast<std::int64_t>(std::numeric_limits<int>::max()));
    std::int64_t n = out;
    if (!read_whole(value, field, n, lo, hi)) return false;
    out = static_cast<int>(n);
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_text(const Json& value, std::string_view field, std::string& out, bool non_empty) {
    if (!value.is_string()) {
        error(field, "must be a text, not " + describe(value));
        return false;
    }
    std::string s = value.template get<std::string>();
    // Only a text of length zero counts as empty; one made of blanks passes.
    if (non_empty && s.empty()) {
        error(field, "must not be empty");
        return false;
    }
    out = std::move(s);
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_flag(const Json& value, std::string_view field, bool& out) {
    if (!value.is_boolean()) {
        error(field, "must be true or false, not " + describe(value));
        return false;
    }
    out = value.template get<bool>();
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_color(const Json& value, std::string_view field, glm::vec4& out, ColorForm form) {
    const char* how = form == ColorForm::Rgb ? "write it as \"#RRGGBB\", e.g. \"#FFC21A\""
                                             : "write it as \"#RRGGBB\" or \"#RRGGBBAA\", e.g. \"#FFC21A\"";
    if (!value.is_string()) {
        error(field, "must be a colour text, not " + describe(value) + "; " + how);
        return false;
    }
    const std::string s = value.template get<std::string>();
    // Length 7 is '#' with three pairs of digits, length 9 adds the alpha pair. The fixed lengths
    // also make sure that the loop below meets whole pairs only.
    bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || (form == ColorForm::RgbOrRgba && s.size() == 9));
    // Starting at 1 makes the colour opaque when no alpha pair is written.
    glm::vec4 c(1.0f);
    // i stands on the first digit of a pair at 1, 3, 5 and 7, and i / 2 gives the channel 0 to 3.
    // "#FFC21A" gives 255, 194 and 26, stored as 1.0, about 0.761 and about 0.102.
    for (std::size_t i = 1; ok && i + 1 < s.size(); i += 2) {
        const int hi = hex_digit(s[i]);
        const int lo = hex_digit(s[i + 1]);
        ok = hi >= 0 && lo >= 0;
        // After a bad digit this stores a meaningless number, but ok is false by then, so the loop
        // ends and c never reaches `out`.
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) {
        error(field, quote(s) + " is not a colour; " + how);
        return false;
    }
    out = c;
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_color(const Json& value, std::string_view field, glm::vec3& out) {
    glm::vec4 c(out, 1.0f);
    // Only the six-digit form is accepted here, as a vec3 has no place for alpha.
    if (!read_color(value, field, c, ColorForm::Rgb)) return false;
    out = glm::vec3(c);
    return true;
}

template <class Json>
bool BasicDataReader<Json>::read_numbers(const Json& value, std::string_view field, float* out, std::size_t count,
                                         NumberRange range) {
    // The length is checked before anything is read, so value[i] stays inside the list and `out`
    // is never partly filled from a short one.
    if (!value.is_array() || value.size() != count) {
        error(field, "must be a list of " + std::to_string(count) + " numbers, not " +
                         (value.is_array() ? "a list of " + std::to_string(value.size()) : describe(value)));
        return false;
    }
    // Works on a copy, so that one bad number leaves all of `out` unchanged. The copy is made from
    // `out` itself, which must therefore already point to `count` initialised floats.
    std::vector<float> read(out, out + count);
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        // read_number stands left of && on purpose: the other way round, the first bad number
        // would stop the rest from being checked. Each bad one is reported under its own index,
        // such as "size[1]".
        ok = read_number(value[i], index(field, i), read[i], range) && ok;
    }
    if (ok) std::copy(read.begin(), read.end(), out);
    return ok;
}

template <class Json>
std::optional<std::size_t> BasicDataReader<Json>::read_name(const Json& value, std::string_view field,
                                                            std::span<const std::string_view> names) {
    if (!value.is_string()) {
        error(field, "must be one of " + name_list(names) + ", not " + describe(value));
        return std::nullopt;
    }
    const std::string s = value.template get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact, including case, and the first of two equal names wins. read_choice
        // builds `names` in the order of its own table and uses this index to pick the value, so
        // the two must keep the same order.
        if (names[i] == s) return i;
    }
    error(field, "unknown name " + quote(s) + "; use one of " + name_list(names));
    return std::nullopt;
}

// [SECTION] fields

template <class Json>
bool BasicDataReader<Json>::number(const Json& object, std::string_view path_to, std::string_view key, double& out,
                                   NumberRange range, Need need) {
    // This call and the field calls after it share one pattern: present() finds the field and
    // reports a missing required one, then the read_* call checks the value under its full path.
    const Json* v = present(object, path_to, key, need, "a number " + range.text());
    // An absent optional field counts as good and returns true with `out` untouched. An absent
    // required one returns false, already reported by present().
    return v ? read_number(*v, path(path_to, key), out, range) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::number(const Json& object, std::string_view path_to, std::string_view key, float& out,
                                   NumberRange range, Need need) {
    const Json* v = present(object, path_to, key, need, "a number " + range.text());
    return v ? read_number(*v, path(path_to, key), out, range) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::whole(const Json& object, std::string_view path_to, std::string_view key, int& out,
                                  std::int64_t lo, std::int64_t hi, Need need) {
    // The limits are not part of this text; they are named only when a value falls outside them.
    const Json* v = present(object, path_to, key, need, "a whole number");
    return v ? read_whole(*v, path(path_to, key), out, lo, hi) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::whole(const Json& object, std::string_view path_to, std::string_view key, std::int64_t& out,
                                  std::int64_t lo, std::int64_t hi, Need need) {
    const Json* v = present(object, path_to, key, need, "a whole number");
    return v ? read_whole(*v, path(path_to, key), out, lo, hi) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::text(const Json& object, std::string_view path_to, std::string_view key, std::string& out,
                                 Need need, bool non_empty) {
    // With no description given, a missing required text is reported as just "is missing".
    const Json* v = present(object, path_to, key, need, "");
    return v ? read_text(*v, path(path_to, key), out, non_empty) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::flag(const Json& object, std::string_view path_to, std::string_view key, bool& out,
                                 Need need) {
    const Json* v = present(object, path_to, key, need, "true or false");
    return v ? read_flag(*v, path(path_to, key), out) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::color(const Json& object, std::string_view path_to, std::string_view key, glm::vec4& out,
                                  ColorForm form, Need need) {
    const Json* v = present(object, path_to, key, need, "a colour \"#RRGGBB\"");
    return v ? read_color(*v, path(path_to, key), out, form) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::color(const Json& object, std::string_view path_to, std::string_view key, glm::vec3& out,
                                  Need need) {
    const Json* v = present(object, path_to, key, need, "a colour \"#RRGGBB\"");
    return v ? read_color(*v, path(path_to, key), out) : need == Need::Optional;
}

template <class Json>
bool BasicDataReader<Json>::numbers(const Json& object, std::string_view path_to, std::string_view key, float* out,
                                    std::size_t count, NumberRange range, Need need) {
    const Json* v = present(object, path_to, key, need, "a list of " + std::to_string(count) + " numbers");
    return v ? read_numbers(*v, path(path_to, key), out, count, range) : need == Need::Optional;
}

template <class Json>
const Json* BasicDataReader<Json>::object(const Json& parent, std::string_view path_to, std::string_view key, Need need,
                                          std::string_view example) {
    const Json* v = present(parent, path_to, key, need, example.empty() ? "an object" : "an object like " + std::string(example));
    // Null can mean an absent optional field, an absent required one or a value of the wrong kind.
    // Only the last two are reported, so a caller who must tell them apart compares error_count()
    // before and after.
    if (v && !v->is_object()) {
        error(path(path_to, key), "must be an object" + (example.empty() ? std::string() : " like " + std::string(example)) +
                                      ", not " + describe(*v));
        return nullptr;
    }
    return v;
}

template <class Json>
const Json* BasicDataReader<Json>::list(const Json& parent, std::string_view path_to, std::string_view key, Need need,
                                        std::string_view example) {
    const Json* v = present(parent, path_to, key, need, example.empty() ? "a list" : "a list like " + std::string(example));
    // As in object(), the wrong kind is an error even for an optional field. An empty list is
    // accepted and returned, so callers that need entries must check the size themselves.
    if (v && !v->is_array()) {
        error(path(path_to, key), "must be a list" + (example.empty() ? std::string() : " like " + std::string(example)) +
                                      ", not " + describe(*v));
        return nullptr;
    }
    return v;
}

// The member bodies above are visible only in this source file, and the header declares both
// versions as extern templates. These two lines produce the code that other sources link to; a
// reader over a further Json type needs its own line here, or its calls do not link.
template class BasicDataReader<nlohmann::json>;
template class BasicDataReader<nlohmann::ordered_json>;

} // namespace engine
