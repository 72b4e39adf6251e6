// Glyph coverage: a long string of each of the game's languages is set and rendered into the
// glyph atlas, and every character must come out as a real glyph from the font meant for its
// script, never as the missing-glyph box. Also the atlas packing itself.

#include "RenderTestSupport.h"

#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine::render;

namespace {

// One row of the table. The text is laid out and checked glyph by glyph, while the sample only
// shows which font file answers for the script. The font fields are matched as part of a face's
// path, so a name without its extension is enough.
struct Language {
    const char* name;
    const char* text;
    const char* sample;       // one character of the script, UTF-8
    const char* regular_font; // file the sample must come from
    const char* bold_font;
};

// Each text has to be long enough to wrap at a width of 300 even at 14 px, because the layout test
// expects more than one line. Chinese and Japanese name the same file for both styles, so their
// bold text is expected from the same face file as the regular.
const Language kLanguages[] = {
    {"Russian",
     "Настройки звука и музыки: громкость, вибрация, уведомления. Съешь же ещё этих мягких французских булок, "
     "да выпей чаю! ЁЖЗЩЪЫЬЭЮЯ",
     "Н", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Chinese",
     "隐私政策与设置：我们重视您的隐私，请阅读并同意用户协议。洗车游戏、金币、等级、继续、重新开始、声音与振动。",
     "隐", "DroidSansFallback", "DroidSansFallback"},
    {"Japanese",
     "プライバシーポリシーと利用規約に同意してください。洗車を始めましょう！ゲーム設定、音楽、効果音、振動。ぁゃゅょっ",
     "プ", "DroidSansFallback", "DroidSansFallback"},
    {"German", "Größe ändern – Übermäßig große Äpfel, schöne Grüße aus Köln! „Straßenwäsche“ für 9,99 €",
     "ö", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Portuguese",
     "Configurações de privacidade: ação, atenção, você, não, pão, coração, órgão, à, é, ê, í, ô, õ, ú, ç. Lavação!",
     "ç", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Korean", "설정: 개인정보 처리방침에 동의합니다. 세차를 시작하세요! 음악, 효과음, 진동, 다시 시작, 계속하기.",
     "설", "NanumGothic.ttf", "NanumGothicBold.ttf"},
};

// Says which code points get no quad: the space, the ideographic space U+3000 and control codes.
// Anything else counts as drawn, a no-break space included, so a blank added to the texts must be
// covered here or the quad count goes wrong.
bool is_blank(char32_t c) { return c == ' ' || c == 0x3000 || c < 0x20; }

// Matches the name anywhere in the path, not just at the end, so "DroidSansFallback" also accepts
// a longer file name. "DejaVuSans.ttf" still does not match "DejaVuSans-Bold.ttf", because the dot
// must follow directly.
bool ends_with_name(const std::string& path, const std::string& name) {
    return path.find(name) != std::string::npos;
}

// The largest coverage value inside the glyph's part of its atlas page.
int peak_coverage(const TextQuad& q) {
    const int pw = q.page->width(), ph = q.page->height();
    // The uv rectangle holds fractions of the page, so scaling by the page size gives texels back.
    // Adding 0.5 before the cut rounds to nearest: a product of 36.9999 becomes 37, not 36.
    const int x0 = static_cast<int>(q.uv.x * pw + 0.5f), y0 = static_cast<int>(q.uv.y * ph + 0.5f);
    const int x1 = static_cast<int>(q.uv.z * pw + 0.5f), y1 = static_cast<int>(q.uv.w * ph + 0.5f);
    int peak = 0;
    for (int y = y0; y < y1; ++y) {
        // One byte a texel, rows without padding. The right and bottom edges are exclusive, so an
        // empty rectangle leaves the peak at 0.
        for (int x = x0; x < x1; ++x) peak = std::max<int>(peak, q.page->pixels()[static_cast<std::size_t>(y) * pw + x]);
    }
    return peak;
}

} // namespace

class GlyphCoverage : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so absent fonts give this one
        // message instead of a failure for each glyph.
        ASSERT_TRUE(render_test::fonts().loaded())
            << "fonts missing from " CARWASH_BINARY_DIR "/assets/fonts: install fonts-dejavu-core, "
               "fonts-droid-fallback and fonts-nanum, then configure again";
    }
};

