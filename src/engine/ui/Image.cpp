#include "engine/ui/Image.h"

#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Colours of a part of the rect under a top-to-bottom gradient over the whole rect.
render::QuadColors colors_for(const Rect& part, const Rect& whole, const glm::vec4& top, const glm::vec4& bottom) {
    const float h = whole.height();
    auto at = [&](float y) { return h > 0.0f ? glm::mix(bottom, top, std::clamp((y - whole.min.y) / h, 0.0f, 1.0f)) : top; };
    return render::QuadColors::vertical(at(part.max.y), at(part.min.y));
}

// The region of the sprite's uvs under a part of the rect it is drawn over.
glm::vec4 uv_for(const Rect& part, const Rect& whole, const glm::vec4& uv) {
    const glm::vec2 s = whole.size();
    const glm::vec2 a = (part.min - whole.min) / glm::max(s, glm::vec2(1e-6f));
    const glm::vec2 b = (part.max - whole.min) / glm::max(s, glm::vec2(1e-6f));
    // v0 is the sprite's top row, and y grows up here.
    return {glm::mix(uv.x, uv.z, a.x), glm::mix(uv.w, uv.y, b.y), glm::mix(uv.x, uv.z, b.x), glm::mix(uv.w, uv.y, a.y)};
}

} // namespace

void Image::set_sprite(const std::string& name) {
    if (name != sprite_name_ || sprite_.valid()) {
        sprite_name_ = name;
        sprite_ = {};
        resolved_from_ = nullptr;
        set_dirty();
    }
}

void Image::set_sprite(const render::Sprite& sprite) {
    sprite_name_.clear();
    sprite_ = sprite;
    resolved_from_ = nullptr;
    set_dirty();
}

render::Sprite Image::sprite() const {
    if (sprite_name_.empty()) return sprite_;
    if (!UiSystem::has_current()) return {};
    render::SpriteAtlas& atlas = UiSystem::current().atlas();
    if (resolved_from_ != &atlas) {
        resolved_ = atlas.get(sprite_name_);
        resolved_from_ = &atlas;
    }
    return resolved_;
}

void Image::set_native_size(float scale) {
    const render::Sprite s = sprite();
    if (RectTransform* rt = rect_transform(); rt && s.valid()) {
        rt->set_size_delta(s.size * scale);
    }
}

void Image::set_type(Type type) {
    if (type != type_) {
        type_ = type;
        set_dirty();
    }
}

void Image::set_preserve_aspect(bool on) {
    if (on != preserve_aspect_) {
        preserve_aspect_ = on;
        set_dirty();
    }
}

void Image::set_border_scale(float scale) {
    if (scale != border_scale_) {
        border_scale_ = scale;
        set_dirty();
    }
}

void Image::set_fill_method(FillMethod method) {
    if (method != fill_method_) {
        fill_method_ = method;
        set_dirty();
    }
}

void Image::set_fill_origin(FillOrigin origin) {
    if (origin != fill_origin_) {
        fill_origin_ = origin;
        set_dirty();
    }
}

void Image::set_fill_clockwise(bool on) {
    if (on != fill_clockwise_) {
        fill_clockwise_ = on;
        set_dirty();
    }
}

void Image::set_fill_amount(float amount) {
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (amount != fill_amount_) {
        fill_amount_ = amount;
        set_dirty();
    }
}

void Image::set_gradient(const glm::vec4& top, const glm::vec4& bottom) {
    gradient_ = true;
    gradient_top_ = top;
    gradient_bottom_ = bottom;
    set_dirty();
}

void Image::clear_gradient() {
    if (gradient_) {
        gradient_ = false;
        set_dirty();
    }
}

