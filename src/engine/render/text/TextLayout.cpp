#include "engine/render/text/TextLayout.h"

#include "engine/render/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Scripts written without spaces between words: a line may break between any two characters.
bool breaks_anywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, kana, CJK unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);   // CJK extensions
}

// Katakana (with its prolonged sound mark): loanwords such as "ショップ" are written in it, and a
// run of it stays together like a word of a spaced script.
bool is_katakana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F); }

// Characters that must not start a line: closing punctuation and marks, and the small kana and
// the prolonged sound mark of Japanese; each stays with the character before it.
bool no_break_before(char32_t c) {
    switch (c) {
    case ',': case '.': case '!': case '?': case ':': case ';': case ')': case ']': case '}':
    case 0x00BB: case 0x2019: case 0x201D: case 0x2026:                           // » ’ ” …
    case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x3011: case 0x3015: // 、 。 」 』 】 〕
    case 0x3009: case 0x300B: case 0x301C: case 0x3005: case 0x30FB: case 0x30FC: // 〉 》 〜 々 ・ ー
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: // ぁ ぃ ぅ ぇ ぉ っ
    case 0x3083: case 0x3085: case 0x3087: case 0x308E:                           // ゃ ゅ ょ ゎ
    case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: // ァ ィ ゥ ェ ォ ッ
    case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6: // ャ ュ ョ ヮ ヵ ヶ
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: // ！ ） ， ． ： ；
    case 0xFF1F: case 0xFF3D: case 0xFF5D:                                        // ？ ］ ｝
        return true;
    default:
        return false;
    }
}

// Opening punctuation: it stays with the character after it, so no line ends with it.
bool no_break_after(char32_t c) {
    switch (c) {
    case '(': case '[': case '{': case 0x00AB: case 0x2018: case 0x201C: case 0x201E: // « ‘ “ „
    case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014:     // 〈 《 「 『 【 〔
    case 0xFF08: case 0xFF3B: case 0xFF5B:                                            // （ ［ ｛
        return true;
    default:
        return false;
    }
}

bool is_control(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

struct Item {
    char32_t code;
    FontLibrary::Resolved font;
    float advance;
    bool space;
};

struct Line {
    std::size_t begin, end; // items [begin, end)
    float width;
    bool wrapped = false;    // begun by wrapping (not at the text's start or after a newline)
    bool in_word = false;    // the break before it cut a word (nothing else would fit)
};

// Where a line may begin: after spaces, after a hyphen, between characters of scripts written
// without spaces (Chinese, Japanese, Korean) unless the rules for punctuation forbid it.
std::vector<char> break_opportunities(const std::vector<Item>& items) {
    std::vector<char> can(items.size(), 0);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const Item& it = items[i];
        const char32_t prev = items[i - 1].code;
        if (it.space || it.code == '\n' || prev == '\n' || no_break_before(it.code) || no_break_after(prev)) continue;
        const bool after_space = items[i - 1].space;
        const bool cjk = (breaks_anywhere(it.code) || breaks_anywhere(prev)) && !(is_katakana(it.code) && is_katakana(prev));
        const bool hyphen = prev == '-' && i >= 2 && !items[i - 2].space;
        can[i] = after_space || cjk || hyphen;
    }
    return can;
}

// Code points of a line that count as characters of their own (not spaces, not the punctuation
// that clings to its neighbour).
int units_of(const std::vector<Item>& items, std::size_t b, std::size_t e) {
    int n = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (!items[i].space && !no_break_before(items[i].code) && !no_break_after(items[i].code)) ++n;
    }
    return n;
}

