#pragma once
// ScreenGameMetaCar: the screen of the car scene. Two panels, exactly one of them active: the
// category list (one TypeUpgradeButton per category, locked ones under a lock) and the upgrade
// panel of the opened category (its parts in PartUpgradeButton slots, with a strip of category
// tabs above them to go straight to another open category). The race button starts the race,
// the exit buttons leave the car game (the game decides where to), the show-stages buttons go
// back to the category list and the overview camera.
//
// The screen never holds a controller: the car game hands it the upgrade rules as callbacks.
//
//     screen->Init(car, upgrades->GetCategoryUpgradeCarData(), buy, use, isBought, isInUse,
//                  leave, openCategory, isCategoryOpen, overviewCamera, race);
//     screen->OnOpenCategoryUpgrade(car, TypeCategoryUpgradeCarEnum::Color);   // the offer, framed
//     screen->UpdateButtons();                                                  // after any change
//
// Opening a category asks the open-category query for its offer (which also frames the camera)
// and gives slot j the entry j; slots beyond the offer are switched off, and entries beyond the
// slots are not shown (logged once a category). Button i and tab i take category entry i; extra
// buttons are switched off. The back key is left to the screen base (it does nothing here).
// Main thread only.

#include "core/types/CarTypes.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gui/GUIScreen.h"
#include "meta/car/PartUpgradeButton.h"
#include "meta/car/TypeUpgradeButton.h"
#include "meta/car/UpgradeCarConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaCar {

inline constexpr std::string_view kScreenGameMetaCarAddress = "ScreenGameMetaCar";

class ScreenGameMetaCar : public UI::GUIScreen {
public:
    using Action = std::function<void()>;
    using OpenUpgradeFunc = std::function<std::vector<UpgradeCarData>(TypeCarEnum, TypeCategoryUpgradeCarEnum)>;
    using TextLookup = std::function<std::string(std::string_view key)>;

    // [SECTION] set by Init
    Action OnRaceAction;
    Action OnExitAction;
    Action OnResetCameraAction;
    OpenUpgradeFunc OnOpenUpgradeFunc;

    // [SECTION] set in the layout
    std::vector<engine::Ref<PartUpgradeButton>> _partUpgradeButtons;  // slot j: offer entry j
    std::vector<engine::Ref<TypeUpgradeButton>> _typeUpgradeButtons;  // button i: category entry i
    std::vector<engine::Ref<TypeUpgradeButton>> _tabUpgradeButtons;   // the upgrade panel's tabs, tab i: category entry i
    engine::Ref<engine::ui::CanvasGroup> _categoryCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> _upgradesCanvasGroup;
    std::vector<engine::Ref<engine::ui::Button>> _exitMenuButtons;
    std::vector<engine::Ref<engine::ui::Button>> _showStageButtons;
    engine::Ref<engine::ui::Button> _raceButton;
    engine::Ref<engine::ui::Button> _upTestButton;
    engine::Ref<engine::GameObject> _mainBackButtonTransform;
    engine::Ref<engine::ui::Text> _categoryNameText;  // the open category's name; may be empty
    std::string _buttonClickAudioClip;                // empty: none
    TextLookup _texts;                                // empty: the shared localization

    // [SECTION] set-up
    void Init(TypeCarEnum typeCar, std::vector<CategoryUpgradeCarData> categoryUpgradeCarDataset,
              PartUpgradeButton::UpgradeStageAction onBuyUpgradeStage, PartUpgradeButton::UseAction onSetUpgradeStage,
              PartUpgradeButton::CheckUnlockFunc onCheckUnlock, PartUpgradeButton::CheckUseFunc onCheckUse, Action onExitAction,
              OpenUpgradeFunc onOpenUpgradeFunc, TypeUpgradeButton::CheckUnlockFunc onCheckUpgradeUnlockFunc,
              Action onResetCameraAction, Action onRaceAction);
    // Shows the category's offer in the slots, in place of the category list.
    void OnOpenCategoryUpgrade(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum typeCategoryUpgrade);
    // Every slot, then every category button, from the rules' answers now.
    void UpdateButtons();
    // The category list in place of the upgrade panel (the show-stages buttons, without the camera).
    void ShowCategoryList();

    // [SECTION] what the buttons do (public for the automatic player and tests)
    void Exit();
    void ShowStages();
    void Race();

    // [SECTION] state
    [[nodiscard]] const std::vector<engine::Ref<PartUpgradeButton>>& PartUpgradeButtons() const { return _partUpgradeButtons; }
    [[nodiscard]] engine::GameObject* MainBackButtonTransform() const { return _mainBackButtonTransform.get(); }
    [[nodiscard]] bool IsUpgradePanelOpen() const;
    // The category whose parts are on show; none while the category list shows.
    [[nodiscard]] std::optional<TypeCategoryUpgradeCarEnum> OpenCategory() const;
    [[nodiscard]] TypeCarEnum TypeCar() const { return _typeCar; }

protected:
    void awake() override;

private:
    void ShowPanel(bool upgrades);
    void PlayClick() const;
    [[nodiscard]] std::string Localized(std::string_view key) const;
    [[nodiscard]] const CategoryUpgradeCarData* FindCategory(TypeCategoryUpgradeCarEnum category) const;

    TypeCarEnum _typeCar = TypeCarEnum::Car1;
    std::vector<CategoryUpgradeCarData> _categories;
    std::optional<TypeCategoryUpgradeCarEnum> _openCategory;
};

} // namespace Common::BaseLogic::MetaCar
