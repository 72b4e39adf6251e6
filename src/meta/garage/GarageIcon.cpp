/*
 * Loads an icon in the background and shows it on an image, with a serial number deciding which
 * request may still write.
 */
#include "meta/garage/GarageIcon.h"

#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Common::BaseLogic::MetaGarage {

namespace {

// The serial and loaded pointers lead into the GarageIcon, so they may be followed only while the
// owner lives; the owner is therefore tested first.
engine::Routine PutOn(engine::AssetHandle<Skins::SkinIcon> handle, engine::Ref<engine::ui::Image> image, const std::uint64_t* serial,
                      std::uint64_t mine, bool* loaded, engine::Ref<engine::Component> owner) {
    auto icon = co_await handle;
    // The owner (and with it this icon's state) may have gone, or a later Show taken over.
    if (!owner || *serial != mine) co_return;
    *loaded = icon != nullptr;
    if (!icon || !image) co_return;
    image->set_sprite(icon->Sprite());
    // Made visible only once the sprite is set, so the old picture does not flash up.
    image->game_object().set_active(true);
}

} // namespace

void GarageIcon::Show(engine::Component& owner, engine::ui::Image* image, const std::string& address) {
    Release();
    _address = address;
    _loaded = false;
    // Show A takes 1 and Show B takes 2; when A's load ends, 2 != 1 and it stops.
    const std::uint64_t mine = ++_serial;
    if (image) image->game_object().set_active(false);
    if (address.empty()) return;
    _handle = engine::Engine::current().assets().load_asset_async<Skins::SkinIcon>(address);
    engine::start_routine(&owner, PutOn(_handle, engine::Ref<engine::ui::Image>(image), &_serial, mine, &_loaded,
                                        engine::Ref<engine::Component>(&owner)));
}

void GarageIcon::Release() {
    if (_handle.is_valid()) _handle.release();
    // An empty handle makes a second Release do nothing.
    _handle = {};
}

} // namespace Common::BaseLogic::MetaGarage
