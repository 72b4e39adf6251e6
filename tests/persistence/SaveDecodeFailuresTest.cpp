// A file that is not a save is reported as a failure with a reason, never read as something else,
// and never crashes or throws.

#include "persistence/Base64.h"
#include "persistence/SaveSerializer.h"

#include <string>

#include <gtest/gtest.h>

using namespace Common::BaseLogic::Data;

namespace {

// Wraps bytes so that they pass the Base64 stage and the failure comes from a later one.
std::string B64(const std::string& bytes) { return Base64::Encode(bytes); }

} // namespace

// The checks run in stages: empty text, Base64, UTF-8, JSON, then the top-level object. Each case
// is sound up to the stage it names, so the exact error shows which stage stopped it.
TEST(SaveDecode, BadInputsAreReportedAsFailures) {
    const std::string json = SaveSerializer::ToJson(GameData{});
    const std::string file = SaveSerializer::Encode(GameData{});
    struct Case {
        const char* name;
        std::string text;
        SaveDecodeError error;
    };
    // In "QR==" the letters stand for 16 and 17, bits 010000 010001: eight make the byte 0x41 and
    // the last four, 0001, must be zero, as they are in "QQ==". Dividing by 4 and multiplying
    // again rounds the cut down to whole groups, so that text is still good Base64 and fails as
    // JSON. The garbage bytes are given a length because they contain a zero byte, which would end
    // a plain literal. The deep nesting is balanced, so its depth is the reason for refusal.
    const Case cases[] = {
        {"empty", "", SaveDecodeError::Empty},
        {"only white space", " \r\n\t", SaveDecodeError::Empty},
        {"Base64 of nothing", "====", SaveDecodeError::NotBase64},
        {"truncated Base64", file.substr(0, file.size() - 3), SaveDecodeError::NotBase64},
        {"unpadded", "QQ", SaveDecodeError::NotBase64},
        {"outside the alphabet", "ab$d", SaveDecodeError::NotBase64},
        {"URL-safe alphabet", "ab-_", SaveDecodeError::NotBase64},
        {"padding inside", "QQ==QQ==", SaveDecodeError::NotBase64},
        {"non-zero unused bits", "QR==", SaveDecodeError::NotBase64},
        {"line break inside", file.substr(0, 8) + "\n" + file.substr(8), SaveDecodeError::NotBase64},
        {"plain JSON, not Base64", json, SaveDecodeError::NotBase64},
        {"Base64 of garbage bytes", B64(std::string("\xFF\xFE\x00\x81", 4)), SaveDecodeError::NotUtf8},
        {"overlong UTF-8", B64("{\"Version\":\"\xC0\xAF\"}"), SaveDecodeError::NotUtf8},
        {"UTF-16 surrogate in UTF-8", B64("{\"Version\":\"\xED\xA0\x80\"}"), SaveDecodeError::NotUtf8},
        {"cut UTF-8 character", B64("{\"Version\":\"\xD0"), SaveDecodeError::NotUtf8},
        {"not JSON", B64("hello"), SaveDecodeError::NotJson},
        {"JSON cut in the middle", B64(json.substr(0, json.size() / 2)), SaveDecodeError::NotJson},
        {"file cut in the middle at a group", file.substr(0, (file.size() / 2) / 4 * 4), SaveDecodeError::NotJson},
        {"trailing garbage after the JSON", B64(json + "x"), SaveDecodeError::NotJson},
        {"two JSON documents", B64(json + json), SaveDecodeError::NotJson},
        {"nested far too deeply", B64(std::string(100000, '[') + std::string(100000, ']')), SaveDecodeError::NotJson},
        {"number beyond every range", B64(R"({"SoundValue":1e999})"), SaveDecodeError::NotJson},
        {"an array", B64("[1,2]"), SaveDecodeError::NotObject},
        {"a string", B64("\"MainProfile\""), SaveDecodeError::NotObject},
        {"a number", B64("42"), SaveDecodeError::NotObject},
        {"null", B64("null"), SaveDecodeError::NotObject},
    };
    const GameData fresh;
    for (const Case& c : cases) {
        SaveDecodeResult result = SaveSerializer::Decode(c.text, "MainProfile.json");
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name << ": got " << ToString(result.error) << " (" << result.reason << ")";
        EXPECT_NE(result.reason.find("MainProfile.json"), std::string::npos) << c.name;
        // A failed decode must leave data equal to a new record, so no half-read fields come back.
        EXPECT_TRUE(result.data == fresh) << c.name;
    }
}

