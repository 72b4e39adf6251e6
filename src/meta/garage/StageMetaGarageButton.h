#pragma once
// StageMetaGarageButton: one stage of the garage screen's stage list: the stage's icon and name,
// and a lock over it while the stage cannot be opened. Init sets the stage and asks, once,
// whether it can be opened (the lock shows and the button takes no tap when not): the buttons
// keep that state for the whole visit. A tap plays the click and opens the stage.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/garage/GarageIcon.h"
#include "meta/garage/StageInforationConfig.h"

#include <functional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::MetaGarage {

class StageMetaGarageButton : public engine::Component {
public:
    using TextLookup = std::function<std::string(std::string_view key)>;

    std::function<void(int)> OnOpenAction;
    std::function<bool(int)> OnCheckUnlockFunc;

    // [SECTION] set in the layout
    engine::Ref<engine::ui::Image> _iconImage;
    engine::Ref<engine::ui::Button> _openButton;
    engine::Ref<engine::GameObject> _lockTransform;
    engine::Ref<engine::ui::Text> _nameText;  // may be empty
    std::string _buttonClickAudioClip;
    TextLookup _texts;  // empty: the shared localization

    void Init(int indexStage, const StageData& data, std::function<void(int)> onOpenAction, std::function<bool(int)> onCheckUnlockFunc);
    void UpdateData();

    [[nodiscard]] int IndexStage() const { return _indexStage; }
    [[nodiscard]] bool IsLocked() const { return _isLocked; }
    [[nodiscard]] const GarageIcon& Icon() const { return _icon; }

protected:
    void awake() override;
    void on_destroy() override;

private:
    void OnTap();

    int _indexStage = -1;
    bool _isLocked = true;
    GarageIcon _icon;
};

} // namespace Common::BaseLogic::MetaGarage
