/*
 * Sizes the bar behind the banner. start() subscribes to the controller's height event and sets a
 * first height, and later events go through the same SetImageSize(), which reads the controller's
 * kept height as well as the event's value.
 */
#include "ads/AdmobBannerBack.h"

#include "ads/AdmobController.h"
#include "core/types/AdsStaticData.h"
#include "ads/BannerUnits.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Ads {

float AdmobBannerBack::BannerHeight() const {
    auto* image = _bannerBack.get();
    auto* rect = image ? engine::ui::rect_of(&image->game_object()) : nullptr;
    return rect ? rect->size_delta().y : 0.0f;
}

void AdmobBannerBack::start() {
    if (auto* controller = AdmobController::Instance()) {
        engine::Ref<AdmobBannerBack> self(this);
        _subscription = controller->OnSetAdBannerHeight.subscribe([self](float f) {
            // The event can outlive this component, so the handler checks its reference before
            // use.
            if (self.valid()) self->SetImageSize(f);
        });
    }
    SetImageSize(AdsStaticData::AdsDisabled() ? 0.0f : _defaultBannerDpi);
}

void AdmobBannerBack::on_destroy() {
    // Zero means start() never subscribed, for instance because no controller existed then.
    if (auto* controller = AdmobController::Instance(); controller && _subscription != 0) {
        controller->OnSetAdBannerHeight.unsubscribe(_subscription);
    }
    _subscription = 0;
}

void AdmobBannerBack::SetImageSize(float f) {
    auto* image = _bannerBack.get();
    auto* rect = image ? engine::ui::rect_of(&image->game_object()) : nullptr;
    if (!rect) return;
    auto* controller = AdmobController::Instance();
    const float a = BannerUnits::DpToPixels(_defaultBannerDpi);
    // All three are pixels and the largest wins: with f 120, a 100 and a kept height of 150, at
    // one unit per pixel, the bar becomes 150 * 1.15 = 172.5 units. An f of 0 therefore still
    // leaves at least the default height.
    const float m = std::max({f, a, controller ? controller->AdBannerHeight() : 0.0f});
    float height = 0.0f;
    if (AdsStaticData::AdsDisabled()) {
        height = 0.0f;
    } else if (!controller) {
        height = a;
    } else {
        const auto* canvas = BannerUnits::RootCanvasOf(image->game_object());
        const float unitsPerPixel = canvas ? BannerUnits::UnitsPerPixel(*canvas) : 1.0f;
        height = m * unitsPerPixel * _backHeightMultiplier;
    }
    rect->set_local_scale({1.0f, 1.0f, 1.0f});
    rect->set_size_delta({rect->size_delta().x, height});
}

} // namespace Ads
