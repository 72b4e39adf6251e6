/*
 * Registers functions that build the main menu, the top bar and the settings popup, and offers
 * them to the asset service by address. Each function adds the screen component to the given root,
 * makes the widgets under it and stores them in the component's fields. Register() settles the
 * text lookup and the policy link first, because the functions keep copies of them. Sizes and
 * offsets depend on each other, so changing one means checking its neighbours.
 */
#include "menu/MenuTemplates.h"

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephTextSource.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "policy/PolicyConfig.h"

namespace Common::BaseLogic::UI {

namespace {

using engine::GameObject;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

MenuTemplates::TextLookup OrShared(MenuTemplates::TextLookup texts) {
    if (texts) return texts;
    // The shared manager is asked at each call, so it isn't needed at registration, only once a
    // builder wants a caption.
    return [](std::string_view key) { return ZephTools::ZephLocalizationManager::Instance().GetLocalText(key); };
}

// Places an element by its anchor (fractions of the parent), pivot and offset.
void Place(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // The anchor serves as the pivot too: {1, 1} ties the element's own top right corner to the
    // parent's, and the offset moves it from there.
    rect_of(go)->place(anchor, anchor, position, size);
}

engine::ui::Toggle* SettingRow(GameObject* card, const std::string& caption, std::string_view icon, float y) {
    auto* row = WidgetFactory::image(card, "Row", "card", Palette::kCardTint, {760, 130});
    row->set_type(engine::ui::Image::Type::Sliced);
    row->set_border_scale(0.5f);
    Place(&row->game_object(), {0.5f, 1.0f}, {0, y}, {760, 130});
    auto* iconImage = WidgetFactory::image(&row->game_object(), "Icon", icon, Palette::kBlue, {84, 84});
    Place(&iconImage->game_object(), {0.0f, 0.5f}, {40, 0}, {84, 84});
    auto* label = WidgetFactory::label(&row->game_object(), caption, 48, Palette::kInk, false);
    label->set_alignment(engine::ui::Text::HAlign::Left);
    // The insets keep the caption clear of its neighbours: the icon ends 40 + 84 = 124 from the
    // left, and the toggle takes 40 + 150 = 190 from the right.
    rect_of(&label->game_object())->stretch({160, 0, 200, 0});
    auto parts = WidgetFactory::toggle(&row->game_object(), true);
    Place(&parts.toggle->game_object(), {1.0f, 0.5f}, {-40, 0}, {150, 84});
    return parts.toggle;
}

} // namespace

void MenuTemplates::Register(engine::Addressables& assets, TextLookup texts, std::string privacyPolicyURL) {
    texts = OrShared(std::move(texts));
    // The configuration is read only when the caller gives no link, and the result stays fixed for
    // every popup built from this registration.
    if (privacyPolicyURL.empty()) privacyPolicyURL = PolicyPopup::PolicyConfig::Load().urlLink;
    engine::Templates::add(std::string(kScreenMenu), [texts](GameObject& root) { BuildScreenMenu(root, texts); });
    engine::Templates::add(std::string(kScreenTop), [](GameObject& root) { BuildScreenTop(root); });
    engine::Templates::add(std::string(kPopupSetting), [texts, privacyPolicyURL](GameObject& root) {
        BuildPopupSetting(root, texts, privacyPolicyURL);
    });
    // The addresses are offered last, when each already has its builder.
    for (std::string_view address : {kScreenMenu, kScreenTop, kPopupSetting}) assets.add_template(std::string(address));
}

void MenuTemplates::Unregister(engine::Addressables& assets) {
    for (std::string_view address : {kScreenMenu, kScreenTop, kPopupSetting}) {
        // The reverse of Register(): the address goes before its template, so no offered address
        // is left without a builder.
        assets.remove(address);
        engine::Templates::remove(address);
    }
}

void MenuTemplates::BuildScreenMenu(GameObject& root, const TextLookup& texts) {
    auto* screen = root.add_component<ScreenMenu>();
    screen->guiLayer = ScreenLayer::Main;
    screen->appearEffect = GUIScreen::EffectType::Alpha;
    screen->fadeEffect = GUIScreen::EffectType::Alpha;
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    screen->_buttonClickAudioClip = std::string(kClickSound);

    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;
    auto start = WidgetFactory::button(panel, texts("button_play"), Palette::kGreen, {560, 170}, "icon_play");
    Place(&start.button->game_object(), {0.5f, 0.0f}, {0, 520}, {560, 170});
    screen->_startButton = start.button;
    // The two lower buttons are 300 wide and centred at -180 and 180, so they span -330 to -30 and
    // 30 to 330, with a gap of 60. Their tops are at 320 + 130 = 450, which is 70 below the play
    // button.
    auto shop = WidgetFactory::button(panel, texts("button_shop"), Palette::kOrange, {300, 130}, "icon_brush");
    Place(&shop.button->game_object(), {0.5f, 0.0f}, {-180, 320}, {300, 130});
    screen->_shopButton = shop.button;
    auto garage = WidgetFactory::button(panel, texts("button_garage"), Palette::kPurple, {300, 130}, "icon_garage");
    Place(&garage.button->game_object(), {0.5f, 0.0f}, {180, 320}, {300, 130});
    screen->_metaGarageButton = garage.button;
}

void MenuTemplates::BuildScreenTop(GameObject& root) {
    auto* screen = root.add_component<ScreenTop>();
    screen->guiLayer = ScreenLayer::Top;
    // The bar stays over the other screens; the back key goes to the screen under it.
    screen->ignoreLastScreen = true;
    screen->_buttonClickAudioClip = std::string(kClickSound);

    auto* bar = WidgetFactory::image(&root, "MoneyBar", "pill", Palette::kBar, {360, 96});
    Place(&bar->game_object(), {0.0f, 1.0f}, {230, -110}, {360, 96});
    auto* coin = WidgetFactory::image(&bar->game_object(), "Coin", "coin", {1, 1, 1, 1}, {84, 84});
    Place(&coin->game_object(), {0.0f, 0.5f}, {48, 0}, {84, 84});
    // The coin is decoration, so it must not catch pointer input.
    coin->set_raycast_target(false);
    screen->_rewardImage = coin;
    auto* money = WidgetFactory::label(&bar->game_object(), "0", 54);
    rect_of(&money->game_object())->stretch({100, 0, 24, 0});
    screen->_moneyViewer._moneyText = money;

    auto settings = WidgetFactory::round_button(&root, "icon_gear", Palette::kBlue, 120);
    Place(&settings.button->game_object(), {1.0f, 1.0f}, {-100, -110}, {120, 120});
    screen->_settingButton = settings.button;
    // The group sits on the button's own object, so hiding it leaves the money bar visible.
    auto* group = settings.button->game_object().add_component<engine::ui::CanvasGroup>();
    screen->_settingButtonCanvasGroup = group;
    group->hide(); // until InitSettings
}

void MenuTemplates::BuildPopupSetting(GameObject& root, const TextLookup& texts, const std::string& privacyPolicyURL) {
    auto* popup = root.add_component<PopupSetting>();
    popup->guiLayer = ScreenLayer::Popup;
    popup->appearEffect = GUIScreen::EffectType::Scale;
    popup->fadeEffect = GUIScreen::EffectType::Scale;
    popup->_privacyPolicyURL = privacyPolicyURL;
    popup->_buttonClickAudioClip = std::string(kClickSound);

    // The dim hangs on the root beside the panel, not in it, so an effect applied to
    // panelScreenTransform doesn't move or scale it.
    WidgetFactory::dim(&root);
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    popup->panelScreenTransform = panel;
    auto* card = WidgetFactory::card(panel, {900, 920});
    GameObject* c = &card->game_object();
    auto* header = WidgetFactory::image(c, "Header", "card", Palette::kHeader, {900, 150});
    header->set_type(engine::ui::Image::Type::Sliced);
    Place(&header->game_object(), {0.5f, 1.0f}, {0, 0}, {900, 150});
    WidgetFactory::label(&header->game_object(), texts("settings_title"), 64);

    // The offsets are row tops measured down from the card's top. Rows are 130 high and 150 apart,
    // which leaves gaps of 20; the first starts 50 below the 150 high header, and the last ends at
    // -630.
    popup->_musicToggle = SettingRow(c, texts("settings_music"), "icon_music", -200);
    popup->_soundToggle = SettingRow(c, texts("settings_sound"), "icon_sound", -350);
    popup->_vibrationToggle = SettingRow(c, texts("settings_vibration"), "icon_vibration", -500);

    auto policy = WidgetFactory::button(c, texts("settings_privacy_policy"), Palette::kBlue, {620, 120}, "icon_info");
    // The button's top is 110 + 120 = 230 above the card's bottom, or -690 from the top of the 920
    // high card, so 60 remain under the last row.
    Place(&policy.button->game_object(), {0.5f, 0.0f}, {0, 110}, {620, 120});
    popup->_privacyPolicy = policy.button;
    auto restore = WidgetFactory::button(c, texts("settings_restore"), Palette::kOrange, {620, 120});
    // Hidden for good when the popup is made; it would share the policy button's place.
    Place(&restore.button->game_object(), {0.5f, 0.0f}, {0, 110}, {620, 120});
    popup->_restoreButton = restore.button;

    auto close = WidgetFactory::round_button(c, "icon_cross", Palette::kRed, 110);
    // Reaches 20 + 110 = 130 down from the card's top, so it stays within the header's height of
    // 150.
    Place(&close.button->game_object(), {1.0f, 1.0f}, {-20, -20}, {110, 110});
    popup->_closeButton = close.button;
}

} // namespace Common::BaseLogic::UI