// Goes from the font tables through the layout to the texels: six languages, two styles and three
// sizes make 36 layouts.
TEST_F(GlyphCoverage, EveryLanguageSetsWithoutMissingGlyphs) {
    FontLibrary& fonts = render_test::fonts();
    for (const Language& lang : kLanguages) {
        for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
            for (int size : {14, 24, 40}) {
                // Added to each failure message in this scope, for example "German bold 24 px".
                SCOPED_TRACE(std::string(lang.name) + (style == FontStyle::Bold ? " bold " : " regular ") +
                             std::to_string(size) + " px");
                const std::u32string codes = utf8::decode(lang.text);
                // Encoded back to UTF-8 so that a failure prints the characters themselves rather
                // than code numbers.
                EXPECT_EQ(utf8::encode(fonts.missing_glyphs(codes, style)), "");

                TextStyle st;
                st.size = static_cast<float>(size);
                st.font = style;
                st.rich_text = false;
                const TextLayout layout = TextLayout::build(fonts, lang.text, st, {300, 0}); // wraps into lines
                EXPECT_EQ(utf8::encode(layout.missing()), "");
                // Proves that wrapping took place, so the quad count below also covers characters
                // around line breaks.
                EXPECT_GT(layout.line_count(), 1);

                std::size_t drawn = 0;
                // Counts code points, so accented letters in the table must be single precomposed
                // ones; a letter followed by a combining mark would count as two.
                for (char32_t c : codes) drawn += is_blank(c) ? 0 : 1;
                // Fatal, because the loop below relies on the quads matching the text. It ends the
                // whole test, so later languages are not tried.
                ASSERT_EQ(layout.quads().size(), drawn) << "one glyph quad a visible character";
                for (std::size_t i = 0; i < layout.quads().size(); ++i) {
                    const TextQuad& q = layout.quads()[i];
                    ASSERT_NE(q.page, nullptr) << "quad " << i;
                    EXPECT_GT(q.rect.w, 0.0f);
                    EXPECT_GT(q.rect.h, 0.0f);
                    EXPECT_GT(peak_coverage(q), 64) << "quad " << i << " has an empty bitmap";
                }
            }
        }
    }
}

TEST_F(GlyphCoverage, EachScriptComesFromItsOwnFont) {
    FontLibrary& fonts = render_test::fonts();
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.name);
        // at() throws on an empty sample, where [0] would quietly give the null character.
        const char32_t c = utf8::decode(lang.sample).at(0);
        const FontLibrary::Resolved regular = fonts.resolve(FontStyle::Regular, c);
        const FontLibrary::Resolved bold = fonts.resolve(FontStyle::Bold, c);
        // Both faces must be known to exist before path() is called through them.
        ASSERT_NE(regular.face, nullptr);
        ASSERT_NE(bold.face, nullptr);
        EXPECT_NE(regular.glyph, 0u); // glyph 0 is the box
        EXPECT_TRUE(ends_with_name(regular.face->path(), lang.regular_font)) << regular.face->path();
        EXPECT_TRUE(ends_with_name(bold.face->path(), lang.bold_font)) << bold.face->path();
    }
}

TEST_F(GlyphCoverage, ACharacterNoFontHasIsReportedOnce) {
    FontLibrary& fonts = render_test::fonts();
    // The four bytes carry the bits 100 001111 111111 111101, which is 0x10FFFD. A hex escape
    // swallows every hex digit after it, so the space after \xBD is needed: an "a" there would
    // become part of the escape.
    const std::string text = "ok \xF4\x8F\xBF\xBD and \xF4\x8F\xBF\xBD"; // U+10FFFD twice, private use
    const TextLayout layout = TextLayout::build(fonts, text, TextStyle{}, {0, 0});
    // Two occurrences give one entry, both in the layout's own list and in the library's answer
    // for the same text.
    EXPECT_EQ(layout.missing(), std::u32string(1, U'\U0010FFFD'));
    EXPECT_EQ(fonts.missing_glyphs(utf8::decode(text)), std::u32string(1, U'\U0010FFFD'));
    EXPECT_FALSE(fonts.has_glyph(U'\U0010FFFD'));
    // Hangul comes from a different file than Latin, so this also shows that the lookup goes
    // beyond one font.
    EXPECT_TRUE(fonts.has_glyph(U'설'));
}

// The three strings resolve to three different font files. The heights are compared exactly, so a
// line height taken from whichever face supplied the glyphs would show up here.
TEST_F(GlyphCoverage, OneLineHeightWhateverTheScript) {
    FontLibrary& fonts = render_test::fonts();
    TextStyle st;
    st.size = 20;
    st.wrap = false;
    const TextLayout latin = TextLayout::build(fonts, "Settings", st, {0, 0});
    const TextLayout cjk = TextLayout::build(fonts, "隐私政策与设置", st, {0, 0});
    const TextLayout korean = TextLayout::build(fonts, "설정", st, {0, 0});
    EXPECT_EQ(latin.bounds().h, cjk.bounds().h);
    EXPECT_EQ(latin.bounds().h, korean.bounds().h);
}

