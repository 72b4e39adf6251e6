#include "persistence/ExactJsonParser.h"

#include <charconv>
#include <system_error>
#include <vector>

namespace Common::BaseLogic::Data {
namespace {

using Json = nlohmann::json;

// Builds the tree from the parser's events, like nlohmann's own tree builder, with the number
// and depth rules above.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(Json& root) : _root(root) {}

    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool value) override { return Put(value) != nullptr; }
    bool number_integer(number_integer_t value) override { return Put(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Put(value) != nullptr; }

    bool number_float(number_float_t value, const string_t& text) override {
        float single = 0.0f;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        auto [end, error] = std::from_chars(first, last, single);
        if (error == std::errc() && end == last) {
            return Put(static_cast<double>(single)) != nullptr;
        }
        // Beyond the float range: keep the parser's double, which the reader refuses for a
        // float field and which is a number of the wrong kind for every other field.
        return Put(value) != nullptr;
    }

    bool string(string_t& value) override { return Put(std::move(value)) != nullptr; }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) override {
        if (_stack.size() >= ExactJsonParser::MaxDepth) {
            _error = "nested deeper than " + std::to_string(ExactJsonParser::MaxDepth) + " levels";
            return false;
        }
        Json* object = Put(Json::value_t::object);
        _stack.push_back(object);
        return true;
    }

    bool key(string_t& name) override {
        _slot = &(*_stack.back())[name];
        return true;
    }

    bool end_object() override {
        _stack.pop_back();
        return true;
    }

    bool start_array(std::size_t) override {
        if (_stack.size() >= ExactJsonParser::MaxDepth) {
            _error = "nested deeper than " + std::to_string(ExactJsonParser::MaxDepth) + " levels";
            return false;
        }
        Json* array = Put(Json::value_t::array);
        _stack.push_back(array);
        return true;
    }

    bool end_array() override {
        _stack.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& exception) override {
        (void)lastToken;
        _error = "not valid JSON near byte " + std::to_string(position) + ": " + exception.what();
        return false;
    }

    [[nodiscard]] const std::string& Error() const { return _error; }

private:
    template <class Value>
    Json* Put(Value&& value) {
        if (_stack.empty()) {
            _root = Json(std::forward<Value>(value));
            return &_root;
        }
        Json& parent = *_stack.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<Value>(value));
            return &parent.back();
        }
        *_slot = Json(std::forward<Value>(value));
        return _slot;
    }

    Json& _root;
    std::vector<Json*> _stack;
    Json* _slot = nullptr;
    std::string _error;
};

} // namespace

bool ExactJsonParser::Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    out = nullptr;
    try {
        TreeBuilder builder(out);
        const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
        if (!ok) {
            error = builder.Error().empty() ? std::string("not valid JSON") : builder.Error();
            out = nullptr;
            return false;
        }
        return true;
    } catch (const std::exception& exception) {
        error = std::string("not valid JSON: ") + exception.what();
    } catch (...) {
        error = "not valid JSON";
    }
    out = nullptr;
    return false;
}

} // namespace Common::BaseLogic::Data
