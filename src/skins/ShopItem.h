#pragma once
// ShopItem: one slot of the skin shop: a button showing a skin's icon (its locked form while the
// skin is locked, tinted), a highlight for the selected skin and one for the roulette. An empty
// slot (id -1) shows nothing to tap. A game skin's slot may show the progress towards earning it.
//
// The shop fills its slots with Init (awaited; it loads both icons by address) or InitBlocked,
// then switches highlights and unlocks slots as the player plays. The icon handles are released
// when the slot is destroyed. The button is wired when the slot wakes: a tap plays the select
// clip and calls the select callback with the slot's id.

#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/services/assets/AssetHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skins/SkinIcon.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace Common::BaseLogic::Skins {

class ShopItem : public engine::Component {
public:
    // [SECTION] set in the layout
    engine::Ref<engine::ui::Button> _selectButton;
    engine::Ref<engine::ui::Image> _iconImage;
    engine::Ref<engine::ui::Image> _selectedBackImage;
    engine::Ref<engine::ui::Image> _roulleteBackImage;
    glm::vec4 _unlockColor{1.0f};
    glm::vec4 _lockColor{1.0f, 1.0f, 1.0f, 0.85f};
    std::string _selectAudioClip; // empty: none
    // The progress towards earning the skin by play: a bar and its percentage at the slot's
    // foot; hidden unless SetProgress() shows it. May be empty.
    engine::Ref<engine::GameObject> _progressObject;
    engine::Ref<engine::ui::Image> _progressFillImage;
    engine::Ref<engine::ui::Text> _progressText;

    // Fills the slot with a skin: its id (a TypeSkinHoseEnum value), the addresses of its two
    // icons, whether it is unlocked, and what a tap does. The icon loads start at the call; the
    // task awaits them. An icon that fails to load leaves the slot's picture as it was (logged).
    engine::Task<void> Init(int id, std::string iconSprite, std::string itemLockSprite, bool isUnlock,
                            std::function<void(int)> selectItemAction);
    // An empty slot: id -1, locked, no callback, not tappable, no highlight.
    void InitBlocked();
    void Select(bool isSelect);
    void RoulleteSelect(bool isSelect);
    // The unlocked look: unlock tint, unlocked icon, tappable.
    void Unlock();
    // Shows the progress (a fraction, 0 to 1) towards earning the slot's skin; nullopt hides it.
    void SetProgress(std::optional<float> fraction);
    [[nodiscard]] std::optional<float> Progress() const { return _progress; }

    [[nodiscard]] int Id() const { return _id; }
    [[nodiscard]] bool IsLock() const { return _isLock; }
    [[nodiscard]] bool IsSelected() const;
    [[nodiscard]] bool IsRoulleteSelected() const;

protected:
    void awake() override;
    void on_destroy() override;

private:
    engine::Task<void> Fill(engine::AssetHandle<SkinIcon> itemHandle, engine::AssetHandle<SkinIcon> itemLockHandle,
                            std::function<void(int)> selectItemAction);
    void OnTap();
    void ShowIcon();
    void ReleaseIcons();

    int _id = -1;
    bool _isLock = true;
    std::optional<float> _progress;
    std::function<void(int)> _selectItemAction;
    engine::render::Sprite _itemSprite{};
    engine::render::Sprite _itemLockSprite{};
    engine::AssetHandle<SkinIcon> _itemHandle;
    engine::AssetHandle<SkinIcon> _itemLockHandle;
};

} // namespace Common::BaseLogic::Skins