TEST_F(GlyphCoverage, BestFitShrinksALongLineIntoItsBox) {
    TextStyle st;
    st.size = 40;
    st.best_fit = true;
    st.min_size = 10;
    st.wrap = false;
    const TextLayout t = TextLayout::build(render_test::fonts(), "Lavação rápida: emoção e diversão é garantida", st, {300, 60});
    EXPECT_TRUE(t.fits());
    // Below the starting 40, so the text really was shrunk, and not below min_size.
    EXPECT_LT(t.font_size(), 40.0f);
    EXPECT_GE(t.font_size(), 10.0f);
    EXPECT_LE(t.bounds().w, 300.5f);
    // One pixel larger would not fit.
    st.size = t.font_size() + 1;
    // With best fit left on, the layout would shrink again and fit. Off, it keeps the larger size,
    // which shows that the size found was the largest to within a pixel.
    st.best_fit = false;
    EXPECT_FALSE(TextLayout::build(render_test::fonts(), "Lavação rápida: emoção e diversão é garantida", st, {300, 60}).fits());
}

// [SECTION] atlas packing

TEST(GlyphAtlas, GlyphsGetSeparateSlotsWithTheirCoverageAndOnlyTheirRectIsDirty) {
    // Pages are 128 texels square, at most two of them. Even at 11 by 12 each, thirty glyphs take
    // 3960 of a page's 16384 texels, so there is ample room.
    GlyphAtlas atlas(128, 2);
    std::vector<AtlasSlot> slots;
    for (int i = 0; i < 30; ++i) {
        // Periods 7 and 5 first repeat together after 35, so all thirty sizes differ. Glyph 9 is 7
        // wide and 12 high.
        const int w = 5 + i % 7, h = 8 + i % 5;
        // The fill value, 10 to 39, names the glyph, so texels from a neighbour or from an empty
        // page are told apart.
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h, static_cast<unsigned char>(10 + i));
        const AtlasSlot s = atlas.insert(w, h, bitmap.data(), w);
        ASSERT_TRUE(s.valid()) << "glyph " << i;
        ASSERT_EQ(s.w, w);
        ASSERT_EQ(s.h, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(s.page->pixels()[static_cast<std::size_t>(s.y + y) * 128 + s.x + x], 10 + i);
            }
        }
        slots.push_back(s);
    }
    for (std::size_t a = 0; a < slots.size(); ++a) {
        for (std::size_t b = a + 1; b < slots.size(); ++b) {
            const AtlasSlot &p = slots[a], &q = slots[b];
            // Two slots are apart when one ends at or before the start of the other on either
            // axis. Touching is allowed: x 0 with width 5 and x 5 pass.
            const bool apart = p.page != q.page || p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
            EXPECT_TRUE(apart) << "slots " << a << " and " << b << " overlap";
        }
    }
    // After a first full upload only a new glyph's rectangle goes up.
    Texture* page = atlas.pages().front().get();
    (void)page->take_dirty_rect();
    // Taking the dirty rectangle also resets it, so the next one holds only what is inserted from
    // here on.
    const unsigned char dot[4] = {255, 255, 255, 255};
    const AtlasSlot s = atlas.insert(2, 2, dot, 2);
    // The dirty rectangle is read from this page, so the dot must have landed on it.
    ASSERT_EQ(s.page, page);
    const TexelRect dirty = page->take_dirty_rect();
    EXPECT_EQ(dirty.x, s.x);
    EXPECT_EQ(dirty.y, s.y);
    EXPECT_EQ(dirty.w, 2);
    EXPECT_EQ(dirty.h, 2);
    // The solid block for underlines is full coverage.
    const glm::vec4 solid = atlas.solid_uv(page);
    // The row is cut to a whole number before it is multiplied by the page width; a fraction left
    // in would shift the column.
    EXPECT_EQ(page->pixels()[static_cast<std::size_t>(solid.y * 128) * 128 + static_cast<std::size_t>(solid.x * 128)], 255);
}

TEST(GlyphAtlas, AFullAtlasRefusesNewGlyphsAndSaysSoOnce) {
    // A 64 texel page holds at most four 30 by 30 glyphs, two across and two down, so ten cannot
    // fit. The checks leave the exact number to the packer.
    GlyphAtlas atlas(64, 1);
    std::vector<unsigned char> bitmap(30 * 30, 200);
    engine::LogCapture log;
    int placed = 0;
    for (int i = 0; i < 10; ++i) placed += atlas.insert(30, 30, bitmap.data(), 30).valid() ? 1 : 0;
    EXPECT_GE(placed, 1);
    EXPECT_LT(placed, 10);
    EXPECT_TRUE(atlas.full());
    // At least six inserts were refused, yet they share one log line.
    EXPECT_EQ(log.count("glyph pages are full"), 1);
    EXPECT_EQ(atlas.pages().size(), 1u);
    // The 900 byte bitmap still covers the 400 bytes described here, so only the width is at
    // fault.
    EXPECT_FALSE(atlas.insert(100, 4, bitmap.data(), 100).valid()); // wider than a page
}
