#pragma once
// SkinTemplates: the stock layouts of the skin shop and the skin unlock screen, registered as
// templates and as addressable assets under the addresses the main game makes them by:
// "ScreenShopHoseSkin" and "ScreenUnlockSkin". Registering also registers the skins' content
// (RegisterSkinAssets: the catalogue, the models and the icons).
//
//     Skins::RegisterSkinTemplates(engine);              // once, before the scenes are built
//     auto* shop = co_await gui.CreateScreen<Skins::ScreenShopHoseSkin>("ScreenShopHoseSkin");
//     auto* unlock = co_await gui.CreateScreen<Skins::ScreenUnlockSkin>("ScreenUnlockSkin");
//
// The labels are looked up by their localization keys when a layout is made (the shared
// localization unless a lookup is given). The look follows the menu: rounded white cards with a
// blue header, raised buttons in the game's palette, over a dimmed bay.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::Skins {

inline constexpr std::string_view kScreenShopHoseSkin = "ScreenShopHoseSkin";
inline constexpr std::string_view kScreenUnlockSkin = "ScreenUnlockSkin";

using SkinTextLookup = std::function<std::string(std::string_view key)>;

void RegisterSkinTemplates(engine::Engine& engine, SkinTextLookup texts = {});
void UnregisterSkinTemplates(engine::Engine& engine);

// The layouts themselves, built on the root object of a new copy.
void BuildScreenShopHoseSkin(engine::GameObject& root, const SkinTextLookup& texts);
void BuildScreenUnlockSkin(engine::GameObject& root, const SkinTextLookup& texts);

} // namespace Common::BaseLogic::Skins
