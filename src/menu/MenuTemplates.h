#pragma once
// MenuTemplates: the stock layouts of the menu, the top bar and the settings popup, registered
// as templates and as addressable assets under the addresses the scenes load them by:
// "ScreenMenu", "ScreenTop" and "PopupSetting".
//
//     MenuTemplates::Register(engine.assets());          // once, before the scenes are built
//     auto* top = co_await gui.CreateScreen<ScreenTop>("ScreenTop");
//     engine::Ref<DataManager> dm(&DataManager::Instance()); // the removal may come at tear-down
//     top->Init([dm](auto* l) { dm->AddMoneyListener(l); return dm->Money(); },
//               [dm](auto* l) { if (dm) dm->RemoveMoneyListener(l); });
//     top->InitSettings([] { GUIController::Instance().PushScreen<PopupSetting>(true); });
//
// The labels are looked up by their localization keys when a layout is made; the privacy-policy
// address of the settings popup comes from the policy config (PolicyConfig.json).

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Addressables;
class GameObject;
} // namespace engine

namespace Common::BaseLogic::UI {

class MenuTemplates {
public:
    static constexpr std::string_view kScreenMenu = "ScreenMenu";
    static constexpr std::string_view kScreenTop = "ScreenTop";
    static constexpr std::string_view kPopupSetting = "PopupSetting";
    // The click sound of every button of these screens.
    static constexpr std::string_view kClickSound = "click";

    // Answers the text of a localization key.
    using TextLookup = std::function<std::string(std::string_view key)>;

    // Registers the three templates and their addresses. Without a lookup the texts come from
    // the shared localization source; without an address the policy config's is used.
    static void Register(engine::Addressables& assets, TextLookup texts = {}, std::string privacyPolicyURL = {});
    // Forgets the templates and their addresses again.
    static void Unregister(engine::Addressables& assets);

    // The layouts themselves, built on the root object of a new copy.
    static void BuildScreenMenu(engine::GameObject& root, const TextLookup& texts);
    static void BuildScreenTop(engine::GameObject& root);
    static void BuildPopupSetting(engine::GameObject& root, const TextLookup& texts, const std::string& privacyPolicyURL);
};

} // namespace Common::BaseLogic::UI
