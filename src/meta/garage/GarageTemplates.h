#pragma once
// GarageTemplates: the stock layout of the garage's screen, registered as a template and as an
// addressable asset under the address the garage game makes it by, "ScreenGameMetaGarage":
//
//     MetaGarage::RegisterGarageTemplates(engine);     // once, before the scenes are built
//     auto* screen = co_await gui.CreateScreen<ScreenGameMetaGarage>("ScreenGameMetaGarage");
//
// The garage stands in the upper part of the window; the screen keeps it free: a card at the
// foot with the blue header of the skin shop and the menu, holding the stage list (six stage
// buttons, two rows of three, with their icons, names and locks, and a hint while a stage is
// locked) or the models of the stage opened (four slots with the model's icon, its price on a
// coin badge, a video badge, a "free" tag or the green in-use check), and a round home button
// at the top right (the top bar's money is at the top left). The labels are looked up by their
// localization keys when the layout is made (the shared localization unless a lookup is given).

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::MetaGarage {

inline constexpr std::string_view kScreenGameMetaGarage = "ScreenGameMetaGarage";
inline constexpr int kStageButtons = 6;
inline constexpr int kModelSlots = 4;

using GarageTextLookup = std::function<std::string(std::string_view key)>;

void RegisterGarageTemplates(engine::Engine& engine, GarageTextLookup texts = {});
void UnregisterGarageTemplates(engine::Engine& engine);
void BuildScreenGameMetaGarage(engine::GameObject& root, const GarageTextLookup& texts);

} // namespace Common::BaseLogic::MetaGarage
