/*
 * Runs one category button of the car screen. Init stores the category and callbacks, starts the
 * icon load if there is an address, and ends in UpdateData, which caches the lock state that Tap
 * later goes by. ShowIcon finishes on its own once the asset arrives, and the serial raised by
 * Init tells it whether its result still belongs here.
 */
#include "meta/car/TypeUpgradeButton.h"

#include "core/GameSound.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "localization/ZephTextSource.h"

namespace Common::BaseLogic::MetaCar {

void TypeUpgradeButton::awake() {
    if (auto* button = _openButton.get()) button->on_click.set([this] { Tap(); });
}

void TypeUpgradeButton::on_destroy() {
    if (_iconHandle.is_valid()) _iconHandle.release();
}

void TypeUpgradeButton::Init(TypeCarEnum typeCar, std::optional<CategoryUpgradeCarData> categoryUpgradeCarData,
                             OpenAction onOpenAction, CheckUnlockFunc onCheckUnlockFunc) {
    _typeCar = typeCar;
    _category = std::move(categoryUpgradeCarData);
    OnOpenAction = std::move(onOpenAction);
    OnCheckUnlockFunc = std::move(onCheckUnlockFunc);
    game_object().set_active(_category.has_value());
    // Marks icon loads started by an earlier Init as stale: a ShowIcon started with serial 1 that
    // resumes after a second Init finds 2 here and ends without touching the image.
    ++_serial;
    if (_iconHandle.is_valid()) _iconHandle.release();
    if (_category) {
        _typeCategoryUpgrade = _category->TypeCategoryUpgradeCar();
        if (auto* name = _nameText.get()) name->set_text(_category->NameKey().empty() ? std::string() : Localized(_category->NameKey()));
        if (auto* icon = _iconImage.get()) {
            icon->game_object().set_active(false);
            if (!_category->UpgradeSprite().empty()) {
                _iconHandle = engine::Engine::current().assets().load_asset_async<CarIcon>(_category->UpgradeSprite());
                engine::start_routine(this, ShowIcon(_iconHandle, _serial));
            }
        }
    }
    SetSelected(false);
    UpdateData();
}

engine::Routine TypeUpgradeButton::ShowIcon(engine::AssetHandle<CarIcon> handle, std::uint64_t serial) {
    engine::Ref<TypeUpgradeButton> self(this);
    std::shared_ptr<const CarIcon> icon = co_await handle;
    // The wait can outlast the button, so self is tested before _serial or another member is read.
    if (!self || serial != _serial || !icon) co_return;
    if (auto* image = _iconImage.get()) {
        image->set_sprite(icon->Sprite());
        image->game_object().set_active(true);
    }
}

void TypeUpgradeButton::UpdateData() {
    // Locked is the answer when there is no category or no query. The order matters, as calling an
    // empty std::function throws.
    _isLocked = !_category || !OnCheckUnlockFunc || !OnCheckUnlockFunc(_typeCategoryUpgrade);
    if (auto* lock = _lockTransform.get()) lock->set_active(_isLocked);
    if (auto* button = _openButton.get()) button->set_interactable(!_isLocked);
}

void TypeUpgradeButton::SetSelected(bool selected) {
    if (auto* highlight = _selectedTransform.get()) highlight->set_active(selected);
}

bool TypeUpgradeButton::IsSelected() const {
    auto* highlight = _selectedTransform.get();
    return highlight && highlight->active_self();
}

void TypeUpgradeButton::Tap() {
    // Tap is public and can be called without the button, so it checks the lock itself, using the
    // state from the last UpdateData.
    if (_isLocked || !_category) return;
    if (!_buttonClickAudioClip.empty()) GameSound::PlaySound(_buttonClickAudioClip);
    if (OnOpenAction) OnOpenAction(_typeCar, _typeCategoryUpgrade);
}

std::string TypeUpgradeButton::Localized(std::string_view key) const {
    return _texts ? _texts(key) : ZephTools::ZephLocalizationManager::Instance().GetLocalText(key);
}

} // namespace Common::BaseLogic::MetaCar
