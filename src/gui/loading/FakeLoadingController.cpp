/*
 * Runs a scene's loading bar and wraps its end action with the choice of advertisement. StartMenu
 * sets the game state, fixes the fill time and starts a routine that waits on StartFakeLoading,
 * which finds or makes the screen, hands it the values and shows it. The stored first-menu key and
 * the advertisement controller's start flag link the two ends: FillTimeFor reads them before the
 * bar starts, and AskForStartAdvertisement changes them once it is full.
 */
#include "gui/loading/FakeLoadingController.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/async/Scheduler.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "gui/GUIController.h"
#include "gui/loading/IStartInterstitial.h"
#include "gui/loading/ScreenFakeLoading.h"

namespace Common::BaseLogic::UI {

// The screen is made but stays switched off. A later StartFakeLoading finds it in the manager and
// can show it without waiting for a load.
engine::Task<ScreenFakeLoading*> FakeLoadingController::Init() {
    ScreenFakeLoading* screen =
        co_await GUIController::Instance().CreateScreen<ScreenFakeLoading>(ScreenFakeLoading::kAddress);
    co_return screen;
}

// A value of 4 becomes 11 (4 * 2.75) when the key is stored, a controller exists and its start
// flag is still unset; otherwise it stays 4.
float FakeLoadingController::FillTimeFor(float fakeTimeValue) {
    auto& settings = engine::Engine::current().settings();
    IStartInterstitial* ads = IStartInterstitial::Current();
    if (settings.has_key(kFirstMenuKey) && ads && !ads->IsStartShow()) {
        return fakeTimeValue * kStartInterstitialFactor;
    }
    return fakeTimeValue;
}

void FakeLoadingController::AskForStartAdvertisement() {
    IStartInterstitial* ads = IStartInterstitial::Current();
    if (!ads) {
        return;
    }
    auto& settings = engine::Engine::current().settings();
    if (!settings.has_key(kFirstMenuKey)) {
        // The first loading ever on this device: no advertisement, and the start one counts as used.
        settings.set_int(kFirstMenuKey, 1);
        settings.save();
        ads->SetIsStartShow(true);
        return;
    }
    // The flag is set before the request, so the start interstitial counts as used whether or not
    // it is actually shown. On a device's first run, call one stores the key and call two asks for
    // a regular interstitial; on a later run, call one asks for the start interstitial and call
    // two for a regular one.
    if (!ads->IsStartShow()) {
        ads->SetIsStartShow(true);
        ads->Show(InterstitialType::InterstitialStart);
    } else {
        ads->Show(InterstitialType::Interstitial);
    }
}

void FakeLoadingController::StartMenu(float fakeTimeValue, float startSliderValue,
                                      std::function<void()> onStartLoadingAction,
                                      std::function<void()> onEndLoadingAction,
                                      std::function<bool()> isCanContinueLoad, float timeStop,
                                      StateGameEnum setStateGame) {
    GameManager::Instance().SetStateGame(setStateGame);
    // Worked out before the bar starts, because the end action below changes the flag this depends
    // on.
    const float fillTime = FillTimeFor(fakeTimeValue);
    // The advertisement is requested before the game's own end action, which may be empty.
    auto end = [onEnd = std::move(onEndLoadingAction)] {
        AskForStartAdvertisement();
        if (onEnd) {
            onEnd();
        }
    };
    // Everything the routine needs is passed as a parameter, so it lives in the coroutine's frame
    // and outlasts this call.
    engine::start_routine(this, [](FakeLoadingController* self, float fill, float start, std::function<void()> onStart,
                                   std::function<void()> onEnd, std::function<bool()> ready,
                                   float stop) -> engine::Routine {
        // Owned by this component: it never resumes after the component is gone.
        ScreenFakeLoading* screen = co_await self->StartFakeLoading(fill, start, std::move(onStart), std::move(onEnd),
                                                                    std::move(ready), stop);
        if (!screen) {
            engine::Log::error("FakeLoadingController: no ScreenFakeLoading could be made. Is the asset \"" +
                               std::string(ScreenFakeLoading::kAddress) + "\" in the scene's addressables?");
        }
    }(this, fillTime, startSliderValue, std::move(onStartLoadingAction), std::move(end), std::move(isCanContinueLoad),
                                                timeStop));
}

engine::Task<ScreenFakeLoading*> FakeLoadingController::StartFakeLoading(float fakeTimeValue, float startSliderValue,
                                                                         std::function<void()> onStartLoadingAction,
                                                                         std::function<void()> onEndLoadingAction,
                                                                         std::function<bool()> isCanContinueLoad,
                                                                         float timeStop) {
    auto& gui = GUIController::Instance();
    ScreenFakeLoading* screen = gui.FoundScreen<ScreenFakeLoading>();
    if (!screen) {
        // Gives null when the address has no such screen or the manager goes away during the wait.
        screen = co_await gui.CreateScreen<ScreenFakeLoading>(ScreenFakeLoading::kAddress);
    }
    // On this path neither the start nor the end action is called, so no advertisement is
    // requested either; callers have to check for null.
    if (!screen) {
        co_return nullptr;
    }
    // The screen gets its values before it is shown, so its appear effect and the OnShow a frame
    // later already find them set. Showing it with hideAll false leaves the other screens as they
    // are.
    screen->Init(fakeTimeValue, startSliderValue, std::move(onStartLoadingAction), std::move(onEndLoadingAction),
                 std::move(isCanContinueLoad), timeStop);
    GUIController::Instance().ShowScreen(screen, false);
    co_return screen;
}

} // namespace Common::BaseLogic::UI
