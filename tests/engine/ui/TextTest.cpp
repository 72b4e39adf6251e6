// Texts: character references from the dictionary, markup, links under a tap, best fit and
// wrapping, and glyphs rendered at the window's pixel size.

#include "UiFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextEntities.h"
#include "engine/ui/TextLinks.h"
#include "support/TextBreaks.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

struct EntityCase {
    const char* in;
    const char* out;
};

TEST(TextEntities, DecodesWellFormedReferencesAndLeavesTheRest) {
    const EntityCase cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;3 &gt;_&lt;", "<3 >_<"},
        {"&quot;OK&quot; it&apos;s", "\"OK\" it's"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#x4E2D;&#25991;", "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文
        {"&#1080;", "\xD0\xB8"},                           // и
        {"&amp;lt;", "&lt;"},                              // one pass only
        {"Q&A & more", "Q&A & more"},
        {"&bogus; &amp", "&bogus; &amp"},
        {"&#; &#x; &#xZZ; &#12a;", "&#; &#x; &#xZZ; &#12a;"},
        {"&#0; &#xD800; &#x110000;", "&#0; &#xD800; &#x110000;"},
        {"no references", "no references"},
        {"", ""},
    };
    for (const EntityCase& c : cases) EXPECT_EQ(decode_xml_entities(c.in), c.out) << c.in;
}

class TextComponent : public test::UiFixture {
protected:
    Text* make_text(const std::string& text, glm::vec2 size, float font_size = 40.0f) {
        Canvas* canvas = make_canvas();
        GameObject* go = create_ui_object("Text", &canvas->game_object());
        rect_of(go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Text* t = go->add_component<Text>();
        t->set_text(text);
        t->set_font_size(font_size);
        t->set_alignment(Text::HAlign::Left, Text::VAlign::Top);
        return t;
    }
};

TEST_F(TextComponent, ReferencesNeverBecomeMarkup) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
        {"<b>bold</b> &amp; <color=#ff0000>red</color>", "bold & red"},
        {"&lt;color=red&gt;x", "<color=red>x"},
        {"1 &lt; 2 &gt; 0", "1 < 2 > 0"},
    };
    Text* t = make_text("", {800, 200});
    for (const Case& c : cases) {
        t->set_text(c.text);
        step();
        EXPECT_EQ(t->plain_text(), c.shown) << c.text;
    }
    t->set_rich_text(false);
    t->set_text("<b>as written</b> &amp;");
    step();
    EXPECT_EQ(t->plain_text(), "<b>as written</b> &");
}

TEST_F(TextComponent, ColourTagsColourTheirGlyphs) {
    Text* t = make_text("<color=#ff0000>R</color>W", {400, 100});
    t->set_color({1, 1, 1, 1});
    step();
    ASSERT_NE(t->layout(), nullptr);
    const auto& quads = t->layout()->quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(quads[1].color, glm::u8vec4(255, 255, 255, 255));
}

TEST_F(TextComponent, FindsTheLinkUnderAScreenPoint) {
    for (glm::vec2 window : {glm::vec2(1080, 1920), glm::vec2(540, 960)}) {
        ui().set_screen_size(window);
        Text* t = make_text("Read our <link=\"https://example.com/privacy\">Privacy Policy</link> now.", {900, 100});
        step();
        ASSERT_NE(t->layout(), nullptr);
        ASSERT_EQ(t->layout()->link_boxes().size(), 1u);
        // The link's box, from the layout's pixels back to the screen.
        const render::UiRect box = t->layout()->link_boxes()[0].rect;
        const float s = window.x / 1080.0f;
        const Rect& r = rect_of(&t->game_object())->canvas_rect();
        const glm::vec2 top_left = glm::vec2(r.min.x, r.max.y) * s;
        const glm::vec2 link_centre = top_left + glm::vec2(box.x + box.w * 0.5f, -(box.y + box.h * 0.5f));
        EXPECT_EQ(t->link_at_screen_point(link_centre), std::optional<std::string>("https://example.com/privacy"))
            << window.x;
        EXPECT_EQ(t->link_at_screen_point(top_left + glm::vec2(5, -box.h * 0.5f)), std::nullopt) << "over plain text";
        EXPECT_EQ(t->link_at_screen_point({1, 1}), std::nullopt) << "outside the text";
        // A little slop catches a finger just off the words.
        const glm::vec2 below = link_centre - glm::vec2(0, box.h * 0.5f + 6 * s);
        EXPECT_EQ(t->link_at_screen_point(below), std::nullopt);
        EXPECT_TRUE(t->link_at_screen_point(below, 10.0f).has_value());
        destroy(t->game_object().parent());
        step();
    }
}

