/*
 * Switches the car screen between the category list and the parts of one category, and passes the
 * game's rules on to the buttons. The callback given to category buttons and tabs leads to
 * OnOpenCategoryUpgrade, which asks for the offer, fills the slots and shows their panel. After a
 * purchase or a switch a slot calls UpdateButtons, and the buttons read the rules again.
 * _openCategory holds the category on show and is empty while the list is up. Init has to run
 * before a category can be opened.
 */
#include "meta/car/ScreenGameMetaCar.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "localization/ZephTextSource.h"
#include "meta/car/CarNames.h"

namespace Common::BaseLogic::MetaCar {

// [SECTION] set-up

void ScreenGameMetaCar::awake() {
    // The handlers are set before Init has stored any action. They look the action up at the
    // moment of the click, so a click before Init only makes its sound.
    for (auto& button : _exitMenuButtons) {
        if (button) button->on_click.set([this] { Exit(); });
    }
    for (auto& button : _showStageButtons) {
        if (button) button->on_click.set([this] { ShowStages(); });
    }
    if (auto* test = _upTestButton.get()) test->game_object().set_active(false);
    if (auto* race = _raceButton.get()) race->on_click.set([this] { Race(); });
}

void ScreenGameMetaCar::Init(TypeCarEnum typeCar, std::vector<CategoryUpgradeCarData> categoryUpgradeCarDataset,
                             PartUpgradeButton::UpgradeStageAction onBuyUpgradeStage, PartUpgradeButton::UseAction onSetUpgradeStage,
                             PartUpgradeButton::CheckUnlockFunc onCheckUnlock, PartUpgradeButton::CheckUseFunc onCheckUse,
                             Action onExitAction, OpenUpgradeFunc onOpenUpgradeFunc,
                             TypeUpgradeButton::CheckUnlockFunc onCheckUpgradeUnlockFunc, Action onResetCameraAction,
                             Action onRaceAction) {
    _typeCar = typeCar;
    _categories = std::move(categoryUpgradeCarDataset);
    OnResetCameraAction = std::move(onResetCameraAction);
    OnOpenUpgradeFunc = std::move(onOpenUpgradeFunc);
    OnRaceAction = std::move(onRaceAction);
    // The buttons keep these callbacks, so they hold a Ref and test it instead of relying on a
    // bare this.
    engine::Ref<ScreenGameMetaCar> self(this);
    auto open = [self](TypeCarEnum car, TypeCategoryUpgradeCarEnum category) {
        if (self) self->OnOpenCategoryUpgrade(car, category);
    };
    // Used for both rows, so button i and tab i stand for the same category. Buttons beyond the
    // list get no entry: with 3 categories and 5 buttons, indexes 3 and 4 are set up empty. The
    // callbacks are copied, as each button needs its own.
    auto setUp = [&](std::vector<engine::Ref<TypeUpgradeButton>>& buttons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            TypeUpgradeButton* button = buttons[i].get();
            if (!button) continue;
            std::optional<CategoryUpgradeCarData> entry;
            if (i < _categories.size()) entry = _categories[i];
            button->Init(typeCar, std::move(entry), open, onCheckUpgradeUnlockFunc);
        }
    };
    setUp(_typeUpgradeButtons);
    setUp(_tabUpgradeButtons);
    if (_categories.size() > _typeUpgradeButtons.size()) {
        engine::Log::warning("ScreenGameMetaCar: " + std::to_string(_categories.size()) + " categories, but the screen has " +
                             std::to_string(_typeUpgradeButtons.size()) + " category buttons; the last ones are not shown");
    }
    for (auto& slot : _partUpgradeButtons) {
        if (!slot) continue;
        // The rules are given once here; opening a category later only changes the slot's entry
        // through Init.
        slot->InitActions(onBuyUpgradeStage, onSetUpgradeStage, onCheckUnlock, onCheckUse,
                          [self] {
                              if (self) self->UpdateButtons();
                          },
                          onCheckUpgradeUnlockFunc);
        // Empty until a category is opened.
        slot->Init(typeCar, std::nullopt);
    }
    OnExitAction = std::move(onExitAction);
    // Called directly and not through ShowStages, so set-up makes no click and moves no camera.
    ShowCategoryList();
}

// [SECTION] panels

