/*
 * Drives the advertisements by hand from three buttons. Each handler looks up its controller at
 * the moment of the tap, so the panel can exist before the controllers do. BuildPanel makes the
 * canvas, puts the component on it and binds each button to a handler through a Ref.
 */
#include "ads/TestAdmobController.h"

#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "core/DebugLogger.h"
#include "engine/object/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFactory.h"

namespace Ads {

void TestAdmobController::OnShowInterstitial() {
    if (auto* c = AdmobController::Instance()) c->Show(InterstitialType::Interstitial);
}

void TestAdmobController::OnShowStartInterstitial() {
    if (auto* c = AdmobController::Instance()) c->Show(InterstitialType::InterstitialStart);
}

void TestAdmobController::OnShowRewarded() {
    auto* rewarded = AdmobRewardedAds::Instance();
    if (!rewarded) {
        Utilities::DebugLogger::LogWarning("ADS: no rewarded video controller; make AdmobRewardedAds beside the AdmobController.");
        return;
    }
    // The callbacks are told apart by position alone: any, success, failed, skipped. Changing
    // their order would mislabel the results in the log.
    rewarded->ShowRewardedVideo([] { Utilities::DebugLogger::Log("RESULT: ANY"); },
                                [] { Utilities::DebugLogger::Log("RESULT: SUCCESS"); },
                                [] { Utilities::DebugLogger::Log("RESULT: FAILED"); },
                                [] { Utilities::DebugLogger::Log("RESULT: SKIP"); });
}

TestAdmobController* TestAdmobController::BuildPanel() {
    // Tested before anything is created, so a refused call leaves no canvas behind.
    if (!engine::Application::is_development_build()) {
        return nullptr;
    }
    using engine::ui::Palette;
    using engine::ui::WidgetFactory;
    engine::ui::Canvas* canvas = WidgetFactory::canvas("TestAdmobController", kPanelSortOrder);
    engine::GameObject* root = &canvas->game_object();
    engine::dont_destroy_on_load(root);
    auto* panel = root->add_component<TestAdmobController>();
    engine::Ref<TestAdmobController> self(panel);
    struct Entry {
        const char* text;
        void (TestAdmobController::*handler)();
    };
    const Entry entries[] = {{"INTER", &TestAdmobController::OnShowInterstitial},
                             {"START", &TestAdmobController::OnShowStartInterstitial},
                             {"VIDEO", &TestAdmobController::OnShowRewarded}};
    // The buttons sit at y -160, -272 and -384: each step of 112 is the button's height of 96 plus
    // a gap of 16.
    float y = -160.0f;
    for (const Entry& e : entries) {
        auto parts = WidgetFactory::button(root, e.text, Palette::kPurple, {240, 96});
        engine::ui::rect_of(&parts.button->game_object())->place({1.0f, 1.0f}, {1.0f, 1.0f}, {-24, y}, {240, 96});
        // The handler is copied into the callback because the entries array is gone once
        // BuildPanel returns; the Ref lets a tap do nothing if the panel no longer exists.
        parts.button->on_click.set([self, handler = e.handler] {
            if (auto* p = self.get()) (p->*handler)();
        });
        y -= 112.0f;
    }
    return panel;
}

} // namespace Ads
