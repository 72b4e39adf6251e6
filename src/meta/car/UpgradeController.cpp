/*
 * Applies the upgrade rules between three parties: the catalogue, which says what may be fitted,
 * the data manager, which holds what is bought and fitted, and the car model on screen. Init has
 * to run first, since it stores the catalogue and settles the visit's category; SetModel then
 * makes a car current. A new purchase goes from BuyUpgrade through OnUnlock to SetUpgrade, and on
 * to Dress when it concerns the current car. Dress reads the parts back from the save, so the
 * model shows what was stored. The controller keeps no copy of the bought or fitted parts.
 */
#include "meta/car/UpgradeController.h"

#include "ads/AdmobRewardedAds.h"
#include "core/GameManager.h"
#include "engine/services/Log.h"
#include "engine/ui/Toast.h"
#include "localization/ZephTextSource.h"
#include "meta/car/CarNames.h"
#include "persistence/DataManager.h"

#include <algorithm>

namespace Common::BaseLogic::MetaCar {

namespace {

using Data::DataManager;

// The result points into the data manager's own list, so use it before anything changes that list.
// Null means that the save has no record of the car.
const Data::SaveCarData* FindRecord(TypeCarEnum typeCar) {
    for (const auto& car : DataManager::Instance().PlayerData().MetaGameData.SaveMetaCarData.CarDataset) {
        if (car.TypeCar == typeCar) return &car;
    }
    return nullptr;
}

// Callers may pass empty callbacks; calling an empty std::function would throw.
void Run(const UpgradeController::Action& action) {
    if (action) action();
}

} // namespace

// [SECTION] set-up

void UpgradeController::Init(std::shared_ptr<const UpgradeCarConfig> upgradeCarConfig,
                             std::shared_ptr<const Meta::MetaGameConfig> metaGameConfig) {
    // A null config becomes an empty one, so the code below can use both pointers without a check.
    _upgradeCarConfig = upgradeCarConfig ? std::move(upgradeCarConfig) : std::make_shared<const UpgradeCarConfig>();
    _metaGameConfig = metaGameConfig ? std::move(metaGameConfig) : std::make_shared<const Meta::MetaGameConfig>();
    _isNewUpgradeCategory = false;
    auto& data = DataManager::Instance();
    const int configured = static_cast<int>(GetCategoryUpgradeCarData().size());
    const int open = data.CurrentCategoryMetaCar();
    const int won = data.CountCompleteToNextCategoryCar();
    // Tested first because with no category the next branch would also match (0 >= 0).
    if (configured == 0) {
        engine::Log::error("UpgradeController: the upgrade catalogue has no category; the car scene has nothing to open");
        _getCurrentIndex = -1;
    } else if (open >= configured) {
        // All configured categories are open: with 5 configured and 5 open the index is 4, the
        // last one.
        _getCurrentIndex = configured - 1;
    } else if (won < _metaGameConfig->CountToNextCategoryCar() && open > 0) {
        // Still earning the next category: with 5 configured, 2 open, 1 win and 3 wins needed, the
        // index is 1, the second category.
        _getCurrentIndex = open - 1;
    } else {
        // The number of open categories is also the index of the next one: 2 open and 3 of 3 wins
        // give index 2, the third category. With none open the win count does not matter and index
        // 0 is new at once.
        _getCurrentIndex = open;
        _isNewUpgradeCategory = true;
    }
    // Only cars in the catalogue are visited, as there is nothing to compare the parts of another
    // car with.
    for (const auto& car : _upgradeCarConfig->UpgradeCarInformationDataset()) RepairCar(car.TypeCar());
    auto runtime = GameManager::IsAwake() ? GameManager::Instance().RuntimeConfig() : nullptr;
    // Comes last because it overwrites the index and the new-category flag chosen above.
    if (runtime && runtime->UnlockAll) ApplyUnlockAll();
}

void UpgradeController::ApplyUnlockAll() {
    auto& data = DataManager::Instance();
    for (const auto& car : _upgradeCarConfig->UpgradeCarInformationDataset()) {
        data.UnlockCar(car.TypeCar());
        // The categories are listed by hand, so a category added to the enum must be added here
        // too, or its parts stay locked under the switch.
        for (TypeCategoryUpgradeCarEnum category :
             {TypeCategoryUpgradeCarEnum::Color, TypeCategoryUpgradeCarEnum::Spoiler, TypeCategoryUpgradeCarEnum::Wheel,
              TypeCategoryUpgradeCarEnum::FrontBumper, TypeCategoryUpgradeCarEnum::RearBumper}) {
            for (const UpgradeCarData* entry : car.Entries(category)) data.UnlockUpgradeCar(car.TypeCar(), category, entry->TypeUpgradeCar());
        }
    }
    // Every category open and the counter back to 0: otherwise the categories would stay closed
    // and the meta gate would send the player to the car scene after every win.
    for (const CategoryUpgradeCarData& category : GetCategoryUpgradeCarData()) data.UnlockCarCategory(category.TypeCategoryUpgradeCar());
    data.SetLevelUpToUnlockCarCategory(0);
    _isNewUpgradeCategory = false;
    // The last category, as in Init when all are open: 5 categories give 4, and an empty catalogue
    // gives -1, the same mark Init uses.
    _getCurrentIndex = static_cast<int>(GetCategoryUpgradeCarData().size()) - 1;
}

void UpgradeController::InitAction(CameraAction onSetCameraSettingAction) {
    OnSetCameraSettingAction = std::move(onSetCameraSettingAction);
}

// Both checks come before the first change, so a refused call leaves the earlier model, the
// current car and the save as they were.
void UpgradeController::SetModel(TypeCarEnum typeCar, CarModel* model) {
    if (!model) {
        engine::Log::error("UpgradeController.SetModel: no car model for " + std::string(CarName(typeCar)) + "; nothing is dressed");
        return;
    }
    if (!_upgradeCarConfig || !_upgradeCarConfig->Find(typeCar)) {
        engine::Log::error("UpgradeController.SetModel: " + std::string(CarName(typeCar)) +
                           " is not in the upgrade catalogue (UpgradeCarConfig.json); the car stays as it is");
        return;
    }
    // The model and the car are set before Dress, which takes both from these fields.
    _currentModel = model;
    _currentTypeCar = typeCar;
    DataManager::Instance().SetCar(typeCar);
    // The lambda holds its own share of the catalogue, so the colour lookup stays valid for as
    // long as the model keeps it, even past this controller.
    model->Init(typeCar, [config = _upgradeCarConfig](TypeCarEnum car, TypeUpgradeCarEnum upgrade) {
        return config->BodyColor(car, upgrade);
    });
    Dress();
}

// Fits the stored parts of the current car on the model. Does nothing without a model, or when the
// save has no record of the car.
void UpgradeController::Dress() {
    CarModel* model = _currentModel.get();
    if (!model) return;
    if (auto upgrades = GetTypeUpgradeDataset(_currentTypeCar)) model->SetUpgrade(*upgrades);
}

const std::vector<CategoryUpgradeCarData>& UpgradeController::GetCategoryUpgradeCarData() const {
    // A static list, because the method returns a reference and needs something lasting to refer
    // to before Init has run.
    static const std::vector<CategoryUpgradeCarData> none;
    return _upgradeCarConfig ? _upgradeCarConfig->CategoryUpgradeCarDataset() : none;
}

// [SECTION] repairs

void UpgradeController::RepairCar(TypeCarEnum typeCar) {
    const Data::SaveCarData* record = FindRecord(typeCar);
    const UpgradeCarInformationData* entry = _upgradeCarConfig ? _upgradeCarConfig->Find(typeCar) : nullptr;
    if (!record || !entry) return;
    // Holds the replacements until the loop is over.
    std::vector<CarUpgradeData> repairs;
    for (const CarUpgradeData& fitted : record->UpgradeCarData.CurrentTypeUpgradeDataset) {
        if (entry->Find(fitted.TypeCategoryUpgrade, fitted.TypeUpgrade)) continue;
        const auto offered = entry->Entries(fitted.TypeCategoryUpgrade);
        if (offered.empty()) continue;  // nothing to put in its place; the category shows its default
        const TypeUpgradeCarEnum base = BaseUpgrade(fitted.TypeCategoryUpgrade);
        const TypeUpgradeCarEnum replacement = entry->Find(fitted.TypeCategoryUpgrade, base) ? base : offered.front()->TypeUpgradeCar();
        engine::Log::warning("UpgradeController: the save fits " + UpgradeName(fitted.TypeUpgrade) + " as the " +
                             std::string(CategoryName(fitted.TypeCategoryUpgrade)) + " of " + std::string(CarName(typeCar)) +
                             ", which the upgrade catalogue does not offer; it becomes " + UpgradeName(replacement));
        repairs.emplace_back(fitted.TypeCategoryUpgrade, replacement);
    }
    // Applied after the walk: the data manager changes the list walked above.
    for (const CarUpgradeData& repair : repairs) DataManager::Instance().SetUpgradeCar(typeCar, repair.TypeCategoryUpgrade, repair.TypeUpgrade);
}

// [SECTION] upgrades

std::optional<std::vector<CarUpgradeData>> UpgradeController::GetTypeUpgradeDataset(TypeCarEnum typeCar) {
    // The repair comes before the lookup, so the returned list already holds the replaced parts.
    // The caller gets a copy, which later changes to the save do not touch.
    RepairCar(typeCar);
    const Data::SaveCarData* record = FindRecord(typeCar);
    if (!record) return std::nullopt;
    return record->UpgradeCarData.CurrentTypeUpgradeDataset;
}

// Shared check of the operations that change the save. The operation's name goes into the log so
// that the failing call can be told apart. The entry belongs to the catalogue, which this
// controller keeps alive.
const UpgradeCarData* UpgradeController::FindEntry(const char* operation, TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category,
                                                   TypeUpgradeCarEnum upgrade) const {
    const UpgradeCarInformationData* car = _upgradeCarConfig ? _upgradeCarConfig->Find(typeCar) : nullptr;
    if (!car) {
        engine::Log::error(std::string("UpgradeController.") + operation + ": " + std::string(CarName(typeCar)) +
                           " is not in the upgrade catalogue (UpgradeCarConfig.json); nothing changes");
        return nullptr;
    }
    const UpgradeCarData* entry = car->Find(category, upgrade);
    if (!entry) {
        engine::Log::error(std::string("UpgradeController.") + operation + ": the upgrade catalogue offers no " +
                           UpgradeName(upgrade) + " as the " + std::string(CategoryName(category)) + " of " +
                           std::string(CarName(typeCar)) + "; nothing changes");
    }
    return entry;
}

// Does not ask whether the part is bought; that is up to the caller, as BuyUpgrade does with
// OnCheckUnlock.
void UpgradeController::SetUpgrade(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) {
    if (!FindEntry("SetUpgrade", typeCar, category, upgrade)) return;
    DataManager::Instance().SetUpgradeCar(typeCar, category, upgrade);
    // The save changes for whichever car is named, but the model on screen shows only the current
    // one.
    if (typeCar == _currentTypeCar) Dress();
}

void UpgradeController::OnUnlock(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) {
    // Checked before storing, so a part outside the catalogue is never marked as bought here.
    // SetUpgrade repeats the lookup for its other callers.
    if (!FindEntry("OnUnlock", typeCar, category, upgrade)) return;
    DataManager::Instance().UnlockUpgradeCar(typeCar, category, upgrade);
    SetUpgrade(typeCar, category, upgrade);
}

// The order of the steps matters: the category and the entry are checked first, then ownership,
// then the video, and the price last. An owned part therefore never reaches the video or the
// payment, and a video entry never reaches the price.
void UpgradeController::BuyUpgrade(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade,
                                   Action onSuccess, Action onFailed, Action onSkipped) {
    // Goes first because the category may be a number outside the enum, and FindEntry would look
    // it up and name it in its message.
    if (!IsValidTypeCategoryUpgradeCar(static_cast<std::int64_t>(category))) {
        engine::Log::error("UpgradeController.BuyUpgrade: category " + std::to_string(static_cast<int>(category)) +
                           " names no category");
        NotEnoughMoney();
        Run(onFailed);
        return;
    }
    const UpgradeCarData* entry = FindEntry("BuyUpgrade", typeCar, category, upgrade);
    if (!entry) {
        Run(onFailed);
        return;
    }
    // Bought before (also given by the tutorial while the screen still offered it): a free switch.
    if (OnCheckUnlock(typeCar, upgrade)) {
        // Passes by OnUnlock, since the part is already stored as bought.
        SetUpgrade(typeCar, category, upgrade);
        Run(onSuccess);
        return;
    }
    // The entry's cost is not looked at on this path.
    if (entry->IsAds()) {
        auto* ads = Ads::AdmobRewardedAds::Instance();
        if (!ads) {
            engine::Log::warning("UpgradeController.BuyUpgrade: no rewarded videos in this scene; " + UpgradeName(upgrade) +
                                 " stays locked");
            Run(onFailed);
            return;
        }
        // The video may end after this component is gone, so the callback holds a Ref that can be
        // tested instead of a bare this.
        engine::Ref<UpgradeController> self(this);
        // The car, category and upgrade are captured by value, so the reward goes to the part that
        // was asked for even if another car has become current meanwhile.
        ads->ShowRewardedVideo(nullptr, [self, typeCar, category, upgrade, onSuccess] {
            if (UpgradeController* controller = self.get()) {
                controller->OnUnlock(typeCar, category, upgrade);
                Run(onSuccess);
                return;
            }
            // The scene went while the video played: the watched video still buys the part.
            DataManager::Instance().UnlockUpgradeCar(typeCar, category, upgrade);
            // Goes straight to the data manager, because the catalogue check and the dressing
            // belong to the controller that has gone. FindEntry already accepted the part before
            // the video started.
            DataManager::Instance().SetUpgradeCar(typeCar, category, upgrade);
        }, onFailed, onSkipped);
        return;
    }
    // A price below 0 is free: spending it would pay the player.
    if (DataManager::Instance().SpendMoney(std::max<std::int64_t>(0, entry->CostUpgrade()))) {
        OnUnlock(typeCar, category, upgrade);
        Run(onSuccess);
        return;
    }
    NotEnoughMoney();
    Run(onFailed);
}

// Ownership is looked up by car and upgrade alone, without the category.
bool UpgradeController::OnCheckUnlock(TypeCarEnum typeCar, TypeUpgradeCarEnum upgrade) {
    return DataManager::Instance().IsUnlockUpgrade(typeCar, upgrade);
}

// Reads the save as it stands, without the repair that GetTypeUpgradeDataset makes first.
bool UpgradeController::OnCheckUse(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) const {
    const Data::SaveCarData* record = FindRecord(typeCar);
    if (!record) return false;
    for (const CarUpgradeData& fitted : record->UpgradeCarData.CurrentTypeUpgradeDataset) {
        // The first part stored for the category decides; later ones are not looked at. A category
        // with no stored part counts as not in use.
        if (fitted.TypeCategoryUpgrade == category) return fitted.TypeUpgrade == upgrade;
    }
    return false;
}

// Returns copies of the entries, so the caller's list does not depend on the catalogue. It also
// moves the camera, so calling it just to read the offer has a visible effect.
std::vector<UpgradeCarData> UpgradeController::LoadUpgradeCategory(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category) {
    const UpgradeCarInformationData* car = _upgradeCarConfig ? _upgradeCarConfig->Find(typeCar) : nullptr;
    if (!car) {
        engine::Log::error("UpgradeController.LoadUpgradeCategory: " + std::string(CarName(typeCar)) +
                           " is not in the upgrade catalogue (UpgradeCarConfig.json); nothing is offered");
        return {};
    }
    std::vector<UpgradeCarData> offer;
    for (const UpgradeCarData* entry : car->Entries(category)) {
        if (entry->TypeUpgradeCar() != TypeUpgradeCarEnum::ColorBase) offer.push_back(*entry);
    }
    // The view comes from the model on screen, whichever car was asked for. The camera stays where
    // it is when the model has no setting for the category.
    CarModel* model = _currentModel.get();
    if (OnSetCameraSettingAction && model) {
        if (const CameraSettingData* setting = model->GetCameraSetting(category)) OnSetCameraSettingAction(*setting);
    }
    return offer;
}

bool UpgradeController::OnCheckUnlockUpgradeCategory(TypeCategoryUpgradeCarEnum category) const {
    const auto& open = DataManager::Instance().GetUnlockCarCategory();
    return std::find(open.begin(), open.end(), category) != open.end();
}

std::optional<glm::vec4> UpgradeController::GetColor(TypeCarEnum typeCar, TypeUpgradeCarEnum upgrade) const {
    return _upgradeCarConfig ? _upgradeCarConfig->BodyColor(typeCar, upgrade) : std::nullopt;
}

// [SECTION] messages

void UpgradeController::NotEnoughMoney() { engine::ui::Toast::show(Localized(_keyNotMoney)); }

// A lookup set in _texts takes the place of the shared localization completely; there is no
// fallback for a key it does not know.
std::string UpgradeController::Localized(std::string_view key) const {
    return _texts ? _texts(key) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(key);
}

} // namespace Common::BaseLogic::MetaCar