std::vector<Line> break_lines(const std::vector<Item>& items, float max_width, bool wrap) {
    std::vector<Line> lines;
    const std::size_t n = items.size();
    const std::vector<char> can = break_opportunities(items);
    auto width_of = [&](std::size_t b, std::size_t e) {
        while (e > b && items[e - 1].space) --e; // trailing spaces do not count
        float w = 0.0f;
        for (std::size_t i = b; i < e; ++i) w += items[i].advance;
        return w;
    };
    std::size_t start = 0;
    bool start_wrapped = false, start_in_word = false;
    std::size_t last_break = 0; // 0: none since start
    float x = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Item& it = items[i];
        if (it.code == '\n') {
            lines.push_back({start, i, width_of(start, i), start_wrapped, start_in_word});
            start = i + 1;
            start_wrapped = start_in_word = false;
            last_break = 0;
            x = 0.0f;
            continue;
        }
        if (i > start && can[i]) last_break = i;
        if (wrap && !it.space && i > start && x + it.advance > max_width + 0.01f) {
            // Break at the last opportunity; only a word longer than the whole line is cut.
            const bool cut = last_break <= start;
            const std::size_t end = cut ? i : last_break;
            lines.push_back({start, end, width_of(start, end), start_wrapped, start_in_word});
            start = end;
            while (start < n && items[start].space) ++start;
            start_wrapped = true;
            start_in_word = cut;
            last_break = 0;
            x = 0.0f;
            for (std::size_t k = start; k < i; ++k) {
                x += items[k].advance;
                if (k > start && can[k]) last_break = k;
            }
        }
        x += it.advance;
    }
    if (start <= n) lines.push_back({start, n, width_of(start, n), start_wrapped, start_in_word});

    // No lone character of Chinese or Japanese on the last line of a paragraph ("う！"): such a
    // line takes the last character of the line above with it, when there is room.
    for (std::size_t li = 1; wrap && li < lines.size(); ++li) {
        Line& last = lines[li];
        Line& above = lines[li - 1];
        const bool ends_paragraph = li + 1 == lines.size() || !lines[li + 1].wrapped;
        if (!ends_paragraph || !last.wrapped || last.in_word || last.begin >= last.end) continue;
        if (!breaks_anywhere(items[last.begin].code) || units_of(items, last.begin, last.end) != 1) continue;
        std::size_t at = last.begin - 1;
        while (at > above.begin && !can[at]) --at;
        if (at <= above.begin || units_of(items, above.begin, at) < 2) continue;
        const float width = width_of(at, last.end);
        if (width > max_width + 0.01f) continue;
        above.end = at;
        above.width = width_of(above.begin, at);
        last.begin = at;
        last.width = width;
    }
    return lines;
}

// The lines of break_lines(), balanced: a text that wraps into several lines gets them as even as
// they come at the same count (the narrowest width that needs no more lines and cuts no word), so
// a two-line label never ends on a stub ("...して / スキンを解放しよう！", not "...解放し / よう！").
std::vector<Line> balanced_lines(const std::vector<Item>& items, float max_width, bool wrap) {
    std::vector<Line> lines = break_lines(items, max_width, wrap);
    auto cuts = [](const std::vector<Line>& ls) {
        return std::any_of(ls.begin(), ls.end(), [](const Line& l) { return l.in_word; });
    };
    const std::size_t count = lines.size();
    if (!wrap || count < 2 || cuts(lines)) return lines;
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float lo = widest / static_cast<float>(count), hi = widest;
    for (int round = 0; round < 12 && hi - lo > 0.5f; ++round) {
        const float mid = 0.5f * (lo + hi);
        const std::vector<Line> trial = break_lines(items, mid, wrap);
        if (trial.size() <= count && !cuts(trial)) hi = mid;
        else lo = mid;
    }
    return break_lines(items, hi, wrap);
}

} // namespace