TEST_F(TextComponent, RendersGlyphsAtTheWindowsPixelSize) {
    ui().set_screen_size({540, 960});
    Text* t = make_text("Sharp", {600, 100}, 40);
    step();
    ASSERT_NE(t->layout(), nullptr);
    EXPECT_EQ(t->layout()->font_size(), 20.0f) << "40 canvas units are 20 pixels in a half-size window";
    EXPECT_EQ(t->rendered_font_size(), 40.0f);
    // On a screen with two drawable pixels a window pixel the glyphs are rendered twice as big.
    ui().set_pixel_ratio(2.0f);
    step();
    EXPECT_EQ(t->layout()->font_size(), 40.0f);
    EXPECT_EQ(t->rendered_font_size(), 40.0f);
}

TEST_F(TextComponent, BestFitShrinksUntilTheTextFits) {
    const std::string long_text = "Watch the whole video to get your reward and many more coins!";
    Text* fitted = make_text(long_text, {400, 100}, 60);
    fitted->set_best_fit(true, 10);
    step();
    EXPECT_TRUE(fitted->fits());
    EXPECT_LT(fitted->rendered_font_size(), 60.0f);
    EXPECT_GE(fitted->rendered_font_size(), 10.0f);

    fitted->set_best_fit(false);
    step();
    EXPECT_FALSE(fitted->fits());
    EXPECT_EQ(fitted->rendered_font_size(), 60.0f);
}

TEST_F(TextComponent, WrapsToItsWidthOnlyWhenAsked) {
    Text* t = make_text("Let's wash the car before the race starts", {300, 600}, 40);
    step();
    EXPECT_GT(t->line_count(), 1);
    t->set_wrap(false);
    step();
    EXPECT_EQ(t->line_count(), 1);
    // Chinese breaks between any two characters.
    t->set_wrap(true);
    t->set_text("\xE6\x9A\x82\xE6\x97\xB6\xE6\xB2\xA1\xE6\x9C\x89\xE5\x8F\xAF\xE6\x92\xAD\xE6\x94\xBE\xE7\x9A\x84"
                "\xE8\xA7\x86\xE9\xA2\x91\xEF\xBC\x8C\xE8\xAF\xB7\xE7\xA8\x8D\xE5\x90\x8E\xE5\x86\x8D\xE8\xAF\x95");
    step();
    EXPECT_GT(t->line_count(), 1);
    EXPECT_TRUE(t->layout()->missing().empty()) << "the fallback font draws Chinese";
}

