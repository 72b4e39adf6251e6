/*
 * Binds the top bar to its money counter, its settings button and two coin animations. One of the
 * Init overloads passes listener functions to the counter, which is then advanced on each update
 * and told to finish in on_destroy. Callbacks that may outlive what they use hold a Ref and test
 * it before each use, because the data manager, the screen, the icon or a coin can be gone by the
 * time they run. Both animations aim at the money icon and end early when the layout has none.
 */
#include "menu/ScreenTop.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFactory.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "persistence/DataManager.h"

#include <cmath>
#include <memory>
#include <utility>

namespace Common::BaseLogic::UI {

void ScreenTop::Init(const MoneyViewer::AddMoneyFunc& onAddMoneyListenerFunc,
                     MoneyViewer::RemoveMoneyAction onRemoveMoneyListenerAction,
                     const MoneyViewer::AddRewardFunc& onAddRewardMoneyListenerFunc,
                     MoneyViewer::RemoveRewardAction onRemoveRewardMoneyListenerAction) {
    _moneyViewer.Init(onAddMoneyListenerFunc, std::move(onRemoveMoneyListenerAction), onAddRewardMoneyListenerFunc,
                      std::move(onRemoveRewardMoneyListenerAction));
}

void ScreenTop::InitWallet(const MoneyViewer::AddRewardFunc& onAddRewardMoneyListenerFunc,
                           MoneyViewer::RemoveRewardAction onRemoveRewardMoneyListenerAction) {
    engine::Ref<Data::DataManager> dm(&Data::DataManager::Instance());
    Init(
        [dm](Data::IMoneyListener* l) {
            // Without a data manager no listener is added and the balance reads zero. The zero is
            // spelled as a 64-bit value because both returns of this lambda must have the same
            // type.
            if (!dm) return std::int64_t{0};
            dm->AddMoneyListener(l);
            return dm->Money();
        },
        [dm](Data::IMoneyListener* l) {
            // The counter may let go during tear-down, after the data manager has gone; there is
            // then nothing to remove the listener from.
            if (dm) dm->RemoveMoneyListener(l);
        },
        onAddRewardMoneyListenerFunc, std::move(onRemoveRewardMoneyListenerAction));
}

void ScreenTop::Init(std::function<void(engine::GameObject*)>& onShowMoneyEffectAction) {
    engine::Ref<ScreenTop> self(this);
    // Overwrites whatever the caller's variable held. The caller may keep it longer than this
    // screen lives, so the call does nothing once the screen is gone.
    onShowMoneyEffectAction = [self](engine::GameObject* effect) {
        if (self) self->ShowAnimationMoney(effect);
    };
}

void ScreenTop::ShowAnimationMoney(engine::GameObject* effectFlyMoney) {
    auto* icon = _rewardImage.get();
    if (!effectFlyMoney || !icon) return;
    effectFlyMoney->transform().set_parent(&transform(), true);
    // The target is the icon's position at this moment. The effect object is not destroyed here on
    // arrival; that is left to whoever made it.
    engine::tween::move(engine::tween::tweens(), effectFlyMoney->transform(), icon->transform().position(),
                        kFlyMoneySeconds);
}

void ScreenTop::FlyCoins(glm::vec2 fromScreen, std::function<void()> onArrived) {
    auto* icon = _rewardImage.get();
    // The coins fly in the money bar (the icon's parent), over every screen under the top bar.
    engine::GameObject* barObject = icon ? icon->game_object().parent() : nullptr;
    auto* bar = barObject ? engine::ui::rect_of(barObject) : nullptr;
    if (!icon || !bar) {
        // With no icon or bar to fly to, the arrival is reported at once, so a caller that waits
        // for it to pay out a reward is not left hanging.
        if (onArrived) onArrived();
        return;
    }
    // In the bar's own space (its pivot at the origin), where coins anchored at its pivot are
    // placed.
    const glm::vec2 from = bar->screen_to_local(fromScreen);
    const glm::vec2 to = bar->screen_to_local(engine::ui::rect_of(&icon->game_object())->screen_rect().center());
    // The completion handlers of all the coins share this one callback, so that the first to land
    // can empty it for the others.
    auto arrived = std::make_shared<std::function<void()>>(std::move(onArrived));
    engine::Ref<engine::GameObject> iconObject(&icon->game_object());
    // Coin i sets off after i * 0.06 s and flies for 0.6 s: the first lands at 0.6 s, the eighth
    // at 7 * 0.06 + 0.6 = 1.02 s.
    for (int i = 0; i < kFlyingCoins; ++i) {
        auto* coin = engine::ui::WidgetFactory::image(barObject, "FlyingCoin", "coin", {1, 1, 1, 1}, {84, 84});
        // The coins pass over other widgets and must not catch the clicks meant for them.
        coin->set_raycast_target(false);
        // A little spread at the start, so that the coins leave as a handful.
        const float a = static_cast<float>(i) * 2.4f;
        // Each coin is turned 2.4 radians further round a circle of radius 26: coin 0 starts at
        // (26, 0) from the point, coin 1 at about (-19, 18).
        const glm::vec2 start = from + 26.0f * glm::vec2(std::cos(a), std::sin(a));
        auto* coinRect = engine::ui::rect_of(&coin->game_object());
        coinRect->set_anchors(bar->pivot(), bar->pivot());
        coinRect->set_anchored_position(start);
        engine::Ref<engine::GameObject> coinObject(&coin->game_object());
        engine::tween::tweens()
            .to([coinObject, start] { return coinObject ? engine::ui::rect_of(coinObject.get())->anchored_position() : start; },
                [coinObject](glm::vec2 p) {
                    if (coinObject) engine::ui::rect_of(coinObject.get())->set_anchored_position(p);
                },
                to, kCoinFlySeconds)
            .set_delay(static_cast<float>(i) * kCoinSpacingSeconds)
            .set_ease(engine::tween::Ease::InQuad)
            .set_owner(coin->game_object())
            .on_complete([coinObject, arrived, iconObject] {
                // The shared callback is emptied before it is called, so later coins find nothing
                // to run, even if the callback itself leads back here.
                if (*arrived) std::exchange(*arrived, nullptr)();
                // The callback just run may have torn down the bar, so the icon and the coin are
                // both tested again from here on.
                if (iconObject) {
                    engine::tween::tweens()
                        .from_to([iconObject](float k) {
                                     if (iconObject) engine::ui::rect_of(iconObject.get())->set_visual_scale(k);
                                 },
                                 1.25f, 1.0f, 0.2f)
                        .set_owner(*iconObject);
                }
                if (coinObject) engine::destroy(coinObject.get());
            });
    }
}

void ScreenTop::InitSettings(std::function<void()> onOpenSettingsAction) {
    OnOpenSettingsAction = std::move(onOpenSettingsAction);
    // The handler reads the stored action on each press, and calling InitSettings again replaces
    // the handler instead of adding a second one.
    if (auto* b = _settingButton.get()) b->on_click.set([this] { OnOpenSetting(); });
    ShowSetting();
}

void ScreenTop::ShowSetting() {
    if (auto* g = _settingButtonCanvasGroup.get()) g->show();
}

void ScreenTop::HideSetting() {
    if (auto* g = _settingButtonCanvasGroup.get()) g->hide();
}

void ScreenTop::OnOpenSetting() {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
    if (OnOpenSettingsAction) OnOpenSettingsAction();
}

void ScreenTop::update() { _moneyViewer.UpdateMoney(); }

void ScreenTop::on_destroy() {
    GUIScreen::on_destroy();
    _moneyViewer.OnDestroy();
}

} // namespace Common::BaseLogic::UI
