#pragma once
// FakeLoadingController: the component of every game scene that runs the loading bar
// (ScreenFakeLoading) while the scene's game object builds itself, and that decides, at the end
// of the bar, which start-up advertisement to ask for.
//
// Advertisements, through the registered IStartInterstitial:
// - the very first fake loading on a device shows none, fills at normal speed, and stores the
//   key "IS_FIRST_MENU" = 1 in the engine's settings;
// - the first fake loading of each later run fills 2.75 times slower (giving the advertisement
//   time to load) and then asks for the start interstitial;
// - every further fake loading of the run asks for a regular interstitial.
// With no advertisement controller in the run nothing is asked for, the fill is not lengthened
// and the key is not written.
//
// Call Init() once the scene's screen manager exists; StartMenu() and StartFakeLoading() need
// the screen manager of the scene (GUIController::Instance()).

#include "core/GameTypes.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"

#include <functional>

namespace Common::BaseLogic::UI {

class ScreenFakeLoading;

class FakeLoadingController : public engine::Component {
public:
    static constexpr const char* kFirstMenuKey = "IS_FIRST_MENU";
    // The lengthening of the first fake loading of a run, while the start interstitial is due.
    static constexpr float kStartInterstitialFactor = 2.75f;

    // Makes the loading screen; the task ends when it exists (null: the address has no screen).
    engine::Task<ScreenFakeLoading*> Init();
    void InitActions() {}

    // The fake loading at the start of a game scene: sets the game state, works out the fill
    // time, and runs StartFakeLoading with an end action that asks for the advertisement and
    // then calls onEndLoadingAction. Runs asynchronously and returns at once.
    void StartMenu(float fakeTimeValue, float startSliderValue, std::function<void()> onStartLoadingAction,
                   std::function<void()> onEndLoadingAction, std::function<bool()> isCanContinueLoad, float timeStop,
                   StateGameEnum setStateGame);

    // The plain fake loading: fetches or makes the screen, starts its fill with these values and
    // shows it. The task gives the screen (null when it could not be made).
    engine::Task<ScreenFakeLoading*> StartFakeLoading(float fakeTimeValue, float startSliderValue,
                                                      std::function<void()> onStartLoadingAction,
                                                      std::function<void()> onEndLoadingAction,
                                                      std::function<bool()> isCanContinueLoad, float timeStop);

    // The fill time StartMenu would use now for `fakeTimeValue`.
    [[nodiscard]] static float FillTimeFor(float fakeTimeValue);
    // What StartMenu does when the bar is full, before the game's own end action.
    static void AskForStartAdvertisement();
};

} // namespace Common::BaseLogic::UI
