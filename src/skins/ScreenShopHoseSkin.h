#pragma once
// ScreenShopHoseSkin: the skin shop of the wash game. Two tabs of skin slots (ShopItem): the shop
// skins, unlocked for the one unlock price or a rewarded video as a random draw shown by a short
// roulette, and the game skins, earned by play and only chosen here once unlocked. Tapping an
// unlocked skin puts it on the hose; a 3D preview of the selected skin turns above the slots
// (a render texture of the skin controller's preview camera).
//
// The screen never holds the skin controller or the data manager: everything goes through the
// callbacks of InitActions. The main game, once the controller's Init is done:
//
//     auto* shop = co_await gui.CreateScreen<Skins::ScreenShopHoseSkin>("ScreenShopHoseSkin");
//     co_await shop->Init(skins->GetRenderTexture(), skins->GetSkinInformationGameDataset(),
//                         skins->GetSkinHoseInformationShopData(), skins->GetCostUnlock());
//     shop->InitActions(close, is_unlock, spend_money, all_shop_open, current, draw, hide_preview,
//                       set_skin, show_preview, unlock_shop_skin);   // see InitActions
//     ...
//     gui.ShowScreen<Skins::ScreenShopHoseSkin>(false);            // the menu's shop button
//
// The roulette: every tap is taken by the blocker and the buy buttons are off while it runs; the
// drawn skin is stored (unlocked and current) when it starts, so a shop closed mid-roulette shows
// it selected the next time. Hiding the screen ends the roulette at once. Its waits are real
// time. Main thread only.

#include "core/utilities/IRandomSource.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Ref.h"
#include "engine/render/TextureBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "skins/ShopItem.h"
#include "skins/SkinsHoseConfig.h"
#include "gui/GUIScreen.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Skins {

class ScreenShopHoseSkin : public UI::GUIScreen {
public:
    static constexpr float kRouletteStepSeconds = 0.3f;
    static constexpr int kRouletteSteps = 10;

    using TextLookup = std::function<std::string(std::string_view key)>;

    // [SECTION] set by InitActions
    std::function<void()> OnCloseAction;
    std::function<bool()> OnCheckUnlockAllShopSkinFunc;
    std::function<TypeSkinHoseEnum()> OnGetCurrentTypeSkinFunc;
    std::function<bool(TypeSkinHoseEnum)> OnCheckUnlockSkinFunc;
    std::function<std::optional<TypeSkinHoseEnum>()> OnGenerateTypeSkinUnlockFunc;
    std::function<void(TypeSkinHoseEnum)> OnShowModelAction;
    std::function<void(TypeSkinHoseEnum)> OnSetSkinAction;
    std::function<void(TypeSkinHoseEnum)> OnUnlockSkinAction;
    std::function<void()> OnHideModelAction;
    std::function<bool(std::int64_t)> OnBuySkinFunc;
    // The game skin being earned by play and its progress in percent (0 to 100); empty when none
    // is. Set by the game (SkinScreens) after InitActions; the rewards tab shows it on that slot.
    struct UnlockingSkin {
        TypeSkinHoseEnum skin;
        float percent;
    };
    std::function<std::optional<UnlockingSkin>()> OnGetUnlockingSkinFunc;

    // [SECTION] set in the layout
    engine::Ref<engine::ui::Button> _closeButton;
    engine::Ref<engine::ui::Button> _buyButton;
    engine::Ref<engine::ui::Button> _buyAdsButton;
    engine::Ref<engine::ui::Button> _openSkinShopButton;
    engine::Ref<engine::ui::Button> _openSkinGameButton;
    engine::Ref<engine::ui::RawImage> _rawImage;
    std::vector<engine::Ref<engine::GameObject>> _winObjects;
    engine::Ref<engine::ui::CanvasGroup> _shopSkinCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _gameSkinCanvasGroup;
    std::vector<engine::Ref<ShopItem>> _shopSkinItems;
    std::vector<engine::Ref<ShopItem>> _gameSkinItems;
    engine::Ref<engine::ui::Text> _costText;
    std::string _keyNotMoney = "message_not_enough_money";
    engine::Ref<engine::ui::CanvasGroup> _blockCanvasGroup;
    std::string _buttonClickAudioClip, _buttonBlockClickAudioClip, _fireworksAudioClip, _buyAudioClip, _rouletteAudioClip;
    // The look of the tab buttons: the open tab's face colour and the other's.
    engine::Ref<engine::ui::Image> _openSkinShopFace, _openSkinGameFace;
    glm::vec4 _tabOnColor{0.18f, 0.62f, 1.0f, 1.0f};
    glm::vec4 _tabOffColor{0.72f, 0.78f, 0.88f, 1.0f};
    engine::Ref<engine::ui::Text> _skinNameText; // the previewed skin's name; may be empty
    TextLookup _texts;                           // empty: the shared localization

