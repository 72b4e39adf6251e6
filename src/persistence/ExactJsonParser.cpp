/*
 * Turns JSON text into a tree by feeding nlohmann's SAX events to a builder, which puts each value
 * under the last key read or at the end of the innermost open array. A stack of pointers to the
 * open containers tracks the position, and a parallel stack of place names is kept only when
 * repeated members are to be reported. A handler that returns false stops the parse, and the entry
 * point then drops the partial tree and hands back the stored message.
 */
#include "persistence/ExactJsonParser.h"

#include "engine/util/FloatText.h"

#include <vector>

namespace Common::BaseLogic::Data {
namespace {

using Json = nlohmann::json;

// Builds the tree from the parser's events, like nlohmann's own tree builder, with the number
// and depth rules above.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    // duplicates, when given, collects the places of repeated members (see the header).
    TreeBuilder(Json& root, std::vector<std::string>* duplicates) : _root(root), _duplicates(duplicates) {}

    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool value) override { return Put(value) != nullptr; }
    bool number_integer(number_integer_t value) override { return Put(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Put(value) != nullptr; }

    bool number_float(number_float_t value, const string_t& text) override {
        float single = 0.0f;
        // Going from text to double to float would round twice and could land on a neighbouring
        // float. Widening a float is exact: 0.1 is stored as about 0.10000000149, and casting that
        // back gives the same float.
        if (engine::FloatText::parse(text, single)) {
            return Put(static_cast<double>(single)) != nullptr;
        }
        // Beyond the float range: keep the parser's double, which the reader refuses for a
        // float field and which is a number of the wrong kind for every other field.
        return Put(value) != nullptr;
    }

    bool string(string_t& value) override { return Put(std::move(value)) != nullptr; }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) override {
        // With 64 containers open, the 65th is refused before it is put in the tree.
        if (_stack.size() >= ExactJsonParser::MaxDepth) {
            _error = "nested deeper than " + std::to_string(ExactJsonParser::MaxDepth) + " levels";
            return false;
        }
        // Must run before Put: an array's index is its current size, so after the append List[2]
        // would be named List[3].
        std::string place = Place();
        Json* object = Put(Json::value_t::object);
        Open(object, std::move(place));
        return true;
    }

    bool key(string_t& name) override {
        Json& object = *_stack.back();
        if (_duplicates) {
            const std::string& parent = _places.back();
            _member = parent.empty() ? name : parent + "." + name;
            // Tested before operator[] below creates the member. In {"a":1,"a":2} the second key
            // finds "a" and records it; the slot then points at the existing member, so 2 replaces
            // 1.
            if (object.contains(name)) {
                _duplicates->push_back(_member);
            }
        }
        _slot = &object[name];
        return true;
    }

    bool end_object() override {
        Close();
        return true;
    }

    bool start_array(std::size_t) override {
        if (_stack.size() >= ExactJsonParser::MaxDepth) {
            _error = "nested deeper than " + std::to_string(ExactJsonParser::MaxDepth) + " levels";
            return false;
        }
        std::string place = Place();
        Json* array = Put(Json::value_t::array);
        Open(array, std::move(place));
        return true;
    }

    bool end_array() override {
        Close();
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
    // The place of the value about to be put (kept only when duplicates are collected).
    std::string Place() const {
        if (!_duplicates || _stack.empty()) {
            return {};
        }
        if (_stack.back()->is_array()) {
            return _places.back() + "[" + std::to_string(_stack.back()->size()) + "]";
        }
        return _member;
    }

    void Open(Json* container, std::string place) {
        _stack.push_back(container);
        if (_duplicates) {
            _places.push_back(std::move(place));
        }
    }

    void Close() {
        _stack.pop_back();
        if (_duplicates) {
            _places.pop_back();
        }
    }

    template <class Value>
    Json* Put(Value&& value) {
        if (_stack.empty()) {
            // Parentheses matter here: with braces, nlohmann may wrap the value in a one-element
            // array.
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
    std::vector<std::string>* _duplicates;
    // These pointers stay valid while stacked: an array grows only when it is innermost, after its
    // children were popped, so a reallocation never moves an open container.
    std::vector<Json*> _stack;
    std::vector<std::string> _places; // beside _stack, when duplicates are collected
    std::string _member;              // place of the member whose key was read last
    // Where the next object value goes. Keys of a nested object overwrite it, but the parent's
    // next value always follows a key of its own.
    Json* _slot = nullptr;
    std::string _error;
};

} // namespace

bool ExactJsonParser::Parse(std::string_view text, nlohmann::json& out, std::string& error,
                            std::vector<std::string>* duplicates) {
    out = nullptr;
    if (duplicates) {
        duplicates->clear();
    }
    try {
        TreeBuilder builder(out, duplicates);
        const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
        if (!ok) {
            // A depth refusal stops the parse without a parse_error event, so its message comes
            // from the builder.
            error = builder.Error().empty() ? std::string("not valid JSON") : builder.Error();
            out = nullptr;
            if (duplicates) {
                duplicates->clear();
            }
            return false;
        }
        return true;
    } catch (const std::exception& exception) {
        error = std::string("not valid JSON: ") + exception.what();
    } catch (...) {
        error = "not valid JSON";
    }
    // Reached only after an exception, such as a failed allocation, which may leave a half-built
    // tree.
    out = nullptr;
    return false;
}

} // namespace Common::BaseLogic::Data
