#pragma once
// Image: a sprite (or a plain colour when it has none) drawn over its element's rect.
//
// Types:
//   Simple  the sprite stretched over the rect (or fitted into it with preserve_aspect)
//   Sliced  nine-slice: the sprite's corners keep their size (times border_scale) and its edges
//           and centre stretch, for rounded panels and buttons of any size. A fill amount below
//           1 with a horizontal or vertical method shortens the slice from the fill origin, so a
//           rounded bar grows with its value and keeps its round ends.
//   Filled  only a part of the sprite, by fill_amount (0..1): a horizontal or vertical wipe from
//           the fill origin, or a radial sweep round the centre from the origin's direction,
//           clockwise or not (timers, cool-downs).
// Sprites are named in the UI sprite atlas of the running UiSystem (see UiSpriteLibrary), or
// given directly. An optional vertical gradient multiplies the colour from top to bottom.

#include "engine/render/sprites/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills start Left or Right, vertical ones Bottom or Top; a radial sweep starts
    // pointing at any of the four.
    enum class FillOrigin { Left, Right, Bottom, Top };

    // [SECTION] sprite
    [[nodiscard]] const std::string& sprite_name() const { return sprite_name_; }
    // By name, looked up in the UiSystem's atlas when drawn; "" for a plain colour.
    void set_sprite(const std::string& name);
    void set_sprite(const render::Sprite& sprite);
    // The sprite drawn (resolved against the running UiSystem's atlas); invalid when none.
    [[nodiscard]] render::Sprite sprite() const;
    // Sizes the element to the sprite's natural size in atlas pixels times `scale`.
    void set_native_size(float scale = 1.0f);

    // [SECTION] how it is drawn
    [[nodiscard]] Type type() const { return type_; }
    void set_type(Type type);
    [[nodiscard]] bool preserve_aspect() const { return preserve_aspect_; }
    void set_preserve_aspect(bool on);
    [[nodiscard]] float border_scale() const { return border_scale_; }
    void set_border_scale(float scale);

    [[nodiscard]] FillMethod fill_method() const { return fill_method_; }
    void set_fill_method(FillMethod method);
    [[nodiscard]] FillOrigin fill_origin() const { return fill_origin_; }
    void set_fill_origin(FillOrigin origin);
    [[nodiscard]] bool fill_clockwise() const { return fill_clockwise_; }
    void set_fill_clockwise(bool on);
    [[nodiscard]] float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);

    // Colour multipliers at the top and bottom of the rect; clear_gradient() goes back to flat.
    void set_gradient(const glm::vec4& top, const glm::vec4& bottom);
    void clear_gradient();
    [[nodiscard]] bool has_gradient() const { return gradient_; }

    void populate(UiPainter& painter, const Rect& rect) override;

private:
    Rect aspect_fitted(const Rect& rect, const render::Sprite& s) const;
    void draw_filled(UiPainter& painter, const Rect& rect, const render::Sprite& s, const glm::vec4& top,
                     const glm::vec4& bottom) const;
    void draw_radial(UiPainter& painter, const Rect& rect, const render::Sprite& s, const glm::vec4& top,
                     const glm::vec4& bottom) const;

    std::string sprite_name_;
    render::Sprite sprite_{};
    mutable render::Sprite resolved_{};
    mutable const void* resolved_from_ = nullptr;
    Type type_ = Type::Simple;
    bool preserve_aspect_ = false;
    float border_scale_ = 1.0f;
    FillMethod fill_method_ = FillMethod::Horizontal;
    FillOrigin fill_origin_ = FillOrigin::Left;
    bool fill_clockwise_ = true;
    float fill_amount_ = 1.0f;
    bool gradient_ = false;
    glm::vec4 gradient_top_{1.0f};
    glm::vec4 gradient_bottom_{1.0f};
};

} // namespace engine::ui