TextLayout TextLayout::build(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, const glm::vec2& box) {
    TextLayout out;
    const RichText rich = RichText::parse(utf8, style.rich_text);
    out.links_ = rich.links;
    out.plain_ = rich.plain_text();

    // Resolve every character once; sizes only scale the advances.
    std::vector<Item> items;
    items.reserve(rich.chars.size());
    for (const RichChar& rc : rich.chars) {
        Item it{rc.code, {}, 0.0f, is_space(rc.code)};
        const FontStyle fs = rc.bold ? FontStyle::Bold : style.font;
        if (rc.code == '\t') it.font = fonts.resolve(fs, ' ');
        else if (!is_control(rc.code)) it.font = fonts.resolve(fs, rc.code);
        if (!is_control(rc.code) && !it.space && !it.font.face && out.missing_.find(rc.code) == std::u32string::npos) {
            out.missing_.push_back(rc.code);
        }
        items.push_back(it);
    }

    const bool wrap = style.wrap && box.x > 0.0f;
    const float max_w = box.x > 0.0f ? box.x : 1e9f;
    auto layout_at = [&](int px, std::vector<Line>& lines) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            if (it.code == '\n' || (is_control(it.code) && it.code != '\t')) {
                it.advance = 0.0f;
                continue;
            }
            it.advance = fonts.advance(it.font, px) * (it.code == '\t' ? 4.0f : 1.0f);
            if (i > 0 && items[i - 1].font.face) it.advance += fonts.kerning(items[i - 1].font, it.font, px);
        }
        lines = balanced_lines(items, max_w, wrap);
        const LineMetrics m = fonts.line_metrics(style.font, px);
        const float lh = m.line_height * style.line_spacing;
        const float height = static_cast<float>(lines.size() - 1) * lh + m.ascender + m.descender;
        float width = 0.0f;
        bool cut = false;
        for (const Line& l : lines) {
            width = std::max(width, l.width);
            cut = cut || l.in_word;
        }
        const bool fit_h = box.y <= 0.0f || height <= box.y + 0.5f;
        const bool fit_w = box.x <= 0.0f || width <= box.x + 0.5f;
        // A text fits only when it is broken between words.
        return fit_h && fit_w && !cut;
    };

    int px = std::max(1, static_cast<int>(std::lround(style.size)));
    std::vector<Line> lines;
    bool fits = layout_at(px, lines);
    if (!fits && style.best_fit) {
        // The largest whole pixel size between min_size and size that fits.
        int lo = std::max(1, static_cast<int>(std::ceil(std::min(style.min_size, style.size))));
        int hi = px - 1;
        int best = lo;
        bool found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            std::vector<Line> trial;
            if (layout_at(mid, trial)) {
                best = mid;
                found = true;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = best;
        fits = layout_at(px, lines) && found;
    }
    out.fits_ = fits;
    out.font_size_ = static_cast<float>(px);
    out.line_count_ = static_cast<int>(lines.size());
    for (const Line& l : lines) {
        std::size_t e = l.end;
        while (e > l.begin && items[e - 1].space) --e;
        std::string text;
        for (std::size_t i = l.begin; i < e; ++i) utf8::append(text, items[i].code);
        out.line_texts_.push_back(std::move(text));
        if (l.in_word) ++out.word_cuts_;
    }

    const LineMetrics m = fonts.line_metrics(style.font, px);
    const float lh = m.line_height * style.line_spacing;
    const float text_h = static_cast<float>(lines.size() - 1) * lh + m.ascender + m.descender;
    float y0 = 0.0f;
    if (box.y > 0.0f) {
        if (style.valign == VAlign::Middle) y0 = (box.y - text_h) * 0.5f;
        else if (style.valign == VAlign::Bottom) y0 = box.y - text_h;
    }
    y0 = std::round(y0);

    auto to_u8 = [](const glm::vec4& c) { return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::vector<TextQuad> shadows, outlines, fills;
    const bool shadow = style.shadow_offset != glm::vec2(0.0f) && style.shadow_color.a > 0.0f;
    const bool outline = style.outline_width > 0.0f && style.outline_color.a > 0.0f;
    const int underline_h = std::max(1, static_cast<int>(std::lround(px / 14.0f)));
    Texture* last_page = nullptr;

    UiRect bounds;
    bool have_bounds = false;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = std::round(y0 + m.ascender + static_cast<float>(li) * lh);
        float x = 0.0f;
        if (box.x > 0.0f) {
            if (style.align == HAlign::Center) x = (box.x - line.width) * 0.5f;
            else if (style.align == HAlign::Right) x = box.x - line.width;
        }
        x = std::round(x);
        const UiRect line_rect{x, baseline - m.ascender, line.width, m.ascender + m.descender};
        int run_link = -1;
        float run_x = 0.0f;
        glm::vec4 run_color{1.0f};
        auto close_run = [&](float end_x) {
            if (run_link < 0) return;
            const UiRect r{run_x, baseline - m.ascender, end_x - run_x, m.ascender + m.descender};
            out.link_boxes_.push_back({run_link, r});
            if (style.underline_links) {
                const float uy = baseline + std::max(1.0f, std::round(px * 0.12f));
                TextQuad q{{run_x, uy, end_x - run_x, static_cast<float>(underline_h)}, {}, nullptr, to_u8(run_color)};
                if (!last_page && !fonts.atlas().pages().empty()) last_page = fonts.atlas().pages().front().get();
                q.page = last_page;
                if (q.page) {
                    q.uv = fonts.atlas().solid_uv(q.page);
                    fills.push_back(q);
                }
            }
            run_link = -1;
        };
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            const RichChar& rc = rich.chars[i];
            glm::vec4 color = style.color;
            if (rc.color >= 0) color = glm::vec4(glm::vec3(rich.colors[rc.color]), rich.colors[rc.color].a * style.color.a);
            else if (rc.link >= 0) color = glm::vec4(glm::vec3(style.link_color), style.link_color.a * style.color.a);
            if (rc.link != run_link) {
                close_run(x);
                if (rc.link >= 0) {
                    run_link = rc.link;
                    run_x = x;
                    run_color = color;
                }
            }
            if (!it.space && !is_control(it.code)) {
                const GlyphEntry& g = fonts.glyph(it.font, px);
                if (g.slot.valid()) {
                    const UiRect r{x + g.left, baseline - g.top, static_cast<float>(g.slot.w),
                                   static_cast<float>(g.slot.h)};
                    last_page = g.slot.page;
                    fills.push_back({r, g.slot.uv(), g.slot.page, to_u8(color)});
                    if (shadow) {
                        const glm::vec4 sc(glm::vec3(style.shadow_color), style.shadow_color.a * color.a);
                        shadows.push_back({r.offset(style.shadow_offset), g.slot.uv(), g.slot.page, to_u8(sc)});
                    }
                }
                if (outline) {
                    const GlyphEntry& o = fonts.glyph(it.font, px, style.outline_width);
                    if (o.slot.valid()) {
                        const UiRect r{x + o.left, baseline - o.top, static_cast<float>(o.slot.w),
                                       static_cast<float>(o.slot.h)};
                        const glm::vec4 oc(glm::vec3(style.outline_color), style.outline_color.a * color.a);
                        outlines.push_back({r, o.slot.uv(), o.slot.page, to_u8(oc)});
                    }
                }
            }
            x += it.advance;
        }
        // Trailing spaces of a link still belong to it on this line.
        close_run(x);
        if (line.width > 0.0f) {
            if (have_bounds) {
                const float x0 = std::min(bounds.x, line_rect.x), y0b = std::min(bounds.y, line_rect.y);
                const float x1 = std::max(bounds.right(), line_rect.right());
                const float y1 = std::max(bounds.bottom(), line_rect.bottom());
                bounds = {x0, y0b, x1 - x0, y1 - y0b};
            } else {
                bounds = line_rect;
                have_bounds = true;
            }
        }
    }
    out.bounds_ = bounds;
    out.quads_.reserve(shadows.size() + outlines.size() + fills.size());
    out.quads_.insert(out.quads_.end(), shadows.begin(), shadows.end());
    out.quads_.insert(out.quads_.end(), outlines.begin(), outlines.end());
    out.quads_.insert(out.quads_.end(), fills.begin(), fills.end());
    return out;
}

std::optional<std::string> TextLayout::link_at(const glm::vec2& point, float slop) const {
    for (const TextLinkBox& b : link_boxes_) {
        const UiRect r{b.rect.x - slop, b.rect.y - slop, b.rect.w + 2 * slop, b.rect.h + 2 * slop};
        if (r.contains(point) && b.link >= 0 && b.link < static_cast<int>(links_.size())) return links_[b.link];
    }
    return std::nullopt;
}

} // namespace engine::render
