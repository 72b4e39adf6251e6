/*
 * Keeps a panel's height in step with the banner zone: start(), on_enable() and the zone's height
 * event all end in SetImageSize().
 */
#include "ads/AdmobBannerOffset.h"

#include "ads/BannerZoneUpdater.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Ads {

void AdmobBannerOffset::start() {
    engine::Ref<AdmobBannerOffset> self(this);
    _subscription = BannerZoneUpdater::Instance().OnSetAdBannerHeight.subscribe([self](float size) {
        if (self.valid()) self->SetImageSize(size);
    });
    // The holder may have set its first height before this panel listened.
    SetImageSize(BannerZoneUpdater::Instance().AdBannerHeight());
}

// Reads the current height directly, so enabling does not depend on start() having subscribed.
void AdmobBannerOffset::on_enable() { SetImageSize(BannerZoneUpdater::Instance().AdBannerHeight()); }

void AdmobBannerOffset::on_destroy() {
    // Instance() is asked for only while the holder is awake, as it may go before this panel does.
    if (BannerZoneUpdater::IsAwake() && _subscription != 0) {
        auto& holder = BannerZoneUpdater::Instance();
        if (!holder.OnSetAdBannerHeight.empty()) holder.OnSetAdBannerHeight.unsubscribe(_subscription);
    }
    _subscription = 0;
}

void AdmobBannerOffset::SetImageSize(float size) {
    auto* rect = game_object().transform_as<engine::ui::RectTransform>();
    if (!rect) return;
    // On a stretched rect the size delta is relative to the parent, so a zone of 100 gives -115;
    // zero or less restores the full height.
    rect->set_size_delta({rect->size_delta().x, size > 0.0f ? -(_backHeightMultiplier * size) : 0.0f});
}

} // namespace Ads
