#pragma once
// ScreenGameMetaRace: the race's screen over the road: the back button, the progress bar
// (ProgressViewerRace, the little car riding to the flag), the steering hint shown until the car
// starts, the money collected in this race (it pops at every pickup) and the "Finish!" banner.
//
// Made from the address "ScreenGameMetaRace" (RegisterRaceScreenTemplates); initialised once by
// the race game before the race starts, shown when the camera has come behind the car:
//
//     screen->Init([this] { LoadMenu(); },
//                  [track](ILevelListener* l, bool add) { track->ChangeProgressListener(l, add); },
//                  [updater](IUpdatable* u, bool add) { updater->ChangeListenerUpdatable(u, add); });
//     screen->ShowHelperTutor(true);
//
// Init registers the progress bar as a progress listener of the track and the screen as an
// updatable (its OnUpdate glides the bar, so the bar moves only while the game state is Game);
// destroying the screen unregisters both again. The callbacks must stay callable until then.

#include "core/IUpdatable.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/level/ILevelListener.h"
#include "gui/GUIScreen.h"
#include "meta/race/ProgressViewerRace.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Common::BaseLogic::MetaRace {

class ScreenGameMetaRace : public UI::GUIScreen, public IUpdatable {
public:
    using LevelListenerAction = std::function<void(Game::LevelSystem::ILevelListener*, bool isAdd)>;
    using UpdatableAction = std::function<void(IUpdatable*, bool isAdd)>;

    // Seconds of the hint's fade.
    static constexpr float kHintFadeSeconds = 0.5f;

    // [SECTION] set in the screen's layout
    engine::Ref<engine::ui::Button> _backButton;  // may be absent
    ProgressViewerRace _progressViewer;
    engine::Ref<engine::ui::CanvasGroup> _helperTextCanvasGroup;  // the steering hint
    std::vector<engine::Ref<engine::ui::CanvasGroup>> _showCanvasGroups;  // not used by this screen
    float _timeShowCanvasGroups = 0.35f;                                  // not used by this screen
    std::string _buttonClickAudioClip;  // empty: no click sound
    engine::Ref<engine::ui::Text> _collectedText;  // may be absent: the race's money so far
    engine::Ref<engine::GameObject> _collectedPanel;  // pops at every pickup; may be absent
    engine::Ref<engine::ui::CanvasGroup> _finishCanvasGroup;  // the "Finish!" banner; may be absent

    // [SECTION] set by Init
    std::function<void()> OnBackAction;
    LevelListenerAction OnChangeRegisterLevelListenerAction;
    UpdatableAction OnChangeRegisterUpdatableListenerAction;

    void Init(std::function<void()> onBackAction, LevelListenerAction onChangeRegisterLevelListenerAction,
              UpdatableAction onChangeRegisterUpdatableListenerAction);
    // Fades the steering hint in (true) or out over kHintFadeSeconds.
    void ShowHelperTutor(bool show);
    // The race's money so far; a pop when it grew.
    void ShowCollected(std::int64_t collected);
    // The banner of the finish line; the progress bar at its end.
    void ShowFinish();
    // The back button and the back key: click sound, then OnBackAction.
    void OnBack();
    void BackButton() override { OnBack(); }

    // [SECTION] IUpdatable: only the frame tick does something
    [[nodiscard]] engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override { _progressViewer.UpdateProgress(); }

    [[nodiscard]] std::int64_t Collected() const { return _collected; }

protected:
    void awake() override;
    void on_destroy() override;

private:
    void Register(bool isAdd);

    bool _registered = false;
    std::int64_t _collected = 0;
};

} // namespace Common::BaseLogic::MetaRace
