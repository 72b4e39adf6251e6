// Fuzz target of the layers under the save reader: the UTF-8 check and the JSON reader
// (ExactJsonParser). Arbitrary bytes must never crash it, hang it, leak or throw, and:
// - the UTF-8 check agrees with the JSON library's own UTF-8 decoder, and the offset it reports
//   is where the well-formed part of the text ends;
// - the JSON reader accepts exactly the documents the JSON library accepts, less those nested
//   deeper than ExactJsonParser::MaxDepth; a failure leaves null behind and says why;
// - a tree read holds every fractional number as a float's exact value (or, beyond the float
//   range, as the library's double, or, below the smallest float, as something that rounds to
//   zero), and the same value the library reads, to within a float's last digit;
// - a tree read, written out again, reads back as the same tree.
//
// Index
//   [SECTION] Trees
//   [SECTION] Entry point

#include "persistence/ExactJsonParser.h"
#include "persistence/Utf8.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using Common::BaseLogic::Data::ExactJsonParser;
using Common::BaseLogic::Data::Utf8;
using Json = nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view input) {
    std::fprintf(stderr, "JSON reader check failed: %s\ninput (%zu bytes): %.*s\n", what.c_str(), input.size(),
                 static_cast<int>(input.size() > 2000 ? 2000 : input.size()), input.data());
    std::abort();
}

// [SECTION] Trees

// Containers nested around the deepest value: 0 for a scalar, 1 for [] or {}.
std::size_t Depth(const Json& value) {
    if (!value.is_structured()) {
        return 0;
    }
    std::size_t deepest = 0;
    for (const Json& child : value) {
        const std::size_t d = Depth(child);
        deepest = d > deepest ? d : deepest;
    }
    return deepest + 1;
}

bool IsFloatExact(double d) { return static_cast<double>(static_cast<float>(d)) == d; }

// A fractional number as the reader must hold it.
bool IsHeldAsFloat(double d) {
    return IsFloatExact(d) || !(std::fabs(d) <= static_cast<double>(FLT_MAX)) || static_cast<float>(d) == 0.0f;
}

// The reader's number beside the library's double. Where the reader kept a float, it is the
// float nearest the library's double or one of its neighbours: the library rounds the text to a
// double first and the reader rounds it to a float directly, which may differ by one step when
// the text lies near the middle between two floats. Where it kept a double (beyond the float
// range, or below the smallest float), it is the library's own.
bool IsNearlySameNumber(double ours, double theirs) {
    if (!IsFloatExact(ours)) {
        return ours == theirs;
    }
    // A text just past the largest float may still round to it.
    const float rounded = std::fabs(theirs) > static_cast<double>(FLT_MAX) ? (theirs > 0 ? FLT_MAX : -FLT_MAX)
                                                                          : static_cast<float>(theirs);
    const float below = std::nextafter(rounded, -FLT_MAX);
    const float above = std::nextafter(rounded, FLT_MAX);
    return ours == static_cast<double>(rounded) || ours == static_cast<double>(below) ||
           ours == static_cast<double>(above);
}

