/*
 * Holds the banner zone's height and the safe area's size, and sends the height to listeners
 * through one event. A height passes through SetAdBannerHeight, which converts pixels to canvas
 * units before storing and emitting it; start uses the same path for the default size.
 */
#include "ads/BannerZoneUpdater.h"

#include "ads/AdmobController.h"
#include "ads/BannerUnits.h"
#include "core/DebugLogger.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gui/GUIController.h"

#include <stdexcept>

namespace Ads {

void BannerZoneUpdater::awake() { engine::dont_destroy_on_load(&game_object()); }

void BannerZoneUpdater::start() {
    // A height set before start is kept; the negated test also treats NaN as not set.
    if (!(_mAdBannerHeight > 0.0f)) {
        if (auto* controller = AdmobController::Instance()) {
            SetAdBannerHeight(controller->GetDefaultBannerSize());
        }
    }
}

void BannerZoneUpdater::SetAdBannerHeight(float value) {
    using Common::BaseLogic::UI::GUIController;
    if (GUIController::IsAwake()) {
        GUIController& gui = GUIController::Instance();
        engine::ui::RectTransform* canvasRect = gui.CanvasRectTransform();
        engine::GameObject* anchor = canvasRect ? &canvasRect->game_object() : &gui.game_object();
        if (const auto* canvas = BannerUnits::RootCanvasOf(*anchor)) {
            // At a canvas scale of 2, a unit is two pixels, so 150 pixels become 75 units.
            value *= BannerUnits::UnitsPerPixel(*canvas);
        } else {
            ShowErrorMessage(ErrorType::CanvasIsNull);
        }
    }
    _mAdBannerHeight = value;
    OnSetAdBannerHeight.emit(value);
}

void BannerZoneUpdater::AddSafeAreaZone(float size) {
    _sizeSafeArea = size;
    // The event carries the banner height, so listeners read the new size through SizeSafeArea.
    OnSetAdBannerHeight.emit(_mAdBannerHeight);
}

void BannerZoneUpdater::ShowErrorMessage(ErrorType errorType) {
    switch (errorType) {
    case ErrorType::CanvasIsNull:
        Utilities::DebugLogger::LogError("CANVAS NOT FOUND!");
        return;
    }
    throw std::out_of_range("errorType");
}

} // namespace Ads
