#pragma once
// GarageIcon: the icon on a garage slot or stage button, loaded by its address (a painted
// Skins::SkinIcon) and put on an image once it has loaded. Showing another address lets the
// earlier load go: only the latest one is put on the image. The loads belong to the owner's
// object; the handle is let go by Release (the owner's on_destroy) or by the next Show.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/services/assets/AssetHandle.h"
#include "engine/ui/Image.h"
#include "skins/SkinIcon.h"

#include <cstdint>
#include <string>

namespace Common::BaseLogic::MetaGarage {

class GarageIcon {
public:
    // Starts the load; the image shows nothing until it ends (and nothing when it fails, logged).
    void Show(engine::Component& owner, engine::ui::Image* image, const std::string& address);
    void Release();
    [[nodiscard]] const std::string& Address() const { return _address; }
    [[nodiscard]] bool Loaded() const { return _loaded; }

private:
    engine::AssetHandle<Skins::SkinIcon> _handle;
    std::string _address;
    std::uint64_t _serial = 0;
    bool _loaded = false;
};

} // namespace Common::BaseLogic::MetaGarage
