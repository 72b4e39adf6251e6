#pragma once
// ScreenGame: the wash game's screen while washing, over the 3D bay: the level number, a back
// button, the start hint that fades out once the player's spraying first makes progress, the
// marker of where the hose works (WashObjectPosition), and the level progress bar.
//
// Made from the address "ScreenGame" (RegisterGameScreenTemplates), initialised once by the main
// game before the level starts, shown when washing begins. The washing panels (_showCanvasGroups)
// fade in at every Wash stage and out at End; the start hint fades out in the first Wash stage
// as soon as a progress report rises above the first one of that stage.
//
//     auto* game = co_await gui.CreateScreen<ScreenGame>("ScreenGame");
//     game->Init({}, levelNumber, VehiclePicture::FromSprite(current.UnlockImageSprite),
//                VehiclePicture::FromSprite(next ? next->UnlockImageSprite : ""), level->CountStep(),
//                [this] { Restart(); },
//                [level](ILevelListener* l, bool add) { level->ChangeProgressListener(l, add); },
//                [updater](IUpdatable* u, bool add) { updater->ChangeListenerUpdatable(u, add); });
//
// Init registers the screen and then its progress bar as level listeners and the screen as an
// updatable (its OnUpdate glides the bar, so the bar moves only while the game state is Game);
// destroying the screen unregisters the three again. The registration callbacks must stay
// callable until then (hold the controllers through handles).

#include "core/IUpdatable.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/ILevelListener.h"
#include "game/screens/ProgressViewer.h"
#include "game/screens/ScreenTexts.h"
#include "game/screens/TouchPad.h"
#include "game/screens/VehiclePicture.h"
#include "gui/GUIScreen.h"

#include <functional>
#include <string>
#include <vector>

namespace Common::BaseLogic::Game {

class ScreenGame : public UI::GUIScreen, public LevelSystem::ILevelListener, public IUpdatable {
public:
    using LevelListenerAction = std::function<void(LevelSystem::ILevelListener*, bool isAdd)>;
    using UpdatableAction = std::function<void(IUpdatable*, bool isAdd)>;

    // [SECTION] set in the screen's layout
    engine::Ref<engine::ui::Button> _backButton;   // may be absent
    engine::Ref<engine::ui::Text> _levelText;
    ProgressViewer _progressViewer;
    std::string _keyLevelText{kLevelTextKey};      // its text holds "{0}" for the number
    engine::Ref<engine::ui::CanvasGroup> _messageStartCanvasGroup; // the start hint
    engine::Ref<engine::ui::Image> _washObjectPosition;           // the hose marker
    engine::Ref<TouchPad> _touchPad;               // may be absent
    std::vector<engine::Ref<engine::ui::CanvasGroup>> _showCanvasGroups; // the washing panels
    float _timeShowCanvasGroups = 0.35f;           // fade seconds of the panels and of the hint
    std::string _buttonClickAudioClip;             // empty: no click sound
    TextLookup _texts;                             // empty: the shared localization source

    // [SECTION] set by Init
    std::function<void()> OnBackAction;
    LevelListenerAction OnChangeRegisterLevelListenerAction;
    UpdatableAction OnChangeRegisterUpdatableListenerAction;

    // Sets the screen up for a level: the touch pad's joystick (the wash game passes none), the
    // level number shown, the pictures of the current and the next vehicle, the number of wash
    // steps, and the three actions (see the class comment). The panels start hidden.
    void Init(Joystick joystick, int idLevel, const VehiclePicture& startSprite, const VehiclePicture& nextSprite,
              int countPart, std::function<void()> onBackAction, LevelListenerAction onChangeRegisterLevelListenerAction,
              UpdatableAction onChangeRegisterUpdatableListenerAction);

    // Fades the washing panels in (true) or out over _timeShowCanvasGroups.
    void ShowPanelGame(bool isShow);
    // The back button and the back key: click sound, then OnBackAction.
    void OnBackButton();
    void BackButton() override { OnBackButton(); }

    // [SECTION] ILevelListener
    void OnProgressChange(float currentProgress, int countComplete) override;
    void OnLevelStageChange(LevelSystem::LevelStageEnum currentLevelStage) override;

    // [SECTION] IUpdatable: only the frame tick does something
    [[nodiscard]] engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override { _progressViewer.UpdateProgress(); }

    // [SECTION] queries
    // The hose marker, read by the main game for where the hose works; null when absent. Its
    // screen rect is valid from the first layout pass after the screen is shown (the next frame).
    [[nodiscard]] engine::ui::Image* WashObjectPosition() const { return _washObjectPosition.get(); }
    [[nodiscard]] bool IsShowedMessageStart() const { return _isShowedMessageStart; }
    [[nodiscard]] float StartProgress() const { return _startProgress; }

protected:
    void awake() override;
    void on_destroy() override;

private:
    void Fade(engine::ui::CanvasGroup* group, float alpha);
    void Register(bool isAdd);

    bool _isShowedMessageStart = false;
    float _startProgress = -1.0f;
    bool _registered = false;
};

} // namespace Common::BaseLogic::Game
