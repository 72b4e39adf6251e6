/*
 * Fills and repaints one slot of the shop. Init records the id and the lock state and starts both
 * icon loads; the task it returns, Fill, waits for them and only then sets the sprites, the
 * highlights and the tap callback. ShowIcon picks the sprite and the tint from _isLock, so Fill
 * and Unlock call it once that flag is settled.
 */
#include "skins/ShopItem.h"

#include "core/GameSound.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Skins {

void ShopItem::awake() {
    if (auto* b = _selectButton.get()) b->on_click.set([this] { OnTap(); });
}

void ShopItem::on_destroy() { ReleaseIcons(); }

void ShopItem::ReleaseIcons() {
    if (_itemHandle.is_valid()) _itemHandle.release();
    if (_itemLockHandle.is_valid()) _itemLockHandle.release();
}

engine::Task<void> ShopItem::Init(int id, std::string iconSprite, std::string itemLockSprite, bool isUnlock,
                                  std::function<void(int)> selectItemAction) {
    // The loads start here, at the call, so that the shop's slots all load together.
    _id = id;
    _isLock = !isUnlock;
    // Lets go of the icons of an earlier Init before their handles are replaced, so a slot can be
    // filled again.
    ReleaseIcons();
    auto& assets = engine::Engine::current().assets();
    _itemHandle = assets.load_asset_async<SkinIcon>(iconSprite);
    _itemLockHandle = assets.load_asset_async<SkinIcon>(itemLockSprite);
    return Fill(_itemHandle, _itemLockHandle, std::move(selectItemAction));
}

engine::Task<void> ShopItem::Fill(engine::AssetHandle<SkinIcon> itemHandle, engine::AssetHandle<SkinIcon> itemLockHandle,
                                  std::function<void(int)> selectItemAction) {
    // The handles are copies: they see the same loads and stay good if the slot goes meanwhile.
    engine::Ref<ShopItem> self(this);
    auto item = co_await itemHandle;
    auto itemLock = co_await itemLockHandle;
    // The slot may have been destroyed during the loads; the Ref is then empty and no member may
    // be touched from here on.
    if (!self) co_return;
    if (item) _itemSprite = item->Sprite();
    if (itemLock) _itemLockSprite = itemLock->Sprite();
    ShowIcon();
    // The lock flag is read now, not at the call of Init, so an Unlock() made while the icons were
    // loading still counts.
    if (auto* b = _selectButton.get()) b->set_interactable(!_isLock);
    Select(false);
    RoulleteSelect(false);
    if (auto* icon = _iconImage.get()) icon->game_object().set_active(true);
    _selectItemAction = std::move(selectItemAction);
}

void ShopItem::InitBlocked() {
    _id = -1;
    _isLock = true;
    _selectItemAction = nullptr;
    if (auto* b = _selectButton.get()) b->set_interactable(false);
    Select(false);
    RoulleteSelect(false);
}

void ShopItem::Select(bool isSelect) {
    if (auto* image = _selectedBackImage.get()) image->game_object().set_active(isSelect);
}

void ShopItem::RoulleteSelect(bool isSelect) {
    if (auto* image = _roulleteBackImage.get()) image->game_object().set_active(isSelect);
}

bool ShopItem::IsSelected() const {
    auto* image = _selectedBackImage.get();
    return image && image->game_object().active_self();
}

bool ShopItem::IsRoulleteSelected() const {
    auto* image = _roulleteBackImage.get();
    return image && image->game_object().active_self();
}

void ShopItem::Unlock() {
    // Must come before ShowIcon, which reads the flag.
    _isLock = false;
    ShowIcon();
    if (auto* b = _selectButton.get()) b->set_interactable(true);
}

void ShopItem::SetProgress(std::optional<float> fraction) {
    // A clamp alone would let NaN through, so a value that is not finite counts as 0; 1.3 becomes
    // 1 and -0.2 becomes 0.
    if (fraction) fraction = std::clamp(std::isfinite(*fraction) ? *fraction : 0.0f, 0.0f, 1.0f);
    _progress = fraction;
    if (auto* bar = _progressObject.get()) bar->set_active(fraction.has_value());
    if (!fraction) return;
    if (auto* fill = _progressFillImage.get()) fill->set_fill_amount(*fraction);
    // Rounded to the nearest whole percent: 0.375 gives 37.5 and shows as 38%.
    if (auto* text = _progressText.get()) text->set_text(std::to_string(std::lround(*fraction * 100.0f)) + "%");
}

void ShopItem::ShowIcon() {
    auto* icon = _iconImage.get();
    if (!icon) return;
    const engine::render::Sprite& sprite = _isLock ? _itemLockSprite : _itemSprite;
    // Without a loaded sprite the old picture stays, but the tint below still follows the lock
    // state.
    if (sprite.valid()) icon->set_sprite(sprite);
    icon->set_color(_isLock ? _lockColor : _unlockColor);
}

void ShopItem::OnTap() {
    if (!_selectAudioClip.empty()) GameSound::PlaySound(_selectAudioClip);
    if (_selectItemAction) _selectItemAction(_id);
}

} // namespace Common::BaseLogic::Skins
