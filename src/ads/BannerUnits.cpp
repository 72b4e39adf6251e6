#include "ads/BannerUnits.h"

#include "engine/object/GameObject.h"
#include "engine/services/ads/AdsService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Ads::BannerUnits {

namespace {
glm::vec2 ScreenSize() {
    return engine::ui::UiSystem::has_current() ? engine::ui::UiSystem::current().screen_size() : glm::vec2(1080.0f, 1920.0f);
}
} // namespace

float ScreenDpi() {
    auto* service = engine::ads::AdsService::current();
    return service ? service->screen_dpi() : 160.0f;
}

float DpToPixels(float dp) { return std::round(dp * ScreenDpi() / 160.0f); }

float ScreenPixelHeight() { return ScreenSize().y; }

const engine::ui::Canvas* RootCanvasOf(const engine::GameObject& object) {
    const engine::ui::Canvas* root = nullptr;
    for (const engine::GameObject* g = &object; g; g = g->parent()) {
        if (const auto* c = g->get_component<engine::ui::Canvas>()) root = c;
    }
    return root;
}

float UnitsPerPixel(const engine::ui::Canvas& canvas) {
    // The root canvas covers the whole window: its height in units is the window's height over
    // its scale, so a unit is 1 / scale pixels. The scale is worked out from the window now, so
    // the answer holds before the first layout pass too.
    const float scale = canvas.scale_for(ScreenSize());
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

} // namespace Ads::BannerUnits
