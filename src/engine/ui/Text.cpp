/*
 * Turns a string and its style into glyph quads and draws them. Setters only store values and mark
 * the layout stale; populate() then has ensure_layout() rebuild it if needed and draws from it.
 * The layout works in whole-box pixels with y down, while the element uses canvas units with y up,
 * so results are converted by layout_scale_ on the way out. The size, link and plain-text queries
 * read the last layout built, so they follow a change only after a rebuild.
 */
#include "engine/ui/Text.h"

#include "engine/render/text/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextEntities.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine::ui {

// Both steps are needed: the flag makes ensure_layout() rebuild even if box, scale and colour are
// the same, and set_dirty() reports the change to the base class.
void Text::changed_style() {
    layout_stale_ = true;
    set_dirty();
}

void Text::set_text(std::string_view text) {
    // Compared with the text as given, not the decoded one, so setting the same string again costs
    // neither decoding nor a rebuild.
    if (text == source_) return;
    source_ = std::string(text);
    decoded_ = rich_text_ ? decode_xml_entities_for_markup(source_) : decode_xml_entities(source_);
    changed_style();
}

std::string Text::plain_text() const {
    // Before the first layout the tags are stripped by parsing decoded_ here.
    if (layout_) return layout_->plain_text();
    return render::RichText::parse(decoded_, rich_text_).plain_text();
}

void Text::set_font_size(float size) {
    if (size != font_size_) {
        font_size_ = size;
        changed_style();
    }
}

void Text::set_bold(bool on) {
    if (on != bold_) {
        bold_ = on;
        changed_style();
    }
}

void Text::set_alignment(HAlign align, VAlign valign) {
    if (align != align_ || valign != valign_) {
        align_ = align;
        valign_ = valign;
        changed_style();
    }
}

void Text::set_wrap(bool on) {
    if (on != wrap_) {
        wrap_ = on;
        changed_style();
    }
}

void Text::set_best_fit(bool on, float min_size) {
    if (on != best_fit_ || min_size != min_size_) {
        best_fit_ = on;
        min_size_ = min_size;
        changed_style();
    }
}

void Text::set_rich_text(bool on) {
    if (on != rich_text_) {
        rich_text_ = on;
        // The decoded form depends on the mode: "&lt;" becomes "<<b></b>" for markup but a bare
        // "<" without it, so it is made again from source_.
        decoded_ = rich_text_ ? decode_xml_entities_for_markup(source_) : decode_xml_entities(source_);
        changed_style();
    }
}

void Text::set_line_spacing(float spacing) {
    if (spacing != line_spacing_) {
        line_spacing_ = spacing;
        changed_style();
    }
}

void Text::set_outline(float width, const glm::vec4& color) {
    // Outline, shadow and link style are not compared with their old values, so a call with equal
    // ones also causes a rebuild.
    outline_width_ = width;
    outline_color_ = color;
    changed_style();
}

void Text::set_shadow(glm::vec2 offset, const glm::vec4& color) {
    shadow_offset_ = offset;
    shadow_color_ = color;
    changed_style();
}

void Text::set_link_style(const glm::vec4& color, bool underline) {
    link_color_ = color;
    underline_links_ = underline;
    changed_style();
}

// Lengths are turned into pixels here: font size 40 at scale 0.5 becomes 20. A new length in the
// style must be scaled too, or it will change its relative size with the window.
render::TextStyle Text::style_at(float scale) const {
    render::TextStyle s;
    s.size = font_size_ * scale;
    // Opacity is left out of the layout and applied in populate(), so a fade needs no rebuild.
    s.color = glm::vec4(glm::vec3(color()), 1.0f);
    s.font = bold_ ? render::FontStyle::Bold : render::FontStyle::Regular;
    s.align = align_;
    s.valign = valign_;
    s.wrap = wrap_;
    s.best_fit = best_fit_;
    s.min_size = min_size_ * scale;
    s.line_spacing = line_spacing_;
    s.rich_text = rich_text_;
    s.outline_width = outline_width_ * scale;
    s.outline_color = outline_color_;
    // The layout's shadow offset is in pixels with y down.
    s.shadow_offset = glm::vec2(shadow_offset_.x, -shadow_offset_.y) * scale;
    s.shadow_color = shadow_color_;
    s.link_color = link_color_;
    s.underline_links = underline_links_;
    return s;
}

void Text::ensure_layout(render::FontLibrary& fonts, glm::vec2 box, float scale) {
    // The box is compared in whole pixels: at scale 0.5 a width of 200 or 200.4 units rounds to
    // 100, so tiny size changes keep the layout.
    const glm::vec2 box_px = glm::round(box * scale);
    const glm::vec3 rgb(color());
    if (!layout_stale_ && layout_ && box_px == layout_box_ && scale == layout_scale_ && rgb == layout_rgb_) return;
    layout_ = render::TextLayout::build(fonts, decoded_, style_at(scale), box_px);
    layout_box_ = box_px;
    layout_scale_ = scale;
    layout_rgb_ = rgb;
    layout_stale_ = false;
}

