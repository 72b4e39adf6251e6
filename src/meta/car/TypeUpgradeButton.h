#pragma once
// TypeUpgradeButton: the button of one upgrade category on the car screen: the category's icon
// and name, a lock over it while the category is not open (the button then takes no tap), and a
// highlight while its category's parts are on show. The car screen gives button i the category
// list's entry i; a tap plays the click and opens the category (OnOpenAction). A button without
// an entry (more buttons than categories) is switched off.
//
// UpdateData asks the category-open query again; the screen calls it after every change. The
// icon is loaded by address (a CarIcon asset) when the entry is given and released when the
// button is destroyed. Main thread only.

#include "core/types/CarTypes.h"
#include "engine/async/Scheduler.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/services/assets/AssetHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/car/CarIcons.h"
#include "meta/car/UpgradeCarConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::MetaCar {

class TypeUpgradeButton : public engine::Component {
public:
    using OpenAction = std::function<void(TypeCarEnum, TypeCategoryUpgradeCarEnum)>;
    using CheckUnlockFunc = std::function<bool(TypeCategoryUpgradeCarEnum)>;
    using TextLookup = std::function<std::string(std::string_view key)>;

    // [SECTION] set by Init
    OpenAction OnOpenAction;
    CheckUnlockFunc OnCheckUnlockFunc;

    // [SECTION] set in the layout
    engine::Ref<engine::ui::Image> _iconImage;
    engine::Ref<engine::ui::Button> _openButton;
    engine::Ref<engine::GameObject> _lockTransform;
    engine::Ref<engine::GameObject> _selectedTransform;  // the highlight of the open category; may be empty
    engine::Ref<engine::ui::Text> _nameText;             // the category's name; may be empty
    std::string _buttonClickAudioClip;                   // empty: none
    TextLookup _texts;                                   // empty: the shared localization

    // Gives the button its category (none: the button switches off), shows its icon and name,
    // stores both callbacks and calls UpdateData.
    void Init(TypeCarEnum typeCar, std::optional<CategoryUpgradeCarData> categoryUpgradeCarData, OpenAction onOpenAction,
              CheckUnlockFunc onCheckUnlockFunc);
    // The lock shows, and the button takes no tap, while the category is not open.
    void UpdateData();
    // The highlight of the category on show.
    void SetSelected(bool selected);

    // [SECTION] state
    [[nodiscard]] bool HasCategory() const { return _category.has_value(); }
    [[nodiscard]] TypeCategoryUpgradeCarEnum TypeCategoryUpgrade() const { return _typeCategoryUpgrade; }
    [[nodiscard]] bool IsLocked() const { return _isLocked; }
    [[nodiscard]] bool IsSelected() const;
    // What a tap does now.
    void Tap();

protected:
    void awake() override;
    void on_destroy() override;

private:
    engine::Routine ShowIcon(engine::AssetHandle<CarIcon> handle, std::uint64_t serial);
    [[nodiscard]] std::string Localized(std::string_view key) const;

    TypeCarEnum _typeCar = TypeCarEnum::Car1;
    TypeCategoryUpgradeCarEnum _typeCategoryUpgrade = TypeCategoryUpgradeCarEnum::Color;
    std::optional<CategoryUpgradeCarData> _category;
    bool _isLocked = true;
    engine::AssetHandle<CarIcon> _iconHandle;
    std::uint64_t _serial = 0;
};

} // namespace Common::BaseLogic::MetaCar
