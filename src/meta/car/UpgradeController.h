#pragma once
// UpgradeController: the rules of the car upgrades for one visit of the car scene or the garage.
// It reads the upgrade catalogue, decides which category the visit is about and whether it opens
// now, answers which upgrades are bought or in use, buys and switches them, stores the result
// through the data manager at once, dresses the car model on screen and asks the camera to frame
// a category.
//
//     upgrades->Init(UpgradeCarConfig::LoadDefault(), MetaGameConfig::Load());
//     upgrades->InitAction([camera](const CameraSettingData& view) { ... });
//     upgrades->SetModel(carController->CurrentTypeCar(), carController->SpawnModelCar());
//     auto offer = upgrades->LoadUpgradeCategory(car, TypeCategoryUpgradeCarEnum::Wheel);
//     upgrades->BuyUpgrade(car, TypeCategoryUpgradeCarEnum::Wheel, TypeUpgradeCarEnum::Wheel3, ok, failed, skipped);
//
// The visit's category (Init), with L categories configured, U open and C wash levels won since
// the last one opened: U >= L: the last, not new; C < CountToNextCategoryCar and U > 0: the last
// open one, not new; otherwise U, new (with none open the first is always new). The car scene
// opens the new category and resets the counter. The unlock-all switch of the runtime switches
// buys every upgrade of every car (the last of each list ends in use), opens every category and
// resets the counter, so no category is new and the meta gate does not send the player back.
//
// A purchase: an upgrade already bought is put in use for free (never paid twice); a video
// entry asks for a rewarded video; otherwise the price is spent (a price of 0 or less is free),
// or the not-enough-money toast shows and onFailed runs. Exactly one of the three callbacks runs
// per call. A car or upgrade the catalogue does not hold is logged and the operation fails:
// nothing is stored, no part changes, onFailed runs. Stored in-use parts that the catalogue does
// not offer (a save from another build) are repaired to the category's base part when read,
// and logged. Main thread only; a video's result may come frames later.

#include "core/types/CarTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "meta/MetaGameConfig.h"
#include "meta/car/CameraSettingData.h"
#include "meta/car/CarModel.h"
#include "meta/car/UpgradeCarConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::MetaCar {

class UpgradeController : public engine::Component {
public:
    using CameraAction = std::function<void(const CameraSettingData&)>;
    using Action = std::function<void()>;
    using TextLookup = std::function<std::string(std::string_view key)>;

    CameraAction OnSetCameraSettingAction;
    std::string _keyNotMoney = "message_not_enough_money";
    // The texts of the toasts; the shared localization when empty (tests pass their own).
    TextLookup _texts;

    // [SECTION] set-up
    void Init(std::shared_ptr<const UpgradeCarConfig> upgradeCarConfig, std::shared_ptr<const Meta::MetaGameConfig> metaGameConfig);
    void InitAction(CameraAction onSetCameraSettingAction);
    // Makes the car current and dresses the model with its upgrades in use. A car the catalogue
    // does not hold, or no model, is logged and changes nothing.
    void SetModel(TypeCarEnum typeCar, CarModel* model);

    // [SECTION] the visit
    [[nodiscard]] bool IsNewUpgradeCategory() const { return _isNewUpgradeCategory; }
    // Index into the category list; -1 when the catalogue has no category.
    [[nodiscard]] int GetCurrentIndex() const { return _getCurrentIndex; }
    [[nodiscard]] const std::vector<CategoryUpgradeCarData>& GetCategoryUpgradeCarData() const;

    // [SECTION] upgrades
    // The car's in-use upgrades from the save (repaired first); empty without a record.
    [[nodiscard]] std::optional<std::vector<CarUpgradeData>> GetTypeUpgradeDataset(TypeCarEnum typeCar);
    // Puts the upgrade in use and redresses the model when the car is on screen.
    void SetUpgrade(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade);
    // Stores the upgrade as bought (and in use), then SetUpgrade.
    void OnUnlock(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade);
    void BuyUpgrade(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade, Action onSuccess,
                    Action onFailed, Action onSkipped);
    [[nodiscard]] bool OnCheckUnlock(TypeCarEnum typeCar, TypeUpgradeCarEnum upgrade);
    [[nodiscard]] bool OnCheckUse(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) const;
    // The category's offer (the colours without ColorBase; every entry otherwise), and the camera
    // framed on the category when a camera callback and a model are set.
    std::vector<UpgradeCarData> LoadUpgradeCategory(TypeCarEnum typeCar, TypeCategoryUpgradeCarEnum category);
    [[nodiscard]] bool OnCheckUnlockUpgradeCategory(TypeCategoryUpgradeCarEnum category) const;
    // The body colour of a colour upgrade of a car; empty when the catalogue has none.
    [[nodiscard]] std::optional<glm::vec4> GetColor(TypeCarEnum typeCar, TypeUpgradeCarEnum upgrade) const;

    // [SECTION] state, for the scenes and tests
    [[nodiscard]] CarModel* CurrentModel() const { return _currentModel.get(); }
    [[nodiscard]] TypeCarEnum CurrentTypeCar() const { return _currentTypeCar; }
    [[nodiscard]] const std::shared_ptr<const UpgradeCarConfig>& GetUpgradeCarConfig() const { return _upgradeCarConfig; }

private:
    // The catalogue's entry of the upgrade; null (logged, naming the operation) when it has none.
    [[nodiscard]] const UpgradeCarData* FindEntry(const char* operation, TypeCarEnum typeCar,
                                                  TypeCategoryUpgradeCarEnum category, TypeUpgradeCarEnum upgrade) const;
    void RepairCar(TypeCarEnum typeCar);
    void ApplyUnlockAll();
    void Dress();
    void NotEnoughMoney();
    [[nodiscard]] std::string Localized(std::string_view key) const;

    std::shared_ptr<const UpgradeCarConfig> _upgradeCarConfig;
    std::shared_ptr<const Meta::MetaGameConfig> _metaGameConfig;
    engine::Ref<CarModel> _currentModel;
    TypeCarEnum _currentTypeCar = TypeCarEnum::Car1;
    bool _isNewUpgradeCategory = false;
    int _getCurrentIndex = 0;
};

} // namespace Common::BaseLogic::MetaCar
