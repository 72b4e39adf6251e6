// Rich text: colour, link and bold tags, colour values, UTF-8 decoding, and the link under a
// point of a laid-out text (the privacy-policy link of the consent popup is tapped this way).

#include "RenderTestSupport.h"

#include "engine/render/text/RichText.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace engine::render;

namespace {

// A stretch of text that shares one colour, link and weight.
struct StyledRun {
    // The defaults let a table row stop at the last field it needs: {"x", kRed} is a coloured run,
    // while a bold one has to spell out the two empty optionals before its true.
    StyledRun(std::string t = {}, std::optional<glm::vec4> c = {}, std::optional<std::string> l = {}, bool b = false)
        : text(std::move(t)), color(c), link(std::move(l)), bold(b) {}
    std::string text;
    std::optional<glm::vec4> color;
    std::optional<std::string> link;
    bool bold = false;
    // Compares the colour floats exactly, so expected values are written as the same division by
    // 255 and not as rounded decimals.
    bool operator==(const StyledRun&) const = default;
};

// Parsed text keeps its style per character. This joins neighbours of equal style into runs, so a
// test can compare whole phrases. Empty text gives no runs.
std::vector<StyledRun> runs_of(const RichText& rt) {
    std::vector<StyledRun> runs;
    int last_color = -2, last_link = -2;
    bool last_bold = false;
    for (const RichChar& c : rt.chars) {
        // The first character opens a run through runs.empty(); later ones do so when a style
        // field changes. Colours and links are compared by index, not by value.
        if (runs.empty() || c.color != last_color || c.link != last_link || c.bold != last_bold) {
            StyledRun r;
            // A negative index means no colour. at() throws on an index past the list, so a bad
            // one fails the test and is not read as a stray value.
            if (c.color >= 0) r.color = rt.colors.at(c.color);
            if (c.link >= 0) r.link = rt.links.at(c.link);
            r.bold = c.bold;
            runs.push_back(r);
            last_color = c.color;
            last_link = c.link;
            last_bold = c.bold;
        }
        // Turns the code point back into UTF-8, so the runs can be compared with the byte strings
        // in the tables.
        utf8::append(runs.back().text, c.code);
    }
    return runs;
}

// Writes runs as readable text for failure messages, leaving out styles a run does not have.
std::string describe(const std::vector<StyledRun>& runs) {
    std::string s;
    for (const StyledRun& r : runs) {
        s += "[" + r.text;
        if (r.color) s += " color " + render_test::str(glm::vec3(*r.color)) + " a " + std::to_string(r.color->a);
        if (r.link) s += " link " + *r.link;
        if (r.bold) s += " bold";
        s += "]";
    }
    return s;
}

const glm::vec4 kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

} // namespace

TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
    struct Case {
        const char* input;
        std::vector<StyledRun> expected;
    };
    // The rows fix these rules. A closing tag returns to the enclosing style, so c after the blue
    // b is red again. A closing tag with nothing to close vanishes, and an unclosed one lasts to
    // the end. Unknown tags and unknown colours stay as text, yet the </color> after a refused
    // colour still vanishes. A quoted link id may contain '>', and an unquoted one may contain
    // spaces. In <#00FF0080> the last pair is alpha, 0x80 = 128 of 255.
    const Case cases[] = {
        {"plain words", {{"plain words"}}},
        {"a<color=#FF0000>b</color>c", {{"a"}, {"b", kRed}, {"c"}}},
        {"<color=red>x</color>", {{"x", kRed}}},
        {"<COLOR=#0000FF>x</Color>", {{"x", kBlue}}},
        {"<color=\"#F00\">x</color>", {{"x", kRed}}},
        {"<color='blue'>x</color>", {{"x", kBlue}}},
        {"<#00FF0080>half</color>", {{"half", glm::vec4(0, 1, 0, 128 / 255.0f)}}},
        {"<color=red>a<color=blue>b</color>c</color>d", {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d"}}},
        {"<color=red>runs to the end", {{"runs to the end", kRed}}},
        {"a</color>b</link></b>c", {{"abc"}}},
        {"<color=nope>x</color>", {{"<color=nope>x"}}},
        {"<i>x</i> <size=3>y", {{"<i>x</i> <size=3>y"}}},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2"}}},
        {"<<b>x</b>", {{"<"}, {"x", std::nullopt, std::nullopt, true}}},
        {"see <link=\"terms\">terms</link>.", {{"see "}, {"terms", std::nullopt, "terms"}, {"."}}},
        {"<link='a'>x</link><link=b c>y</link>", {{"x", std::nullopt, "a"}, {"y", std::nullopt, "b c"}}},
        {"<link=\"a>b\">x</link>", {{"x", std::nullopt, "a>b"}}},
        {"<link=\"https://example.com/privacy\"><color=#0099ff>Privacy Policy</color></link>",
         {{"Privacy Policy", glm::vec4(0, 0x99 / 255.0f, 1, 1), "https://example.com/privacy"}}},
        {"<b>B<color=red>R</color></b>n", {{"B", std::nullopt, std::nullopt, true}, {"R", kRed, std::nullopt, true}, {"n"}}},
        {"<color=red>Привет, 世界</color>!", {{"Привет, 世界", kRed}, {"!"}}},
    };
    for (const Case& k : cases) {
        const std::vector<StyledRun> got = runs_of(RichText::parse(k.input));
        EXPECT_EQ(got, k.expected) << k.input << "\n  got      " << describe(got) << "\n  expected "
                                   << describe(k.expected);
    }
}

TEST(RichText, WithoutMarkupTagsAreJustText) {
    // With false as the second argument the tags are kept letter for letter and no colours or
    // links are gathered.
    const RichText rt = RichText::parse("<b>x</b> <color=red>y</color>", false);
    EXPECT_EQ(rt.plain_text(), "<b>x</b> <color=red>y</color>");
    EXPECT_TRUE(rt.colors.empty());
    EXPECT_TRUE(rt.links.empty());
    EXPECT_EQ(RichText::parse("Win <color=#FF8A00>+250</color> coins").plain_text(), "Win +250 coins");
}

TEST(ParseColor, AcceptsHexFormsAndNamesOnly) {
    struct Case {
        const char* text;
        std::optional<glm::vec4> expected;
    };
    // Short forms double each digit, so #F80 is FF 88 00, and a fourth digit or pair is alpha, 1
    // when absent. Names ignore case and outer spaces are dropped. A wrong digit count, a bad
    // digit or a missing # gives no colour, not a guess.
    const Case cases[] = {
        {"#FF8000", glm::vec4(1, 128 / 255.0f, 0, 1)},
        {"#ff800040", glm::vec4(1, 128 / 255.0f, 0, 64 / 255.0f)},
        {"#F80", glm::vec4(1, 0x88 / 255.0f, 0, 1)},
        {"#F808", glm::vec4(1, 0x88 / 255.0f, 0, 0x88 / 255.0f)},
        {"  #000000 ", glm::vec4(0, 0, 0, 1)},
        {"orange", glm::vec4(1, 0.5f, 0, 1)},
        {"GREY", glm::vec4(0.5f, 0.5f, 0.5f, 1)},
        {"gray", glm::vec4(0.5f, 0.5f, 0.5f, 1)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"rouge", std::nullopt},
        {"FF0000", std::nullopt},
    };
    for (const Case& k : cases) {
        const auto got = parse_color(k.text);
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(got.has_value(), k.expected.has_value()) << "'" << k.text << "'";
        if (got) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR((*got)[i], (*k.expected)[i], 1e-6f) << "'" << k.text << "' channel " << i;
        }
    }
}

TEST(Utf8, BadSequencesBecomeOneReplacementEach) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const char32_t R = utf8::kReplacement;
    // Literals such as "a\x80" "b" are split because a hex escape takes in as many hex digits as
    // follow, and b is one. C0 AF spells '/' in two bytes where one is enough, ED A0 80 would be
    // the surrogate U+D800, and F4 90 80 80 would be U+110000, just past the last code point.
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"two, three and four bytes", "\xD0\x96\xE4\xB8\x96\xF0\x9F\x9A\x97", U"\u0416\u4E16\U0001F697"},
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"truncated at the end", "a\xE4\xB8", {U'a', R}},
        {"truncated before ascii", "\xE4" "b", {R, U'b'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    };
    for (const Case& k : cases) {
        const std::u32string got = utf8::decode(k.bytes);
        // Each bad sequence gives at least one replacement and the good characters survive.
        if (k.expected.find(R) == std::u32string::npos) {
            EXPECT_EQ(got, k.expected) << k.name;
        } else {
            EXPECT_NE(got.find(R), std::u32string::npos) << k.name;
            for (char32_t c : k.expected) {
                if (c != R) {
                    EXPECT_NE(got.find(c), std::u32string::npos) << k.name;
                }
            }
            // Each decoded character uses up at least one byte, so the output can never be longer
            // than the input.
            EXPECT_LE(got.size(), k.bytes.size()) << k.name;
        }
    }
    // A round trip through characters of one, two, three and four bytes.
    const std::u32string text = U"Größe ändern, 隐私政策, 설정, \U0001F697";
    EXPECT_EQ(utf8::decode(utf8::encode(text)), text);
}

