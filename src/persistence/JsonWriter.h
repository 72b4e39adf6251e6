#pragma once
// JsonWriter: writes compact JSON (no spaces, no line breaks) member by member, in the order the
// caller gives them; the save file's member order is fixed, so the records write themselves
// through this rather than through a map. Numbers are written independently of the C++ locale:
// integers as decimal digits, floats as the shortest text that reads back as exactly the same
// float. A float that is not finite has no JSON form: the writer puts the caller's fallback
// there instead and logs the field.
//
// Calls must nest properly (a Key before every value inside an object); the writer does not
// check it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Data {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Int(std::int64_t value);
    void Bool(bool value);
    // Escaped as JSON requires; bytes that are not UTF-8 are written as U+FFFD.
    void String(std::string_view value);
    // field names the value in the log when it is not finite and fallback is written instead.
    void Float(float value, float fallback, std::string_view field);

    [[nodiscard]] const std::string& Text() const { return _text; }
    [[nodiscard]] std::string TakeText() { return std::move(_text); }

private:
    void BeforeValue();
    void AppendQuoted(std::string_view value);

    std::string _text;
    std::vector<bool> _firstInContainer;
    bool _afterKey = false;
};

} // namespace Common::BaseLogic::Data