// Missing members keep their new-record values, so an object with none of them is a new record,
// not a broken file (which would be kept aside as corrupt).
TEST(SaveDecode, AnObjectWithoutTheMembersOfASaveIsANewRecord) {
    for (const char* json : {"{}", "{\"name\":\"x\",\"items\":[1]}"}) {
        SaveDecodeResult result = SaveSerializer::Decode(B64(json), "MainProfile.json");
        EXPECT_TRUE(result.ok) << json << ": " << result.reason;
        EXPECT_TRUE(result.data == GameData{}) << json;
        EXPECT_EQ(result.issues, 0) << json;
    }
}

TEST(SaveDecode, HugeNumbersAreReadWithoutCrashingAndCountAsMissing) {
    struct Case {
        const char* name;
        std::string json;
    };
    // 1e300 fits a double but not a float, whose top is about 3.4e38, so it passes the parser,
    // unlike 1e999 in the failure cases, which is refused as JSON. The 5000-digit fraction is
    // about a third, in range and merely long.
    const Case cases[] = {
        {"integer beyond 64 bits", R"({"PlayerData":{"MoneyData":{"Money":99999999999999999999999999}}})"},
        {"float beyond the float range", R"({"SoundValue":1e300})"},
        {"huge negative exponent", R"({"MusicValue":1e-999})"},
        {"long digit string", R"({"SoundValue":0.)" + std::string(5000, '3') + "}"},
    };
    for (const Case& c : cases) {
        SaveDecodeResult result = SaveSerializer::Decode(B64(c.json), "MainProfile.json");
        ASSERT_TRUE(result.ok) << c.name << ": " << result.reason;
        // Fields a case leaves out hold their new-record values, so the same three checks fit each
        // case.
        EXPECT_EQ(result.data.PlayerData.MoneyData.Money, 0) << c.name;
        EXPECT_GE(result.data.SoundValue, 0.0f) << c.name;
        EXPECT_LE(result.data.SoundValue, 1.0f) << c.name;
    }
}

TEST(SaveDecode, ToleratesWhatAnEditorAddsAroundTheText) {
    // White space around the text is trimmed, though a line break inside it is refused as bad
    // Base64.
    const std::string file = SaveSerializer::Encode(GameData{});
    EXPECT_TRUE(SaveSerializer::Decode(file + "\n", "MainProfile.json").ok);
    EXPECT_TRUE(SaveSerializer::Decode("  " + file + "\r\n", "MainProfile.json").ok);
    // The byte order mark sits inside the Base64, so it is met after decoding, just before the
    // JSON's opening brace.
    const std::string withBom = "\xEF\xBB\xBF" + SaveSerializer::ToJson(GameData{});
    EXPECT_TRUE(SaveSerializer::Decode(B64(withBom), "MainProfile.json").ok);
}

TEST(Base64, KnownVectorsAndEveryByte) {
    // Lengths 0 to 6 cover each padding form: one byte left over gives "==", two give "=", none
    // gives no padding.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), std::string(plain));
    }
    std::string every;
    for (int i = 0; i < 256; ++i) {
        every += static_cast<char>(i);
    }
    // The lengths 256, 255, 254 and 253 leave 1, 0, 2 and 1 bytes over after groups of three, and
    // each cut moves the remaining bytes to another place in their group.
    for (std::size_t cut = 0; cut < 4; ++cut) {
        const std::string bytes = every.substr(cut);
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
    }
}
