/*
 * Reads fields of one shared JSON document through DataReader and checks the returned flag, the
 * caller's variable and the exact complaint. The reader reports into a DataIssues object, while a
 * LogCapture watches the same problems reach the log. The field cases run in table order and write
 * to shared variables, so the checks after the loop depend on that order. Two shorter tests cover
 * unknown keys, which are warnings and not errors, and text that is not a JSON object at all.
 */
#include "engine/services/DataReader.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using engine::DataIssues;
using engine::DataReader;
using engine::Need;
using engine::NumberRange;
using nlohmann::json;

namespace {

enum class Fruit { Apple, Pear };
// The order here is also the order in which the error for an unknown name lists the choices:
// "apple, pear".
constexpr std::array<engine::NamedValue<Fruit>, 2> kFruits{{{"apple", Fruit::Apple}, {"pear", Fruit::Pear}}};

// Holds good and bad values side by side. "big" is past the largest 32-bit int, 2147483647, but
// below the 1LL << 40 allowed as its range, so only the size of the variable can refuse it.
const json kDoc = json::parse(R"({
  "count": 7, "big": 99999999999, "half": 2.5, "whole_with_point": 3.0, "ratio": 0.25, "word": "hi", "empty": "",
  "on": true, "tint": "#FF8000", "glass": "#FF800080", "bad_tint": "#FF80", "not_hex": "#GG0000",
  "place": [1, 2, 3], "short": [1, 2], "fruit": "pear", "veg": "leek", "inner": {"a": 1}, "items": [1]
})");

} // namespace

