/*
 * Checks how a substitute swaps its token in a text for a dictionary word or for the result of a
 * registered special function. Tests build substitutes by hand and run them against a small
 * in-memory dictionary, one at a time through Apply or as an ordered list through LocalizeCode.
 * The specials are static state, so the fixture clears them before and after each test.
 */
#include "engine/services/Log.h"
#include "localization/LocalizationSubstitute.h"
#include "localization/LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ZephTools::LocalizationSubstitute;
using ZephTools::testing::FakeDevice;

namespace {

LocalizationSubstitute substitute(std::string code, std::string result) {
    LocalizationSubstitute s;
    s.code = std::move(code);
    s.result = std::move(result);
    return s;
}

class LocalizationSubstituteTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationSubstitute::ClearSpecials();
        device.resources["Localization"] = R"(<Texts>
            <level EN="Level" RU="Уровень" />
            <money EN="coins" RU="монет" />
            <nested EN="{money} to win" RU="{money} на кону" />
        </Texts>)";
        source = device.make_source();
    }
    void TearDown() override { LocalizationSubstitute::ClearSpecials(); }

    // Declared before the source and so destroyed after it; the source's callbacks point into the
    // device.
    FakeDevice device;
    std::unique_ptr<ZephTools::LocalizationSource> source;
};

} // namespace

// A lookup of the whole template would log a missing key, so an empty log proves that none took
// place.
TEST_F(LocalizationSubstituteTest, ATemplateShowsWithItsTokenReplacedAndIsNotLookedUpItself) {
    engine::LogCapture capture;
    std::string text = LocalizationSubstitute::LocalizeCode(*source, "{L} 7 - {L} 8", {substitute("{L}", "level")});
    EXPECT_EQ(text, "Level 7 - Level 8");
    EXPECT_TRUE(capture.lines().empty()) << "the template is not a key";
}

TEST_F(LocalizationSubstituteTest, WithoutSubstitutesTheCodeIsAKey) {
    EXPECT_EQ(LocalizationSubstitute::LocalizeCode(*source, "level", {}), "Level");
    engine::LogCapture capture;
    EXPECT_EQ(LocalizationSubstitute::LocalizeCode(*source, "{L} 7", {}), "");
    EXPECT_TRUE(capture.contains("Не найден ключ локализации: [{L} 7]"));
}

// The single space is the sharp case: "a b" contains it, so a plain replacement would give
// "aLevelb".
TEST_F(LocalizationSubstituteTest, ABlankTokenLeavesTheTextAlone) {
    for (const char* blank : {"", " ", "\t \n"}) {
        engine::LogCapture capture;
        EXPECT_EQ(substitute(blank, "level").Apply(*source, "a b"), "a b") << '"' << blank << '"';
        EXPECT_TRUE(capture.lines().empty()) << "no lookup for a blank token";
    }
}

// Each substitute works on the output of the one before: "{N}!", "{money} to win!", "coins to
// win!".
TEST_F(LocalizationSubstituteTest, SubstitutesApplyInListOrder) {
    // The first replacement brings in the second token, which the second substitute then fills.
    std::string text = LocalizationSubstitute::LocalizeCode(
        *source, "{N}!", {substitute("{N}", "nested"), substitute("{money}", "money")});
    EXPECT_EQ(text, "coins to win!");
    // The other way round, the second token arrives too late.
    text = LocalizationSubstitute::LocalizeCode(*source, "{N}!",
                                                {substitute("{money}", "money"), substitute("{N}", "nested")});
    EXPECT_EQ(text, "{money} to win!");
}

// The replacement equals its own token, so the scan has to go on behind the inserted text;
// starting over after each replacement would never end.
TEST_F(LocalizationSubstituteTest, AReplacementHoldingTheTokenIsNotReplacedAgain) {
    LocalizationSubstitute::RegisterSpecial("echo", [] { return std::string("<T>"); });
    EXPECT_EQ(substitute("<T>", "echo").Apply(*source, "<T><T>"), "<T><T>");
}

TEST_F(LocalizationSubstituteTest, ASpecialResultWinsOverAKeyAndCanBeReplacedOrRemoved) {
    LocalizationSubstitute s = substitute("{M}", "money");
    EXPECT_EQ(s.Apply(*source, "100 {M}"), "100 coins");

    LocalizationSubstitute::RegisterSpecial("money", [] { return std::string("$"); });
    EXPECT_EQ(s.Apply(*source, "100 {M}"), "100 $");
    LocalizationSubstitute::RegisterSpecial("money", [] { return std::string("€"); });
    EXPECT_EQ(s.Apply(*source, "100 {M}"), "100 €");

    // A null function removes the registration, and the dictionary key of the same name shows
    // through again.
    LocalizationSubstitute::RegisterSpecial("money", nullptr);
    EXPECT_FALSE(LocalizationSubstitute::HasSpecial("money"));
    EXPECT_EQ(s.Apply(*source, "100 {M}"), "100 coins");
}

// The special drops its own registration while it runs, so Apply must keep the function alive
// until it has returned.
TEST_F(LocalizationSubstituteTest, ASpecialMayUnregisterItselfWhileItRuns) {
    LocalizationSubstitute::RegisterSpecial("once", [] {
        LocalizationSubstitute::RegisterSpecial("once", nullptr);
        return std::string("first");
    });
    EXPECT_EQ(substitute("{X}", "once").Apply(*source, "{X}"), "first");
    EXPECT_FALSE(LocalizationSubstitute::HasSpecial("once"));
}
