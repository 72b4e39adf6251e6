#pragma once
// BannerUnits: the conversions the banner layout needs. The ads network gives heights in screen
// pixels and expects sizes in density-independent units; the UI lays out in the units of its
// canvas. px(d) = d x screen dpi / 160, rounded to the nearest pixel; a canvas's units per pixel
// are its height in units over its height in pixels.

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
}

namespace Ads::BannerUnits {

// The screen's density as the ads network reports it (160 without an ads service).
[[nodiscard]] float ScreenDpi();
// Density-independent units to whole pixels.
[[nodiscard]] float DpToPixels(float dp);
// The window's height in pixels (the UiSystem's window, or the 1920 of the reference screen).
[[nodiscard]] float ScreenPixelHeight();
// The outermost canvas above (or on) the object: the one that scales it; null when none.
[[nodiscard]] const engine::ui::Canvas* RootCanvasOf(const engine::GameObject& object);
// Canvas units per screen pixel of this canvas (its root canvas) on the current window.
[[nodiscard]] float UnitsPerPixel(const engine::ui::Canvas& canvas);

} // namespace Ads::BannerUnits