// Walks the reader's tree beside the library's. Returns the path of the first difference, or an
// empty text when they agree.
std::string Compare(const Json& ours, const Json& theirs, const std::string& path) {
    if (ours.is_number_float() || theirs.is_number_float()) {
        if (!ours.is_number_float() || !theirs.is_number_float()) {
            return path + ": a number of another kind";
        }
        const double d = ours.get<double>();
        if (!IsHeldAsFloat(d)) {
            return path + ": " + ours.dump() + " is not held as a float";
        }
        if (!IsNearlySameNumber(d, theirs.get<double>())) {
            return path + ": " + ours.dump() + " where the library reads " + theirs.dump();
        }
        return {};
    }
    if (ours.type() != theirs.type()) {
        return path + ": " + ours.type_name() + " where the library reads " + theirs.type_name();
    }
    if (ours.is_array()) {
        if (ours.size() != theirs.size()) {
            return path + ": " + std::to_string(ours.size()) + " elements where the library reads " +
                   std::to_string(theirs.size());
        }
        for (std::size_t i = 0; i < ours.size(); ++i) {
            std::string difference = Compare(ours[i], theirs[i], path + "[" + std::to_string(i) + "]");
            if (!difference.empty()) {
                return difference;
            }
        }
        return {};
    }
    if (ours.is_object()) {
        if (ours.size() != theirs.size()) {
            return path + ": " + std::to_string(ours.size()) + " members where the library reads " +
                   std::to_string(theirs.size());
        }
        for (auto it = ours.begin(); it != ours.end(); ++it) {
            auto other = theirs.find(it.key());
            if (other == theirs.end()) {
                return path + ": member " + Json(it.key()).dump() + " the library does not have";
            }
            std::string difference = Compare(it.value(), *other, path + "." + it.key());
            if (!difference.empty()) {
                return difference;
            }
        }
        return {};
    }
    return ours == theirs ? std::string() : path + ": " + ours.dump() + " where the library reads " + theirs.dump();
}

// Whether the JSON library's own UTF-8 decoder takes the bytes as text.
bool LibraryTakesAsUtf8(std::string_view bytes) {
    try {
        (void)Json(std::string(bytes)).dump(-1, ' ', false, Json::error_handler_t::strict);
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

} // namespace

// [SECTION] Entry point

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::size_t badOffset = size + 1;
    const bool utf8 = Utf8::IsValid(bytes, &badOffset);
    if (utf8 != LibraryTakesAsUtf8(bytes)) {
        Fail(std::string("the UTF-8 check says ") + (utf8 ? "valid" : "invalid") + ", the JSON library disagrees",
             bytes);
    }
    if (!utf8) {
        if (badOffset >= size || !Utf8::IsValid(bytes.substr(0, badOffset))) {
            Fail("the UTF-8 check reports offset " + std::to_string(badOffset) +
                     ", which is not where the well-formed part ends",
                 bytes);
        }
    }

    Json ours = 42; // must be reset on failure
    std::string error;
    bool parsed = false;
    try {
        parsed = ExactJsonParser::Parse(bytes, ours, error);
    } catch (const std::exception& exception) {
        Fail(std::string("the JSON reader threw: ") + exception.what(), bytes);
    }
    const bool libraryAccepts = Json::accept(bytes.begin(), bytes.end(), /*ignore_comments=*/false);

    if (!parsed) {
        if (error.empty() || !ours.is_null()) {
            Fail("a failed JSON read gave no reason or left a value behind", bytes);
        }
        if (libraryAccepts && Depth(Json::parse(bytes.begin(), bytes.end())) <= ExactJsonParser::MaxDepth) {
            Fail("the JSON reader refused a document the library reads: " + error, bytes);
        }
        return 0;
    }
    if (!libraryAccepts) {
        Fail("the JSON reader took a text the library refuses", bytes);
    }
    if (Depth(ours) > ExactJsonParser::MaxDepth) {
        Fail("the JSON reader took a document nested deeper than its limit", bytes);
    }
    const std::string difference = Compare(ours, Json::parse(bytes.begin(), bytes.end()), "$");
    if (!difference.empty()) {
        Fail("the JSON reader and the library read different trees at " + difference, bytes);
    }

    // Written out and read again, the tree is the same: the stored doubles of floats write as
    // texts that read back as the same floats.
    const std::string written = ours.dump();
    Json again;
    if (!ExactJsonParser::Parse(written, again, error)) {
        Fail("the JSON reader refused its own tree written out: " + error + "\nwritten: " + written, bytes);
    }
    if (again != ours) {
        Fail("a tree written out read back differently\nwritten: " + written + "\nread: " + again.dump(), bytes);
    }
    return 0;
}
