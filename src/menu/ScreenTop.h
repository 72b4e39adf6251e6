#pragma once
// ScreenTop: the top bar shown in every game scene: the player's money and the settings button.
// Made from the address "ScreenTop" by each scene's game object, which calls Init() with the
// money source and InitSettings() with the action that opens the settings popup.
//
// The settings button stays hidden until InitSettings(); ShowSetting() and HideSetting() switch
// it through its canvas group (the wash game hides it while the skin shop is open, the race and
// the other side games keep it hidden).

#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gui/widgets/MoneyViewer.h"
#include "gui/GUIScreen.h"

#include <functional>
#include <string>

namespace Common::BaseLogic::UI {

class ScreenTop : public GUIScreen {
public:
    // [SECTION] set in the screen's layout
    // The money counter: counts towards each new balance in the short money form.
    MoneyViewer _moneyViewer;
    engine::Ref<engine::ui::Image> _rewardImage; // the money icon
    engine::Ref<engine::ui::Button> _settingButton;
    engine::Ref<engine::ui::CanvasGroup> _settingButtonCanvasGroup;
    std::string _buttonClickAudioClip; // empty: no click sound

    std::function<void()> OnOpenSettingsAction;

    // Hands the money source to the counter: the first function registers a money listener and
    // answers the present balance, the second removes it again; the reward pair does the same for
    // a pending reward shown on top (the wash game and the race pass none).
    void Init(const MoneyViewer::AddMoneyFunc& onAddMoneyListenerFunc,
              MoneyViewer::RemoveMoneyAction onRemoveMoneyListenerAction,
              const MoneyViewer::AddRewardFunc& onAddRewardMoneyListenerFunc = {},
              MoneyViewer::RemoveRewardAction onRemoveRewardMoneyListenerAction = {});
    // Init with the data manager's money as the source (listeners added to it, removed while it
    // is there) and the given reward pair.
    void InitWallet(const MoneyViewer::AddRewardFunc& onAddRewardMoneyListenerFunc = {},
                    MoneyViewer::RemoveRewardAction onRemoveRewardMoneyListenerAction = {});
    // Makes `onShowMoneyEffectAction` (a callback variable of the caller) run ShowAnimationMoney.
    void Init(std::function<void(engine::GameObject*)>& onShowMoneyEffectAction);
    // Stores the action, makes the settings button call OnOpenSetting only, and shows it.
    void InitSettings(std::function<void()> onOpenSettingsAction);

    // The settings button's group: opacity 1, interactable and blocking / opacity 0, neither.
    void ShowSetting();
    void HideSetting();

    // Puts a flying-money effect under the top bar and moves it onto the money icon in 1.5 s
    // (the tweens' default ease).
    void ShowAnimationMoney(engine::GameObject* effectFlyMoney);
    static constexpr float kFlyMoneySeconds = 1.5f;

    // Coins fly from a point of the screen (pixels, origin bottom-left) into the money icon, one
    // after the other; `onArrived` runs as the first lands (the counter then counts the reward
    // in), and the icon gives a little bounce. The coins go when they land or with the bar.
    void FlyCoins(glm::vec2 fromScreen, std::function<void()> onArrived);
    static constexpr int kFlyingCoins = 8;
    static constexpr float kCoinFlySeconds = 0.6f;
    static constexpr float kCoinSpacingSeconds = 0.06f;

protected:
    void update() override;
    void on_destroy() override;

private:
    void OnOpenSetting();
};

} // namespace Common::BaseLogic::UI