// Every kind of field: a good value is read, a wrong one is reported as "file: field: problem"
// and leaves the caller's value alone.
TEST(DataReader, ReadsGoodFieldsAndReportsWrongOnesWithFileAndField) {
    struct Case {
        const char* name;
        // Reads one field and returns the reader's verdict. The text passed before the field name
        // goes in front of it in the report, as in "inner.b"; an empty one adds nothing.
        std::function<bool(DataReader&)> read;
        bool ok;
        // Null for the cases that succeed. Only the failing branch may use it, since adding a null
        // pointer to a std::string is undefined.
        const char* message; // fragment of the one error, after "cfg.json: "
    };
    // These variables are captured by reference and shared by all cases. Their starting values
    // differ from what the document holds, so a successful read can be told from one that wrote
    // nothing.
    int i = -1;
    float f = -1.0f;
    std::int64_t big = -1;
    std::string s = "kept";
    bool b = false;
    glm::vec3 rgb(-1.0f);
    glm::vec4 rgba(-1.0f);
    float v3[3] = {-1, -1, -1};
    Fruit fruit = Fruit::Apple;
    // Order matters: a good read comes before the wrong ones for the same variable, so that there
    // is a value for them to spoil. Adding or moving a case that writes to `i`, `big`, `fruit`,
    // `rgb` or `rgba` can change the checks after the loop.
    const Case cases[] = {
        {"whole", [&](DataReader& r) { return r.whole(kDoc, "", "count", i, 0, 10); }, true, nullptr},
        {"whole out of range", [&](DataReader& r) { return r.whole(kDoc, "", "count", i, 0, 5); }, false,
         "count: 7 is out of range; give a whole number from 0 to 5"},
        {"whole from a fraction", [&](DataReader& r) { return r.whole(kDoc, "", "half", i, 0, 5); }, false,
         "half: must be a whole number, not 2.5"},
        {"whole written with a point", [&](DataReader& r) { return r.whole(kDoc, "", "whole_with_point", i, 0, 5); }, true,
         nullptr},
        {"whole beyond an int", [&](DataReader& r) { return r.whole(kDoc, "", "big", i, 0, 1LL << 40); }, false,
         "big: 99999999999 is out of range"},
        {"long whole", [&](DataReader& r) { return r.whole(kDoc, "", "big", big, 0, 1LL << 40); }, true, nullptr},
        {"number in range", [&](DataReader& r) { return r.number(kDoc, "", "ratio", f, NumberRange::between(0, 1)); }, true,
         nullptr},
        {"number above", [&](DataReader& r) { return r.number(kDoc, "", "ratio", f, NumberRange::above(0.5)); }, false,
         "ratio: 0.25 is out of range; give a number above 0.5"},
        {"number from a text", [&](DataReader& r) { return r.number(kDoc, "", "word", f); }, false,
         "word: must be a number, not the text 'hi'"},
        {"required number missing",
         [&](DataReader& r) { return r.number(kDoc, "inner", "b", f, NumberRange::at_least(0), Need::Required); }, false,
         "inner.b: is missing; give a number 0 or more"},
        {"optional number missing", [&](DataReader& r) { return r.number(kDoc, "", "nothing", f); }, true, nullptr},
        {"text", [&](DataReader& r) { return r.text(kDoc, "", "word", s); }, true, nullptr},
        {"non-empty text", [&](DataReader& r) { return r.text(kDoc, "", "empty", s, Need::Optional, true); }, false,
         "empty: must not be empty"},
        {"flag from a number", [&](DataReader& r) { return r.flag(kDoc, "", "count", b); }, false,
         "count: must be true or false, not 7"},
        {"colour", [&](DataReader& r) { return r.color(kDoc, "", "tint", rgb); }, true, nullptr},
        {"colour with alpha where none is allowed", [&](DataReader& r) { return r.color(kDoc, "", "glass", rgb); }, false,
         "glass: '#FF800080' is not a colour; write it as \"#RRGGBB\""},
        {"colour with alpha",
         [&](DataReader& r) { return r.color(kDoc, "", "glass", rgba, engine::ColorForm::RgbOrRgba); }, true, nullptr},
        {"short colour", [&](DataReader& r) { return r.color(kDoc, "", "bad_tint", rgb); }, false,
         "bad_tint: '#FF80' is not a colour"},
        {"colour with a letter past F", [&](DataReader& r) { return r.color(kDoc, "", "not_hex", rgb); }, false,
         "not_hex: '#GG0000' is not a colour"},
        {"three numbers", [&](DataReader& r) { return r.numbers(kDoc, "", "place", v3, 3); }, true, nullptr},
        {"three numbers out of two", [&](DataReader& r) { return r.numbers(kDoc, "", "short", v3, 3); }, false,
         "short: must be a list of 3 numbers, not a list of 2"},
        {"a number of a list out of range",
         [&](DataReader& r) { return r.numbers(kDoc, "", "place", v3, 3, NumberRange::between(0, 2)); }, false,
         "place[2]: 3 is out of range"},
        {"enumeration by name",
         [&](DataReader& r) { return r.choice(kDoc, "", "fruit", fruit, std::span<const engine::NamedValue<Fruit>>(kFruits)); },
         true, nullptr},
        {"unknown name",
         [&](DataReader& r) { return r.choice(kDoc, "", "veg", fruit, std::span<const engine::NamedValue<Fruit>>(kFruits)); },
         false, "veg: unknown name 'leek'; use one of apple, pear"},
        {"object of another kind", [&](DataReader& r) { return r.object(kDoc, "", "items") != nullptr; }, false,
         "items: must be an object, not a list"},
        {"list", [&](DataReader& r) { return r.list(kDoc, "", "items") != nullptr; }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log, the issues and the reader are made anew for each case, so the counts below
        // start from zero.
        engine::LogCapture log;
        DataIssues issues;
        DataReader reader("cfg.json", issues);
        EXPECT_EQ(c.read(reader), c.ok);
        if (c.ok) {
            EXPECT_TRUE(issues.empty()) << issues.text();
        } else {
            // Has to be an ASSERT, because the next checks index the first error. More than one
            // error fails too: a wrong value is reported once.
            ASSERT_EQ(issues.errors().size(), 1u) << issues.text();
            EXPECT_EQ(reader.error_count(), 1u);
            EXPECT_NE(issues.errors()[0].find(std::string("cfg.json: ") + c.message), std::string::npos) << issues.errors()[0];
            EXPECT_EQ(log.errors(), 1) << "every problem also goes to the log";
        }
    }
    // The same field that was refused for an int fits a 64-bit variable, so the width of the
    // target decides.
    EXPECT_EQ(big, std::int64_t{99999999999});
    // Traced through the table: "count" sets 7, two refused reads leave it, "whole_with_point"
    // turns 3.0 into 3, and the refused "big" leaves that 3 in place.
    EXPECT_EQ(i, 3) << "a wrong value keeps what was read before it";
    // Changed from Apple by the good read of "fruit", then left alone by the unknown name "leek".
    EXPECT_EQ(fruit, Fruit::Pear);
    // The green part of "#FF8000" is hexadecimal 80, or 128, scaled so that 255 becomes 1. The
    // three refused colours that follow leave it as it is.
    EXPECT_FLOAT_EQ(rgb.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(rgba.a, 128.0f / 255.0f);
    EXPECT_EQ(v3[2], 3.0f) << "a list with one bad number is not read at all";
}

TEST(DataReader, UnknownKeysAreWarningsThatNameTheKnownOnes) {
    engine::LogCapture log;
    DataIssues issues;
    DataReader reader("cfg.json", issues);
    // The parsed document is a temporary that lives until this call returns, so the reference to
    // its "inner" object stays valid throughout. Of the two keys, "a" is known and the misspelt
    // "lenght" is not, which gives one warning.
    reader.unknown_keys(json::parse(R"({"inner": {"a": 1, "lenght": 2}})")["inner"], "inner", {"a", "length"});
    ASSERT_EQ(issues.warnings().size(), 1u);
    EXPECT_FALSE(issues.has_errors());
    EXPECT_EQ(issues.warnings()[0], "cfg.json: inner.lenght: unknown field, ignored; the known fields here are a, length");
}

TEST(DataReader, ASyntaxErrorNamesItsLineAndADocumentMustBeAnObject) {
    engine::LogCapture log;
    DataIssues issues;
    DataReader reader("cfg.json", issues);
    // The colon after "b" is missing on the third line of the text, which is the line the message
    // must name.
    EXPECT_FALSE(reader.parse_object("{\n  \"a\": 1,\n  \"b\" 2\n}"));
    // Valid JSON of the wrong kind. The second argument is an example of the expected shape, which
    // the message repeats after "one JSON object".
    EXPECT_FALSE(reader.parse_object("[1, 2]", "like {\"clips\": {...}}"));
    EXPECT_TRUE(reader.parse_object("{\"a\": 1}"));
    // Two errors for three calls: the good document adds none, and the earlier failures do not
    // keep the same reader from accepting it.
    ASSERT_EQ(issues.errors().size(), 2u);
    EXPECT_NE(issues.errors()[0].find("cfg.json: not valid JSON at line 3"), std::string::npos) << issues.errors()[0];
    EXPECT_EQ(issues.errors()[1], "cfg.json: the file must hold one JSON object like {\"clips\": {...}}, not a list");
}
