/*
 * Builds the JSON text by appending to one string, with the commas worked out here rather than by
 * the caller. Keys and values alike pass through BeforeValue, which consults a stack with one flag
 * per open container and the flag left by Key. Quoting is left to the JSON library.
 */
#include "persistence/JsonWriter.h"

#include "core/utilities/StringParser.h"
#include "engine/services/Log.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Common::BaseLogic::Data {

// Writing 1 and then 2 into an array gives [1,2 because the first call finds the container's flag
// true and clears it, and the second finds it false and adds the comma. At the top level the stack
// is empty and no comma is added.
void JsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_firstInContainer.empty()) {
        if (!_firstInContainer.back()) {
            _text += ',';
        }
        _firstInContainer.back() = false;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _text += '{';
    // Pushed after BeforeValue, so that the comma is judged by the enclosing container and not by
    // the new one.
    _firstInContainer.push_back(true);
}

void JsonWriter::EndObject() {
    _text += '}';
    if (!_firstInContainer.empty()) {
        _firstInContainer.pop_back();
    }
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _text += '[';
    _firstInContainer.push_back(true);
}

void JsonWriter::EndArray() {
    _text += ']';
    if (!_firstInContainer.empty()) {
        _firstInContainer.pop_back();
    }
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendQuoted(name);
    _text += ':';
    // The comma went in before the name, so the value that follows must not add another.
    _afterKey = true;
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 24 characters always hold a 64-bit value
    _text.append(buffer, end);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(value);
}

void JsonWriter::AppendQuoted(std::string_view value) {
    nlohmann::json text = std::string(value);
    _text += text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonWriter::Float(float value, float fallback, std::string_view field) {
    if (!std::isfinite(value)) {
        engine::Log::warning(std::string("save data: field ") + std::string(field) + " is " +
                             (std::isnan(value) ? "not a number" : "infinite") + ", which JSON cannot hold; writing " +
                             Utilities::StringParser::ShortestFloat(fallback) + " instead");
        value = std::isfinite(fallback) ? fallback : 0.0f;
    }
    BeforeValue();
    _text += Utilities::StringParser::ShortestFloat(value);
}

} // namespace Common::BaseLogic::Data