Rect Image::aspect_fitted(const Rect& rect, const render::Sprite& s) const {
    if (!preserve_aspect_ || !s.valid() || s.size.x <= 0.0f || s.size.y <= 0.0f || rect.empty()) return rect;
    const float want = s.size.x / s.size.y;
    const float have = rect.width() / rect.height();
    glm::vec2 size = rect.size();
    if (have > want) size.x = size.y * want;
    else size.y = size.x / want;
    const glm::vec2 c = rect.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

// Shortens a rect from the fill origin to the fill amount (horizontal and vertical fills).
static Rect cut(const Rect& r, Image::FillMethod method, Image::FillOrigin origin, float amount) {
    Rect out = r;
    if (method == Image::FillMethod::Horizontal) {
        const float w = r.width() * amount;
        if (origin == Image::FillOrigin::Right) out.min.x = r.max.x - w;
        else out.max.x = r.min.x + w;
    } else {
        const float h = r.height() * amount;
        if (origin == Image::FillOrigin::Top) out.min.y = r.max.y - h;
        else out.max.y = r.min.y + h;
    }
    return out;
}

void Image::populate(UiPainter& painter, const Rect& rect) {
    const glm::vec4 base = final_color(painter.alpha());
    if (base.a <= 0.0f || rect.empty()) return;
    const glm::vec4 top = gradient_ ? base * gradient_top_ : base;
    const glm::vec4 bottom = gradient_ ? base * gradient_bottom_ : base;
    const render::Sprite s = sprite();
    switch (type_) {
    case Type::Simple: {
        const Rect r = aspect_fitted(rect, s);
        painter.sprite(s, r, render::QuadColors::vertical(top, bottom));
        break;
    }
    case Type::Sliced: {
        Rect r = rect;
        if (fill_amount_ < 1.0f && fill_method_ != FillMethod::Radial360) {
            if (fill_amount_ <= 0.0f) return;
            r = cut(rect, fill_method_, fill_origin_, fill_amount_);
        }
        painter.sliced(s, r, colors_for(r, rect, top, bottom), border_scale_);
        break;
    }
    case Type::Filled:
        draw_filled(painter, aspect_fitted(rect, s), s, top, bottom);
        break;
    }
}

void Image::draw_filled(UiPainter& painter, const Rect& rect, const render::Sprite& s, const glm::vec4& top,
                        const glm::vec4& bottom) const {
    if (fill_amount_ <= 0.0f) return;
    if (fill_method_ == FillMethod::Radial360) {
        draw_radial(painter, rect, s, top, bottom);
        return;
    }
    const Rect part = cut(rect, fill_method_, fill_origin_, fill_amount_);
    const glm::vec4 uv = s.valid() ? s.uv : glm::vec4(0, 0, 1, 1);
    painter.quad(part, s.valid() ? s.texture : nullptr, uv_for(part, rect, uv), colors_for(part, rect, top, bottom));
}

void Image::draw_radial(UiPainter& painter, const Rect& rect, const render::Sprite& s, const glm::vec4& top,
                        const glm::vec4& bottom) const {
    // The sweep goes round the centre a quarter at a time; each quarter is the rect between the
    // centre and one corner. Angles are taken in the rect's normalised space, so a square fill of
    // 1/8 reaches the corner whatever the rect's aspect. A partly swept quarter is drawn as thin
    // strips parallel to one of its sides (each with the exact uvs of its part of the sprite), at
    // most two screen pixels wide.
    const glm::vec4 uv = s.valid() ? s.uv : glm::vec4(0, 0, 1, 1);
    render::TextureBase* texture = s.valid() ? s.texture : nullptr;
    const glm::vec2 c = rect.center();
    const glm::vec2 half = rect.size() * 0.5f;
    // Directions of the four rays in sweep order, starting at the origin.
    glm::vec2 start;
    switch (fill_origin_) {
    case FillOrigin::Top: start = {0, 1}; break;
    case FillOrigin::Right: start = {1, 0}; break;
    case FillOrigin::Bottom: start = {0, -1}; break;
    case FillOrigin::Left: start = {-1, 0}; break;
    }
    auto turn = [&](glm::vec2 d) {
        // Clockwise on a y-up canvas: (x, y) -> (y, -x).
        return fill_clockwise_ ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x);
    };
    const float extent_px = std::max(half.x, half.y) * painter.canvas_scale() * painter.uniform_scale();
    const int strips = std::clamp(static_cast<int>(std::ceil(extent_px / 2.0f)), 2, 96);

    glm::vec2 d0 = start;
    for (int q = 0; q < 4; ++q) {
        const glm::vec2 d1 = turn(d0);
        const float portion = std::clamp(fill_amount_ * 4.0f - static_cast<float>(q), 0.0f, 1.0f);
        // A point of the quarter: c + a * d0 * half + b * d1 * half, with a, b in 0..1.
        auto to_local = [&](float a0, float a1, float b0, float b1) {
            const glm::vec2 p = c + (d0 * a0 + d1 * b0) * half;
            const glm::vec2 r = c + (d0 * a1 + d1 * b1) * half;
            return Rect{glm::min(p, r), glm::max(p, r)};
        };
        auto emit = [&](const Rect& part) {
            if (part.empty()) return;
            painter.quad(part, texture, uv_for(part, rect, uv), colors_for(part, rect, top, bottom));
        };
        if (portion >= 1.0f) {
            emit(to_local(0, 1, 0, 1));
        } else if (portion > 0.0f) {
            const float phi = portion * glm::half_pi<float>();
            if (phi <= glm::quarter_pi<float>()) {
                // Filled where b <= a tan(phi): strips across a.
                const float t = std::tan(phi);
                for (int i = 0; i < strips; ++i) {
                    const float a0 = static_cast<float>(i) / strips, a1 = static_cast<float>(i + 1) / strips;
                    emit(to_local(a0, a1, 0, std::min(1.0f, t * (a0 + a1) * 0.5f)));
                }
            } else {
                // Filled where a >= b cot(phi): strips across b.
                const float k = 1.0f / std::tan(phi);
                for (int i = 0; i < strips; ++i) {
                    const float b0 = static_cast<float>(i) / strips, b1 = static_cast<float>(i + 1) / strips;
                    emit(to_local(std::min(1.0f, k * (b0 + b1) * 0.5f), 1, b0, b1));
                }
            }
        }
        d0 = d1;
    }
}

} // namespace engine::ui
