#pragma once
// PartUpgradeButton: one upgrade slot of the car screen: the part's icon, its price badge (a coin
// and the price in the short money form) or its video badge, the in-use mark, and one button. The
// car screen gives slot j the entry j of the category's offer (Init) and the upgrade rules as
// callbacks (InitActions); UpdateData sets the slot from what the rules answer now:
//
//   state       when                                     badges          a tap
//   InUse       bought and in use                        in-use mark     nothing
//   Owned       bought, not in use                       none            puts it in use (free)
//   ForVideo    not bought, bought by a rewarded video   video           buys it by video
//   ForMoney    not bought, price above 0                price           buys it for money
//   FreeInUse   not bought, price 0 or less, in use      in-use mark     nothing
//   Free        not bought, price 0 or less, not in use  none            puts it in use
//   Locked      its category is not open                 lock            nothing
//   Off         no entry (a slot beyond the offer)       the slot is switched off
//
// A purchase asks the purchase callback with three outcomes: success refreshes the whole screen
// (OnUpdateButtons) and plays the success clip, failure and skip play the fail clip. A switch
// plays the click, switches and refreshes. The slot keeps no state of its own beyond its entry,
// so the screen's refresh after any change (a purchase, a switch, a part given by the tutorial)
// shows the truth at once.
//
// The icons are loaded by address (CarIcon assets) when the slot is given its entry; a slot
// without an icon address hides the image. The handles are released when the entry changes and
// when the slot is destroyed. Main thread only.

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

namespace Common::BaseLogic::MetaCar {

class PartUpgradeButton : public engine::Component {
public:
    enum class SlotState { Off, InUse, Owned, ForVideo, ForMoney, FreeInUse, Free, Locked };

    using Action = std::function<void()>;
    using UpgradeStageAction = std::function<void(TypeCarEnum, TypeCategoryUpgradeCarEnum, TypeUpgradeCarEnum, Action onSuccess,
                                                  Action onFailed, Action onSkipped)>;
    using UseAction = std::function<void(TypeCarEnum, TypeCategoryUpgradeCarEnum, TypeUpgradeCarEnum)>;
    using CheckUnlockFunc = std::function<bool(TypeCarEnum, TypeUpgradeCarEnum)>;
    using CheckUseFunc = std::function<bool(TypeCarEnum, TypeCategoryUpgradeCarEnum, TypeUpgradeCarEnum)>;
    using CheckCategoryFunc = std::function<bool(TypeCategoryUpgradeCarEnum)>;

    // [SECTION] set by InitActions
    UpgradeStageAction OnUpgradeStageAction;
    UseAction OnUseAction;
    CheckUnlockFunc OnCheckUnlockFunc;
    CheckUseFunc OnCheckUseFunc;
    Action OnUpdateButtons;
    CheckCategoryFunc OnCheckCategoryUnlockFunc;  // empty: every category counts as open

    // [SECTION] set in the layout
    engine::Ref<engine::ui::Text> _costUpgradeText;
    engine::Ref<engine::ui::Image> _iconImage;
    engine::Ref<engine::ui::Image> _iconBigImage;  // may be empty
    engine::Ref<engine::ui::Button> _upgradeButton;
    engine::Ref<engine::GameObject> _moneyButtonTransform;
    engine::Ref<engine::GameObject> _adsButtonTransform;
    engine::Ref<engine::ui::Image> _useImage;
    engine::Ref<engine::GameObject> _lockTransform;   // may be empty
    engine::Ref<engine::ui::Image> _faceImage;        // the slot's face, tinted by its state; may be empty
    glm::vec4 _faceColor{0.91f, 0.95f, 1.0f, 1.0f};
    glm::vec4 _faceInUseColor{0.86f, 0.97f, 0.84f, 1.0f};
    std::string _upgradeSuccessAudioClip, _upgradeFailAudioClip, _buttonClickAudioClip;  // empty: none

    // [SECTION] set-up
    // Gives the slot its entry (and starts its icon loads), or none: the slot switches off.
    void Init(TypeCarEnum typeCar, std::optional<UpgradeCarData> upgradeCarData);
    void InitActions(UpgradeStageAction onUpgradeStage, UseAction onUseAction, CheckUnlockFunc onCheckUnlockFunc,
                     CheckUseFunc onCheckUseFunc, Action onUpdateButtons, CheckCategoryFunc onCheckCategoryUnlockFunc = {});
    // Sets badges, marks and the tap from the rules' answers now.
    void UpdateData();

    // [SECTION] state, for the screen, the automatic player and tests
    [[nodiscard]] SlotState State() const { return _state; }
    [[nodiscard]] TypeCarEnum TypeCar() const { return _typeCar; }
    [[nodiscard]] const std::optional<UpgradeCarData>& Entry() const { return _upgradeCarData; }
    // What a tap does now (the button's own click does the same).
    void Tap();
    // The icons have loaded (or there was nothing to load).
    [[nodiscard]] bool IconsReady() const { return _iconsPending == 0; }

    [[nodiscard]] static const char* StateName(SlotState state);

protected:
    void awake() override;
    void on_destroy() override;

private:
    [[nodiscard]] SlotState Decide();
    void Buy();
    void Use();
    void Play(const std::string& clip) const;
    void LoadIcon(const std::string& address, engine::Ref<engine::ui::Image> image, engine::AssetHandle<CarIcon>& handle);
    engine::Routine ShowIcon(engine::AssetHandle<CarIcon> handle, engine::Ref<engine::ui::Image> image, std::uint64_t serial);
    void ReleaseIcons();

    TypeCarEnum _typeCar = TypeCarEnum::Car1;
    std::optional<UpgradeCarData> _upgradeCarData;
    SlotState _state = SlotState::Off;
    engine::AssetHandle<CarIcon> _iconHandle;
    engine::AssetHandle<CarIcon> _iconBigHandle;
    std::uint64_t _serial = 0;   // the entry's number: an icon that loads after the entry changed is dropped
    int _iconsPending = 0;
};

} // namespace Common::BaseLogic::MetaCar