// Decodes and builds like the shown text but leaves the cached layout and its keys untouched.
render::TextLayout Text::layout_for(std::string_view text, render::FontLibrary& fonts, glm::vec2 box,
                                    float scale) const {
    const std::string decoded = rich_text_ ? decode_xml_entities_for_markup(text) : decode_xml_entities(text);
    return render::TextLayout::build(fonts, decoded, style_at(scale), glm::round(box * scale));
}

float Text::rendered_font_size() const {
    if (!layout_ || layout_scale_ <= 0.0f) return 0.0f;
    return layout_->font_size() / layout_scale_;
}

glm::vec2 Text::preferred_size() const {
    // A zero size means that nothing could be measured yet, so callers need a fallback. Each
    // successful call builds a fresh layout.
    if (!UiSystem::has_current() || !UiSystem::current().fonts().loaded()) return glm::vec2(0.0f);
    const float scale = layout_scale_ > 0.0f ? layout_scale_ : 1.0f;
    render::TextStyle s = style_at(scale);
    // Shrinking and wrapping are switched off because the zero box below would otherwise drive
    // them; this measures the text at its full font size.
    s.best_fit = false;
    s.wrap = false;
    const render::TextLayout l = render::TextLayout::build(UiSystem::current().fonts(), decoded_, s, glm::vec2(0.0f));
    return glm::vec2(l.bounds().w, l.bounds().h) / scale;
}

std::optional<std::string> Text::link_at_screen_point(glm::vec2 screen, float slop) const {
    const RectTransform* rt = rect_transform();
    if (!layout_ || !rt || layout_scale_ <= 0.0f || !is_active_and_enabled()) return std::nullopt;
    // The last draw shifted the glyphs by layout_offset_, so the point is shifted back before it
    // is compared with the link boxes.
    const glm::vec2 local = rt->screen_to_local(screen) - layout_offset_;
    const Rect& r = rt->rect();
    // From y up to pixels below the top-left corner: with min.x -100, max.y 50 and scale 0.5, the
    // local point (0, 30) becomes (50, 10).
    const glm::vec2 box((local.x - r.min.x) * layout_scale_, (r.max.y - local.y) * layout_scale_);
    return layout_->link_at(box, slop * layout_scale_);
}

void Text::populate(UiPainter& painter, const Rect& rect) {
    render::FontLibrary* fonts = painter.fonts();
    if (!fonts || !fonts->loaded() || decoded_.empty()) return;
    const float scale = painter.canvas_scale();
    if (scale <= 0.0f) return;
    // Done before the opacity test below, so a fully transparent label still has a current layout
    // to query.
    ensure_layout(*fonts, rect.size(), scale);
    glm::vec4 tint = state_tint();
    // The label's own rgb is already in the quads, so only its alpha is multiplied in here.
    tint.a *= color().a * painter.alpha();
    if (tint.a <= 0.0f) return;

    // Put the box's top-left corner on a whole screen pixel, so glyphs are sampled texel for
    // pixel and stay sharp.
    const Affine2& m = painter.placement();
    layout_offset_ = glm::vec2(0.0f);
    // Rotated text has no edge to line up with the pixel grid and keeps a zero offset.
    if (m.axis_aligned()) {
        const glm::vec2 corner = m.apply({rect.min.x, rect.max.y}) * scale;
        // A corner at pixel 100.3 with scale 0.5 moves by -0.3 pixels, or -0.6 canvas units; the
        // inverse placement turns that into element space.
        const glm::vec2 snap = (glm::round(corner) - corner) / scale;
        layout_offset_ = m.inverse().apply_vector(snap);
    }
    const float inv = 1.0f / scale;
    const glm::vec2 origin(rect.min.x + layout_offset_.x, rect.max.y + layout_offset_.y);
    for (const render::TextQuad& q : layout_->quads()) {
        const float x0 = origin.x + q.rect.x * inv;
        // The quad's y counts down from the top of the box, so it is subtracted to get the upper
        // edge.
        const float y1 = origin.y - q.rect.y * inv;
        const Rect local{{x0, y1 - q.rect.h * inv}, {x0 + q.rect.w * inv, y1}};
        const glm::vec4 c = glm::vec4(q.color) * tint;
        // Quad colours run from 0 to 255. Adding 0.5 makes the cast to bytes round instead of
        // truncate, and the clamp keeps 255 from overflowing.
        painter.glyph(local, q.page, q.uv, glm::u8vec4(glm::clamp(c, 0.0f, 255.0f) + 0.5f));
    }
}

} // namespace engine::ui