// Lines break between words in every script, whatever the width: Latin and Cyrillic at spaces
// and hyphens, Chinese and Japanese between characters but never before closing punctuation,
// and never with a lone character left on a Japanese or Chinese last line.
TEST_F(TextComponent, LinesBreakOnlyBetweenWords) {
    const char* texts[] = {
        "Watch the whole video to get your reward!",
        "Досмотрите видео до конца, чтобы получить награду!",
        "Schaffe Level, um diese Skins freizuschalten!",
        "Para-choque dianteiro e traseiro",
        "レベルをクリアしてスキンを解放しよう！",
        "現在、動画を再生できません。しばらくしてからお試しください。",
        "我们非常重视你的隐私。点击“确定”即表示你同意我们的隐私政策",
    };
    Text* t = make_text("", {100, 2000}, 40);
    t->set_best_fit(true, 12); // as the game's labels: a word wider than the line shrinks
    for (const char* text : texts) {
        for (float width = 160.0f; width <= 900.0f; width += 37.0f) {
            SCOPED_TRACE(std::string(text) + " in " + std::to_string(static_cast<int>(width)));
            t->set_text(text);
            rect_of(&t->game_object())->set_size_delta({width, 2000});
            step();
            ASSERT_NE(t->layout(), nullptr);
            EXPECT_EQ(test::BadBreak(t->plain_text(), t->layout()->line_texts()), "");
            EXPECT_TRUE(t->fits());
        }
    }
}

// A word wider than its box: best fit shrinks it whole onto its line; without best fit, or when
// even the smallest size is too wide, the word is cut as a last resort and the text says that it
// does not fit.
TEST_F(TextComponent, AWordWiderThanItsBoxShrinksRatherThanBreaks) {
    Text* t = make_text("Datenschutzerklärung", {300, 120}, 60);
    t->set_best_fit(true, 20);
    step();
    EXPECT_TRUE(t->fits());
    EXPECT_EQ(t->line_count(), 1);
    EXPECT_LT(t->rendered_font_size(), 60.0f);
    EXPECT_EQ(t->layout()->word_cuts(), 0);

    t->set_best_fit(false);
    step();
    EXPECT_FALSE(t->fits());
    EXPECT_GT(t->layout()->word_cuts(), 0) << "cut only as a last resort";

    t->set_best_fit(true, 55);
    step();
    EXPECT_FALSE(t->fits()) << "too wide even at its smallest size";
    EXPECT_EQ(t->rendered_font_size(), 55.0f);
}

TEST_F(TextComponent, PreferredSizeGrowsWithTheText) {
    Text* t = make_text("OK", {600, 100}, 40);
    step();
    const glm::vec2 short_size = t->preferred_size();
    t->set_text("Not enough money!");
    const glm::vec2 long_size = t->preferred_size();
    EXPECT_GT(short_size.x, 0.0f);
    EXPECT_GT(long_size.x, short_size.x * 3.0f);
    EXPECT_NEAR(long_size.y, short_size.y, 1.0f);
}

} // namespace

namespace {

class TextLinkTaps : public test::UiFixture {};

TEST_F(TextLinkTaps, ATapOnTheLinkedWordsGivesTheLink) {
    Canvas* canvas = make_canvas();
    GameObject* go = create_ui_object("Policy", &canvas->game_object());
    rect_of(go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 100});
    auto* text = go->add_component<Text>();
    text->set_text("By tapping OK you accept our <link=\"https://example.com/p\"><#0099ff>Privacy Policy</color></link>");
    text->set_font_size(36);
    auto* links = go->add_component<engine::ui::TextLinks>();
    std::vector<std::string> opened;
    links->on_link_clicked.add([&](const std::string& id) { opened.push_back(id); });
    step();
    ASSERT_EQ(text->layout()->link_boxes().size(), 1u);
    const render::UiRect box = text->layout()->link_boxes()[0].rect;
    const Rect& r = rect_of(go)->canvas_rect();
    const glm::vec2 on_link = glm::vec2(r.min.x, r.max.y) + glm::vec2(box.x + box.w * 0.5f, -(box.y + box.h * 0.5f));
    const glm::vec2 on_words = glm::vec2(r.min.x, r.max.y) + glm::vec2(box.x - 200, -(box.y + box.h * 0.5f));
    tap(on_words);
    EXPECT_TRUE(opened.empty());
    tap(on_link);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/p"}));
    // Pressed on the plain words, released on the link: not a tap on the link.
    mouse_down(on_words);
    step();
    mouse_up(on_link);
    step();
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
