#pragma once
// A running engine with the local ads service and, when asked, the game's ad controller and
// rewarded videos on one persistent object, plus scripted taps. Loads take one frame and
// interstitials can be closed at once unless a test says otherwise.

#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "core/types/AdsStaticData.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/object/GameObject.h"
#include "engine/services/ads/LocalAdsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

#include <deque>
#include <functional>
#include <memory>

namespace test {

inline engine::ads::LocalAdsSettings QuickAdsSettings() {
    engine::ads::LocalAdsSettings s;
    s.load_delay_seconds = 0.0f;
    s.interstitial_seconds = 0.0f;
    s.rewarded_seconds = 1.0f;
    s.screen_dpi = 320.0f;
    return s;
}

inline Ads::AdsConfig TestAdsConfig() {
    Ads::AdsConfig c;
    c.android = {"unit/banner", "unit/inter", "unit/start", "unit/reward"};
    c.ios = {"ios/banner", "ios/inter", "ios/start", "ios/reward"};
    for (int i = 0; i < 12; ++i) c.testDevices.push_back("device-" + std::to_string(i));
    c.mediationNetwork = "test-mediation";
    return c;
}

class AdsFixture : public EngineFixture {
protected:
    AdsFixture() {
        Ads::AdsStaticData::Reset();
        input_hook_ = eng().add_hook(engine::FramePhase::Input, [this] {
            if (!script_.empty()) {
                auto action = std::move(script_.front());
                script_.pop_front();
                if (action) action(eng().input());
            }
        });
    }
    ~AdsFixture() override {
        eng().remove_hook(input_hook_);
        Ads::AdsStaticData::Reset();
    }

    // The UI (pointer dispatch and layout) of a window of this size; no fonts, no sprites.
    engine::ui::UiSystem& MakeUi(glm::vec2 screen = {1080, 1920}) {
        ui_ = std::make_unique<engine::ui::UiSystem>(eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .build_sprites = false});
        ui_->set_screen_size(screen);
        return *ui_;
    }

    // The controller (configured with TestAdsConfig) and the rewarded videos, stepped until the
    // units have been requested and the first loads have come back.
    Ads::AdmobController& MakeController(const Ads::AdsConfig& config = TestAdsConfig()) {
        auto* go = engine::GameObject::create("AdmobController");
        rewarded_ = go->add_component<Ads::AdmobRewardedAds>();
        controller_ = go->add_component<Ads::AdmobController>();
        controller_->Configure(config);
        step(6);
        return *controller_;
    }

    engine::HeadlessSoundService& sound() { return static_cast<engine::HeadlessSoundService&>(eng().sound()); }

    // [SECTION] scripted input: one action per coming frame, run in the frame's input phase
    void Then(std::function<void(engine::Input&)> action) { script_.push_back(std::move(action)); }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) script_.push_back(nullptr);
    }
    // A press and a release at a point (window pixels), one frame each; runs the script out.
    void Tap(glm::vec2 at = {540, 960}) {
        Then([at](engine::Input& in) { in.set_mouse_position(at); in.set_mouse_button(0, true); });
        Then([at](engine::Input& in) { in.set_mouse_position(at); in.set_mouse_button(0, false); });
        RunScript();
    }
    // Taps a button through the UI's pointer dispatch, where it was laid out last.
    void TapButton(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        Tap(engine::ui::rect_of(&button->game_object())->screen_position());
    }
    void RunScript() {
        while (!script_.empty()) step();
    }
    // Steps real (and, unless stopped, game) seconds.
    void StepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Waits for the rewarded video a request asked for and watches it to the end (or closes it
    // early), then lets its result come; false when no video opened.
    bool EndRewardedVideo(bool toTheEnd) {
        step(2);
        if (!ads_.is_full_screen_open()) return false;
        if (toTheEnd) {
            StepSeconds(1.2f);
            ads_.press_close();
        } else {
            ads_.press_skip();
        }
        step(5);
        return true;
    }

    // Opens the regular interstitial and waits for its opening.
    void OpenInterstitial() {
        controller_->Show(Ads::InterstitialType::Interstitial);
        step(2);
    }

    engine::ads::LocalAdsService ads_{eng(), QuickAdsSettings()};
    std::unique_ptr<engine::ui::UiSystem> ui_;
    Ads::AdmobController* controller_ = nullptr;
    Ads::AdmobRewardedAds* rewarded_ = nullptr;

private:
    std::deque<std::function<void(engine::Input&)>> script_;
    int input_hook_ = 0;
};

} // namespace test