void ScreenGameMetaCar::OnOpenCategoryUpgrade(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum typeCategoryUpgrade) {
    // With no source for the offer the screen stays on the panel it has.
    if (!OnOpenUpgradeFunc) return;
    _typeCar = typeCar;
    const std::vector<UpgradeCarData> offer = OnOpenUpgradeFunc(typeCar, typeCategoryUpgrade);
    // Runs over the slots and not over the offer, so that leftovers are cleared: after a category
    // with 5 parts, one with 3 gives slots 3 and 4 no entry and they switch off.
    for (std::size_t j = 0; j < _partUpgradeButtons.size(); ++j) {
        PartUpgradeButton* slot = _partUpgradeButtons[j].get();
        if (!slot) continue;
        std::optional<UpgradeCarData> entry;
        if (j < offer.size()) entry = offer[j];
        slot->Init(typeCar, std::move(entry));
    }
    if (offer.size() > _partUpgradeButtons.size()) {
        engine::Log::warning("ScreenGameMetaCar: the " + std::string(CategoryName(typeCategoryUpgrade)) + " of " +
                             std::string(CarName(typeCar)) + " offers " + std::to_string(offer.size()) +
                             " parts, but the screen has " + std::to_string(_partUpgradeButtons.size()) +
                             " slots; the last ones are not shown");
    }
    _openCategory = typeCategoryUpgrade;
    if (auto* title = _categoryNameText.get()) {
        const CategoryUpgradeCarData* category = FindCategory(typeCategoryUpgrade);
        // Falls back to the built-in name when the category is not in the list given to Init or
        // has no text key.
        title->set_text(category && !category->NameKey().empty() ? Localized(category->NameKey())
                                                                 : std::string(CategoryName(typeCategoryUpgrade)));
    }
    for (auto& tab : _tabUpgradeButtons) {
        // HasCategory is asked first so that a tab without an entry is never marked, whatever type
        // it reports.
        if (tab) tab->SetSelected(tab->HasCategory() && tab->TypeCategoryUpgrade() == typeCategoryUpgrade);
    }
    // Shown last, when slots, title and tabs already belong to the new category.
    ShowPanel(true);
}

// Entries and icons stay as they are. Category buttons and tabs are refreshed along with the
// slots, since they were given an unlock rule too.
void ScreenGameMetaCar::UpdateButtons() {
    for (auto& slot : _partUpgradeButtons) {
        if (slot) slot->UpdateData();
    }
    for (auto& button : _typeUpgradeButtons) {
        if (button) button->UpdateData();
    }
    for (auto& tab : _tabUpgradeButtons) {
        if (tab) tab->UpdateData();
    }
}

void ScreenGameMetaCar::ShowCategoryList() {
    // The slots keep their last entries behind the hidden panel until the next category replaces
    // them.
    _openCategory.reset();
    for (auto& tab : _tabUpgradeButtons) {
        if (tab) tab->SetSelected(false);
    }
    ShowPanel(false);
}

void ScreenGameMetaCar::ShowPanel(bool upgrades) {
    // The two groups get opposite values, so the list and the parts are not switched on together;
    // a group the layout lacks is passed over.
    if (auto* group = _categoryCanvasGroup.get()) group->game_object().set_active(!upgrades);
    if (auto* group = _upgradesCanvasGroup.get()) group->game_object().set_active(upgrades);
}

bool ScreenGameMetaCar::IsUpgradePanelOpen() const {
    // Reads the panel's own flag and not _openCategory, so a layout without that panel answers
    // false even after a category was opened.
    auto* group = _upgradesCanvasGroup.get();
    return group && group->game_object().active_self();
}

std::optional<TypeCategoryUpgradeCarEnum> ScreenGameMetaCar::OpenCategory() const { return _openCategory; }

const CategoryUpgradeCarData* ScreenGameMetaCar::FindCategory(TypeCategoryUpgradeCarEnum category) const {
    // The first match wins if a category is listed twice. The pointer leads into _categories and
    // is good only until Init replaces the list.
    for (const CategoryUpgradeCarData& entry : _categories) {
        if (entry.TypeCategoryUpgradeCar() == category) return &entry;
    }
    return nullptr;
}

// [SECTION] buttons

void ScreenGameMetaCar::Exit() {
    // The click goes first because the action may lead out of the scene.
    PlayClick();
    if (OnExitAction) OnExitAction();
}

void ScreenGameMetaCar::ShowStages() {
    PlayClick();
    // The list is back before the camera is asked to reset, and it comes back even when no camera
    // action is set.
    ShowCategoryList();
    if (OnResetCameraAction) OnResetCameraAction();
}

void ScreenGameMetaCar::Race() {
    PlayClick();
    if (OnRaceAction) OnRaceAction();
}

void ScreenGameMetaCar::PlayClick() const {
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
}

std::string ScreenGameMetaCar::Localized(std::string_view key) const {
    // _texts, when set, takes the place of the shared localization manager for this screen's
    // texts.
    return _texts ? _texts(key) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(key);
}

} // namespace Common::BaseLogic::MetaCar
