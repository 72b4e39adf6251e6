#pragma once
// CarScreenTemplates: the car scene's screen as a template, addressed "ScreenGameMetaCar": over
// the 3D car, the back button at the top left (beside the top bar's money), and in the lower part
// a card with the category list (five tiles with the categories' painted icons and names, locked
// ones dimmed under a lock) or the open category's parts (a header with the way back and the
// category's name, a strip of category tabs, five slots with the painted part icons, prices in
// the short money form, video badges and the in-use tick), and the green race button under it.
//
//     MetaCar::RegisterCarTemplates(engine);   // once, with the other screens
//     auto* car = co_await gui.CreateScreen<ScreenGameMetaCar>("ScreenGameMetaCar");

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::MetaCar {

using CarTextLookup = std::function<std::string(std::string_view key)>;

// The slots and category buttons the screen is built with.
inline constexpr int kCarScreenSlots = 5;
inline constexpr int kCarScreenCategories = 5;

// Builds the screen under `root` with its texts from `texts`.
void BuildScreenGameMetaCar(engine::GameObject& root, const CarTextLookup& texts);

// Registers the template and its address; the texts come from the shared localization unless given.
void RegisterCarTemplates(engine::Engine& engine, CarTextLookup texts = {});
void UnregisterCarTemplates(engine::Engine& engine);

} // namespace Common::BaseLogic::MetaCar