    // [SECTION] set-up
    // Shows the preview texture and fills both panels' slots (the slots beyond an entry list are
    // left empty); awaits the icon loads. Every slot starts locked until the first show.
    engine::Task<void> Init(engine::render::TextureBase* shopTexture, std::vector<SkinHoseInformationGameData> gameEntries,
                            std::vector<SkinHoseInformationShopData> shopEntries, std::int64_t costSkinUnlock);
    void InitActions(std::function<void()> onCloseAction, std::function<bool(TypeSkinHoseEnum)> onCheckUnlockSkinFunc,
                     std::function<bool(std::int64_t)> onBuySkinFunc, std::function<bool()> onCheckUnlockAllShopSkinFunc,
                     std::function<TypeSkinHoseEnum()> onGetCurrentTypeSkinFunc,
                     std::function<std::optional<TypeSkinHoseEnum>()> onGenerateTypeSkinUnlockFunc,
                     std::function<void()> onHideModelAction, std::function<void(TypeSkinHoseEnum)> onSetSkinAction,
                     std::function<void(TypeSkinHoseEnum)> onShowModelAction,
                     std::function<void(TypeSkinHoseEnum)> onUnlockSkinAction);
    // The random source of the roulette's highlight steps (Random::Shared() when null).
    void SetRandomSource(Utilities::IRandomSource* random) { _random = random; }

    // [SECTION] what the buttons do (public for tools and tests)
    void SelectSkin(int idSkin);
    void BuySkin();
    void BuySkinForVideo();
    void OpenShopTab();
    void OpenGameTab();
    void Close();
    // Starts the roulette as a paid unlock does (the payment is the caller's).
    void StartUnlocking();

    // [SECTION] GUIScreen
    void OnShow() override;
    void OnHide() override;
    void BackButton() override;

    // [SECTION] state, for tests and tools
    [[nodiscard]] bool IsRouletteRunning() const;
    [[nodiscard]] int RouletteSound() const { return _rulSound; }
    [[nodiscard]] std::int64_t CostSkinUnlock() const { return _costSkinUnlock; }
    [[nodiscard]] bool IsShopTabOpen() const;
    [[nodiscard]] bool IsInputBlocked() const;
    [[nodiscard]] bool AreFireworksShown() const;

protected:
    void awake() override;

private:
    engine::Routine UnlockRoutine();
    engine::Task<void> FillPanel(std::vector<engine::Ref<ShopItem>> items, std::vector<SkinHoseInformationData> entries);
    void Refresh();
    void ShowPreview(TypeSkinHoseEnum typeSkin);
    void ShowPanel(bool shop);
    void SetBuyInteractable(bool interactable);
    [[nodiscard]] bool AnyShopSkinLocked() const;
    [[nodiscard]] bool IsLocked(int id) const;
    [[nodiscard]] ShopItem* FindSlot(int id) const;
    [[nodiscard]] bool InShopPanel(int id) const;
    void ShowFireworks();
    void HideFireworks();
    void StopRouletteSound();
    void SetBlocked(bool blocked);
    void PlayClip(const std::string& clip) const;
    [[nodiscard]] std::string Localized(std::string_view key) const;
    [[nodiscard]] Utilities::IRandomSource& RandomSource() const;

    std::int64_t _costSkinUnlock = 0;
    engine::RoutineId _unlockRoutine = 0;
    int _rulSound = -1;
    std::map<int, std::string> _nameKeys; // skin id -> localization key of its name
    Utilities::IRandomSource* _random = nullptr;
};

} // namespace Common::BaseLogic::Skins
