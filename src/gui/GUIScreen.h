#pragma once
// GUIScreen: the base of every screen (a panel of the UI canvas) and GUIPopup, the base of
// popups. The base gives a screen its drawing layer, its shown flag, its appear and hide effects
// (0.2 s each, on game time), the one-frame delay between Show() and the screen's own OnShow(),
// the back-key hook, and the release of the asset the screen was made from. The screen manager
// (GUIController) drives these; the game's screens override the hooks.
//
// A screen shown again while it is still hiding always ends up visible and active: every effect
// animation on the screen, its panel and its canvas group is stopped first, and the panel is
// switched back on, whatever pair of effects the screen has.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

namespace Common::BaseLogic::UI {

enum class ScreenLayer : int { None = 0, Bottom = 1, Main = 2, Top = 3, Popup = 4, Message = 5 };

class GUIScreen : public engine::Component {
public:
    enum class EffectType : int { Scale = 0, Alpha = 1, None = 2 };
    static constexpr float kEffectSeconds = 0.2f;

    // [SECTION] set in the screen's layout
    ScreenLayer guiLayer = ScreenLayer::None;
    EffectType appearEffect = EffectType::None;
    EffectType fadeEffect = EffectType::None;
    engine::Ref<engine::GameObject> panelScreenTransform; // the content panel; may be empty
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;     // needed by the fade effects; may be empty
    bool ignoreLastScreen = false;

    void Show();
    void Hide();
    // The asset this screen was made from; released when the screen is destroyed.
    void SetHandle(std::function<void()> release) { _releaseHandle = std::move(release); }
    [[nodiscard]] bool HasHandle() const { return static_cast<bool>(_releaseHandle); }

    [[nodiscard]] bool IsShowed() const { return showed; }
    void SetShowed(bool value) { showed = value; }
    [[nodiscard]] ScreenLayer GetScreenLayer() const { return guiLayer; }
    [[nodiscard]] int OffsetZ() const { return offsetZ; }
    void SetOffsetZ(int value) { offsetZ = value; }
    [[nodiscard]] bool IgnoreLastScreen() const { return ignoreLastScreen; }
    // Drawing order of the screen manager: layer + OffsetZ / 100.
    [[nodiscard]] float SortKey() const { return static_cast<float>(guiLayer) + static_cast<float>(offsetZ) / 100.0f; }

    // [SECTION] hooks for the game's screens
    virtual void UpdateListener() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void EndEffect() {}
    virtual void BackButton() {}
    virtual void ShowTips() {}

    // Runs the hide effect only (the manager's hiding sets the flag and calls OnHide itself).
    void RunHideEffect();

protected:
    void on_destroy() override;

private:
    void RunAppearEffect();
    void StopEffects();

    int offsetZ = 0;
    bool showed = false;
    std::function<void()> _releaseHandle;
};

class GUIPopup : public GUIScreen {
public:
    std::function<void()> OnOpenPopupAction;
    std::function<void()> OnClosePopupAction;

    void InitPopup(std::function<void()> onOpenPopupAction, std::function<void()> onClosePopupAction) {
        OnOpenPopupAction = std::move(onOpenPopupAction);
        OnClosePopupAction = std::move(onClosePopupAction);
    }
    void OnShow() override {
        if (OnOpenPopupAction) OnOpenPopupAction();
    }
    void OnHide() override {
        if (OnClosePopupAction) OnClosePopupAction();
    }
};

} // namespace Common::BaseLogic::UI
