#pragma once
// PartGarageButton: one model slot of the garage screen: the model's icon and one button, with a
// money badge (the price in the short money form), a video badge, a "free" tag and an in-use
// mark. Slot j of the screen shows model j of the stage opened. Its state, set by UpdateData:
//
//   state                      money  video  free  in use   a tap
//   bought and in use          -      -      -     shown    does nothing
//   bought, not in use         -      -      -     -        switches to it
//   not bought, video model    -      shown  -     -        buys it by video
//   not bought, price above 0  shown  -      -     -        buys it for money
//   not bought, price 0 or less -     -      shown -        switches to it (had for free)
//
// A purchase calls OnUpgradeStageAction with the slot's stage and model and three callbacks:
// success refreshes every slot of the screen (OnUpdateButtons) and plays the success clip,
// failure and skip play the fail clip; with no purchase wired only the click plays. A switch
// plays the click, calls OnUseAction and refreshes every slot. The callbacks are the stage
// controller's, handed in by the screen; the slot holds nothing else.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/garage/GarageIcon.h"
#include "meta/garage/StageInforationConfig.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Common::BaseLogic::MetaGarage {

class PartGarageButton : public engine::Component {
public:
    using Action = std::function<void()>;
    using UpgradeAction = std::function<void(int stage, int model, Action onSuccess, Action onFailed, Action onSkipped)>;
    using UseAction = std::function<void(int stage, int model)>;
    using CheckFunc = std::function<bool(int stage, int model)>;

    enum class State { InUse, Bought, Video, Money, Free };

    // [SECTION] set by InitActions
    UpgradeAction OnUpgradeStageAction;
    UseAction OnUseAction;
    CheckFunc OnCheckUnlockFunc;
    CheckFunc OnCheckUseFunc;
    Action OnUpdateButtons;

    // [SECTION] set in the layout
    engine::Ref<engine::ui::Text> _costUpgradeText;
    engine::Ref<engine::ui::Image> _iconImage;
    engine::Ref<engine::ui::Button> _upgradeButton;
    engine::Ref<engine::GameObject> _moneyButtonTransform;
    engine::Ref<engine::GameObject> _adsButtonTransform;
    engine::Ref<engine::GameObject> _freeTransform;
    engine::Ref<engine::ui::Image> _useImage;
    engine::Ref<engine::ui::Image> _faceImage;  // tinted by the state; may be empty
    std::string _upgradeSuccessAudioClip, _upgradeFailAudioClip, _buttonClickAudioClip;

    void Init(int indexStage, int indexModel, const StageModelData& data);
    void InitActions(UpgradeAction onUpgradeStage, UseAction onUseAction, CheckFunc onCheckUnlockFunc, CheckFunc onCheckUseFunc,
                     Action onUpdateButtons);
    void UpdateData();

    // [SECTION] state
    [[nodiscard]] State CurrentState() const { return _state; }
    [[nodiscard]] int IndexStage() const { return _indexStage; }
    [[nodiscard]] int IndexModel() const { return _indexModel; }
    [[nodiscard]] std::int64_t CostUpgrade() const { return _costUpgrade; }
    [[nodiscard]] bool IsAds() const { return _isAds; }
    [[nodiscard]] const GarageIcon& Icon() const { return _icon; }

protected:
    void on_destroy() override;

private:
    void Buy();
    void Use();
    void Play(const std::string& clip) const;

    int _indexStage = -1;
    int _indexModel = -1;
    std::int64_t _costUpgrade = 0;
    bool _isAds = false;
    State _state = State::Free;
    GarageIcon _icon;
};

} // namespace Common::BaseLogic::MetaGarage