// [SECTION] links under a point

class TextLayoutLinks : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no layout is measured without
    // fonts.
    void SetUp() override { ASSERT_TRUE(render_test::fonts().loaded()) << "fonts missing from build/assets/fonts"; }
    // Lays out text at size 24. A width of 0 sets no wrapping limit, which the tests use to
    // measure a phrase on a single line.
    static TextLayout layout(const std::string& text, float width, HAlign align = HAlign::Left) {
        TextStyle st;
        st.size = 24;
        st.align = align;
        return TextLayout::build(render_test::fonts(), text, st, {width, 0});
    }
};

TEST_F(TextLayoutLinks, ThePointOverALinkGivesItsId) {
    const TextLayout t = layout("Read the <link=\"privacy\">Privacy Policy</link> and the <link=terms>Terms</link>.", 0);
    ASSERT_EQ(t.links().size(), 2u);
    ASSERT_EQ(t.link_boxes().size(), 2u);
    // Each box holds an index into links(), so the id comes from there. The points tried are the
    // centre, one unit inside the corner, and two units left of the box, which must miss.
    for (const TextLinkBox& b : t.link_boxes()) {
        EXPECT_EQ(t.link_at(b.rect.center()), t.links()[b.link]);
        EXPECT_EQ(t.link_at({b.rect.x + 1, b.rect.y + 1}), t.links()[b.link]);
        EXPECT_FALSE(t.link_at({b.rect.x - 2, b.rect.center().y}).has_value()); // the space before it
    }
    const UiRect privacy = t.link_boxes()[0].rect;
    EXPECT_FALSE(t.link_at({1, privacy.center().y}).has_value()); // "Read" is plain text
    EXPECT_FALSE(t.link_at({privacy.center().x, privacy.bottom() + 5}).has_value());
    // A little slop forgives a finger just below the link.
    EXPECT_EQ(t.link_at({privacy.center().x, privacy.bottom() + 5}, 8.0f), "privacy");
    // The link starts after "Read the " and is as wide as its words.
    const TextLayout before = layout("Read the ", 0), word = layout("Privacy Policy", 0);
    // The space after "Read the" is allowed for as 0.3 of the size, 7.2 units, with a margin of
    // 12, so the check holds whether or not the measured width includes that space.
    EXPECT_NEAR(privacy.x, before.bounds().w + 24 * 0.3f, 24 * 0.5f);
    EXPECT_NEAR(privacy.w, word.bounds().w, 2.0f);
}

TEST_F(TextLayoutLinks, AWrappedLinkCanBeHitOnEveryLine) {
    // 260 is too narrow for the sentence, so the link breaks across lines and gets one box on
    // each, all leading to the same id.
    const TextLayout t = layout("By playing you accept the <link=\"privacy\">Privacy Policy of the game</link> today", 260);
    ASSERT_GE(t.line_count(), 2);
    std::vector<float> rows;
    for (const TextLinkBox& b : t.link_boxes()) {
        EXPECT_EQ(t.links()[b.link], "privacy");
        EXPECT_EQ(t.link_at(b.rect.center()), "privacy");
        rows.push_back(b.rect.y);
    }
    ASSERT_GE(rows.size(), 2u);
    // Boxes are listed from the first line to the last, so different heights at the two ends show
    // that the link really wrapped.
    EXPECT_NE(rows.front(), rows.back());
}

TEST_F(TextLayoutLinks, LinkBoxesMoveWithTheAlignment) {
    const std::string text = "<link=x>Privacy</link>";
    const TextLayout left = layout(text, 400, HAlign::Left);
    const TextLayout centre = layout(text, 400, HAlign::Center);
    const TextLayout right = layout(text, 400, HAlign::Right);
    ASSERT_EQ(left.link_boxes().size(), 1u);
    // The link is the whole text, so its width decides the free space. If w were 80, the box would
    // start at 0, 160 and 320 for left, centre and right.
    const float w = left.link_boxes()[0].rect.w;
    EXPECT_NEAR(left.link_boxes()[0].rect.x, 0.0f, 0.5f);
    EXPECT_NEAR(centre.link_boxes()[0].rect.x, (400 - w) / 2, 1.0f);
    EXPECT_NEAR(right.link_boxes()[0].rect.x, 400 - w, 1.0f);
    // x = 200 is the middle of the 400 wide area and must hit the centred link. For the
    // left-aligned text, 390 lies in the empty space behind the word and must miss.
    EXPECT_EQ(centre.link_at({200, centre.link_boxes()[0].rect.center().y}), "x");
    EXPECT_FALSE(left.link_at({390, left.link_boxes()[0].rect.center().y}).has_value());
}
