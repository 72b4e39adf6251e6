#include "skins/SkinTemplates.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/render/sprites/ShapeCanvas.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephTextSource.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/ShopItem.h"
#include "skins/SkinAssets.h"
#include "skins/SkinCelebration.h"
#include "skins/SkinIcon.h"

#include <algorithm>
#include <cmath>

namespace Common::BaseLogic::Skins {

namespace {

// [SECTION] shared pieces

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

constexpr const char* kClick = "click";
constexpr const char* kWindowSprite = "skins_window";
constexpr const char* kRaysSprite = "skins_rays";
constexpr const char* kLockBadgeSprite = "skins_lock_badge";
constexpr int kSlotsPerPanel = 6;
constexpr glm::vec2 kSlotSize{270, 210};
constexpr glm::vec4 kSlotFace{0.91f, 0.95f, 1.0f, 1.0f};

SkinTextLookup OrShared(SkinTextLookup texts) {
    if (texts) return texts;
    return [](std::string_view key) { return ZephTools::ZephLocalizationManager::Instance().GetLocalText(key); };
}

// An element whose edge at `anchor` sits at `position` from the same point of its parent.
void Place(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    rect_of(go)->place(anchor, anchor, position, size);
}

// An element whose centre sits at `centre` from the parent's point `anchor`.
void Centre(GameObject* go, glm::vec2 anchor, glm::vec2 centre, glm::vec2 size) {
    rect_of(go)->place(anchor, {0.5f, 0.5f}, centre, size);
}

// A rounded window's frame: opaque outside a rounded rectangle, clear inside (9-slice), drawn
// over a render texture so that its square corners take the card's rounded look.
void EnsureWindowSprite() {
    if (!engine::ui::UiSystem::has_current()) return;
    auto& atlas = engine::ui::UiSystem::current().atlas();
    if (atlas.contains(kWindowSprite)) return;
    using S = engine::render::ShapeCanvas;
    S c(96, 96);
    c.fill(S::subtract([](glm::vec2) { return -1.0f; }, S::rounded_rect({48, 48}, {48, 48}, 34)), glm::vec4(1.0f));
    atlas.add(kWindowSprite, c.width(), c.height(), c.to_rgba8(), glm::vec4(40.0f));
}

bool PaintRays(engine::render::SpriteAtlas& atlas);

// A burst of soft rays from the centre, fading outwards (white, for tinting).
void EnsureRaysSprite() {
    if (!engine::ui::UiSystem::has_current()) return;
    auto& atlas = engine::ui::UiSystem::current().atlas();
    if (atlas.contains(kRaysSprite)) return;
    // Painting it costs as much as the rest of the start; it is kept in the data folder's cache.
    // Raise the version whenever the picture below changes.
    atlas.add_painted(engine::ui::UiSystem::current().sprite_cache_dir(), kRaysSprite, "skins-rays v1",
                      [](engine::render::SpriteAtlas& into) { return PaintRays(into); });
}

bool PaintRays(engine::render::SpriteAtlas& atlas) {
    using S = engine::render::ShapeCanvas;
    const int n = 256, rays = 14;
    const glm::vec2 c(n * 0.5f);
    S canvas(n, n);
    S::Sdf shape = [](glm::vec2) { return 1.0f; };
    for (int i = 0; i < rays; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / rays, half = 6.2831853f / rays * 0.28f;
        const glm::vec2 l(std::cos(a - half), std::sin(a - half)), r(std::cos(a + half), std::sin(a + half));
        shape = S::unite(shape, S::polygon({c + l * 10.0f, c + l * (n * 0.5f), c + r * (n * 0.5f), c + r * 10.0f}));
    }
    canvas.fill(shape, [c](glm::vec2 p) {
        const float t = std::clamp(glm::length(p - c) / (n * 0.5f), 0.0f, 1.0f);
        const float fade = std::clamp((1.0f - t) / 0.5f, 0.0f, 1.0f); // full strength out to half way
        return glm::vec4(1.0f, 1.0f, 1.0f, fade * fade);
    }, 2.0f);
    return atlas.add(kRaysSprite, canvas.width(), canvas.height(), canvas.to_rgba8()).valid();
}

// The lock badge of a locked icon, placed as on the icon, for laying over it.
void EnsureLockBadgeSprite() {
    if (!engine::ui::UiSystem::has_current()) return;
    auto& atlas = engine::ui::UiSystem::current().atlas();
    if (atlas.contains(kLockBadgeSprite)) return;
    const engine::render::ShapeCanvas badge = SkinIconPainter::LockBadge(256);
    atlas.add(kLockBadgeSprite, badge.width(), badge.height(), badge.to_rgba8());
}

Image* Sliced(GameObject* parent, const char* name, const char* sprite, const glm::vec4& color, glm::vec2 size, float border) {
    Image* image = WidgetFactory::image(parent, name, sprite, color, size);
    image->set_type(Image::Type::Sliced);
    image->set_border_scale(border);
    image->set_raycast_target(false);
    return image;
}

// The blue header strip of a card with its title.
void Header(GameObject* card, float width, const std::string& title) {
    auto* header = WidgetFactory::image(card, "Header", "card", Palette::kHeader, {width, 150});
    header->set_type(Image::Type::Sliced);
    Place(&header->game_object(), {0.5f, 1.0f}, {0, 0}, {width, 150});
    auto* label = WidgetFactory::label(&header->game_object(), title, 64);
    rect_of(&label->game_object())->stretch({140, 0, 140, 0});
}

// The screen component on a layout's root, with the fade in and out of the game's screens.
template <class T>
T* Screen(GameObject& root, UI::ScreenLayer layer) {
    auto* screen = root.add_component<T>();
    screen->guiLayer = layer;
    screen->appearEffect = UI::GUIScreen::EffectType::Alpha;
    screen->fadeEffect = UI::GUIScreen::EffectType::Alpha;
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    screen->_buttonClickAudioClip = kClick;
    return screen;
}

// A canvas group on a new element placed in `parent`.
engine::ui::CanvasGroup* Group(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* go = engine::ui::create_ui_object(name, parent);
    Place(go, anchor, position, size);
    return go->add_component<engine::ui::CanvasGroup>();
}

// [SECTION] the shop

ShopItem* Slot(GameObject* panel, int index) {
    const int column = index % 3, row = index / 3;
    GameObject* root = engine::ui::create_ui_object("Slot" + std::to_string(index), panel);
    Place(root, {0.5f, 1.0f}, {(static_cast<float>(column) - 1.0f) * (kSlotSize.x + 45.0f), -static_cast<float>(row) * (kSlotSize.y + 24.0f)},
          kSlotSize);
    auto* item = root->add_component<ShopItem>();
    // The highlights frame the slot from behind: a wider panel in the highlight's colour.
    auto* roulette = Sliced(root, "RouletteBack", "panel", Palette::kYellow, kSlotSize + glm::vec2(28.0f), 1.0f);
    auto* glow = WidgetFactory::image(&roulette->game_object(), "Glow", "glow", {1.0f, 0.9f, 0.4f, 0.8f}, kSlotSize * 1.5f);
    glow->set_raycast_target(false);
    glow->transform().set_as_first_sibling();
    item->_roulleteBackImage = roulette;
    auto* selected = Sliced(root, "SelectedBack", "panel", Palette::kGreen, kSlotSize + glm::vec2(24.0f), 1.0f);
    item->_selectedBackImage = selected;
    auto* face = WidgetFactory::image(root, "Face", "panel", kSlotFace, kSlotSize);
    face->set_type(Image::Type::Sliced);
    auto* button = face->game_object().add_component<engine::ui::Button>();
    button->set_target_graphic(face);
    button->set_press_scale(0.94f);
    // A locked slot keeps a light face; its slate icon and lock say that it is locked.
    engine::ui::Selectable::Colors colors = button->colors();
    colors.disabled = {0.86f, 0.89f, 0.95f, 1.0f};
    button->set_colors(colors);
    item->_selectButton = button;
    auto* icon = WidgetFactory::image(&face->game_object(), "Icon", "", {1, 1, 1, 1}, {196, 196});
    icon->set_preserve_aspect(true);
    icon->set_raycast_target(false);
    item->_iconImage = icon;
    // The progress of a skin being earned by play, on a bar at the slot's foot, left of the lock.
    auto bar = WidgetFactory::progress_bar(&face->game_object(), Palette::kGreen, {150, 42});
    rect_of(&bar.frame->game_object())->place({0.0f, 0.0f}, {0.0f, 0.0f}, {14, 12}, {150, 42});
    auto* percent = WidgetFactory::label(&bar.frame->game_object(), "0%", 30);
    item->_progressObject = &bar.frame->game_object();
    item->_progressFillImage = bar.fill;
    item->_progressText = percent;
    bar.frame->game_object().set_active(false);
    selected->game_object().set_active(false);
    roulette->game_object().set_active(false);
    item->_selectAudioClip = "pop";
    return item;
}

engine::ui::Image* TabButton(GameObject* parent, const std::string& text, float x, engine::ui::Button** out) {
    auto parts = WidgetFactory::button(parent, text, Palette::kBlue, {430, 104});
    Place(&parts.button->game_object(), {0.5f, 1.0f}, {x, -690}, {430, 104});
    *out = parts.button;
    return parts.face;
}

} // namespace

void BuildScreenShopHoseSkin(GameObject& root, const SkinTextLookup& texts) {
    EnsureWindowSprite();
    auto* screen = Screen<ScreenShopHoseSkin>(root, UI::ScreenLayer::Main);
    screen->_buttonBlockClickAudioClip = "fail";
    screen->_fireworksAudioClip = "firework";
    screen->_buyAudioClip = "unlock";
    screen->_rouletteAudioClip = "roulette_tick";
    screen->_texts = texts;

    WidgetFactory::dim(&root);
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;
    auto* card = WidgetFactory::card(panel, {1000, 1480});
    GameObject* c = &card->game_object();
    // Between the top bar's money and the banner; the card's root carries its shadow.
    Place(c->parent(), {0.5f, 1.0f}, {0, -225}, {1000, 1480});
    Header(c, 1000, texts("shop_title"));
    auto close = WidgetFactory::round_button(c, "icon_cross", Palette::kRed, 110);
    Centre(&close.button->game_object(), {1.0f, 1.0f}, {-75, -75}, {110, 110});
    screen->_closeButton = close.button;

    // The preview: the render texture in a rounded window, the skin's name on a pill below it.
    const glm::vec2 window{900, 500};
    auto* back = Sliced(c, "PreviewBack", "panel", {0.72f, 0.85f, 0.98f, 1.0f}, window, 1.0f);
    Place(&back->game_object(), {0.5f, 1.0f}, {0, -170}, window);
    auto* raw = engine::ui::create_ui_object("Preview", &back->game_object())->add_component<engine::ui::RawImage>();
    rect_of(&raw->game_object())->stretch();
    raw->set_raycast_target(false);
    screen->_rawImage = raw;
    auto* corners = Sliced(&back->game_object(), "Corners", kWindowSprite, {0.985f, 0.99f, 1.0f, 1.0f}, window, 0.9f);
    rect_of(&corners->game_object())->stretch();
    auto* celebration = SkinCelebration::Build(&back->game_object(), window);
    screen->_winObjects.push_back(&celebration->game_object());
    auto* namePill = Sliced(&back->game_object(), "NamePill", "pill", {0.11f, 0.19f, 0.38f, 0.85f}, {420, 76}, 1.2f);
    Place(&namePill->game_object(), {0.5f, 0.0f}, {0, 22}, {420, 76});
    auto* name = WidgetFactory::label(&namePill->game_object(), "", 46);
    rect_of(&name->game_object())->stretch({24, 0, 24, 0});
    screen->_skinNameText = name;

    // The tabs.
    engine::ui::Button* shopTab = nullptr;
    engine::ui::Button* gameTab = nullptr;
    screen->_openSkinShopFace = TabButton(c, texts("shop_tab_shop"), -225, &shopTab);
    screen->_openSkinGameFace = TabButton(c, texts("shop_tab_game"), 225, &gameTab);
    screen->_openSkinShopButton = shopTab;
    screen->_openSkinGameButton = gameTab;

    // The two panels: six slots each; the shop's with its two buy buttons, the rewards' with a hint.
    auto* shopPanel = Group(c, "ShopSkins", {0.5f, 1.0f}, {0, -815}, {1000, 615});
    auto* gamePanel = Group(c, "GameSkins", {0.5f, 1.0f}, {0, -815}, {1000, 615});
    screen->_shopSkinCanvasGroup = shopPanel;
    screen->_gameSkinCanvasGroup = gamePanel;
    for (int i = 0; i < kSlotsPerPanel; ++i) {
        screen->_shopSkinItems.emplace_back(Slot(&shopPanel->game_object(), i));
        screen->_gameSkinItems.emplace_back(Slot(&gamePanel->game_object(), i));
    }
    auto buy = WidgetFactory::button(&shopPanel->game_object(), "0", Palette::kGreen, {430, 140}, "coin");
    Place(&buy.button->game_object(), {0.5f, 0.0f}, {-225, 0}, {430, 140});
    screen->_buyButton = buy.button;
    screen->_costText = buy.label;
    auto video = WidgetFactory::button(&shopPanel->game_object(), texts("label_free"), Palette::kOrange, {430, 140}, "icon_video");
    Place(&video.button->game_object(), {0.5f, 0.0f}, {225, 0}, {430, 140});
    screen->_buyAdsButton = video.button;
    auto* hint = WidgetFactory::label(&gamePanel->game_object(), texts("shop_game_skin_hint"), 48, Palette::kInk, false);
    Place(&hint->game_object(), {0.5f, 0.0f}, {0, 0}, {900, 140});
    gamePanel->game_object().set_active(false);

    // Over everything: the blocker the roulette turns on.
    auto* blocker = WidgetFactory::group(&root, "Blocker");
    auto* blockImage = blocker->add_component<Image>();
    blockImage->set_color({0, 0, 0, 0});
    screen->_blockCanvasGroup = blocker->add_component<engine::ui::CanvasGroup>();
}

// [SECTION] the unlock screen

void BuildScreenUnlockSkin(GameObject& root, const SkinTextLookup& texts) {
    auto* screen = Screen<ScreenUnlockSkin>(root, UI::ScreenLayer::Popup);
    screen->_showAudioClip = "whoosh";
    screen->_rewardAudioClip = "unlock";

    WidgetFactory::dim(&root);
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;
    auto* card = WidgetFactory::card(panel, {900, 1180});
    GameObject* c = &card->game_object();
    Centre(c->parent(), {0.5f, 0.5f}, {0, 40}, {900, 1180});
    Header(c, 900, texts("unlock_skin_title"));

    // The progress block: the locked icon, the unlocked one filling it from below, the percentage.
    auto* block = Group(c, "Progress", {0.5f, 1.0f}, {0, -170}, {800, 700});
    screen->_unlockCanvasGroup = block;
    GameObject* b = &block->game_object();
    // Everything of the icon stands centred on one spot, and none of it takes taps.
    auto picture = [b](const char* name, const char* sprite, const glm::vec4& color, float side) {
        auto* image = WidgetFactory::image(b, name, sprite, color, {side, side});
        Centre(&image->game_object(), {0.5f, 1.0f}, {0, -270}, {side, side});
        image->set_raycast_target(false);
        return image;
    };
    // The unlocked icon fills from below, the locked one gives way from above.
    auto filled = [&picture](const char* name, Image::FillOrigin origin) {
        auto* image = picture(name, "", {1, 1, 1, 1}, 440);
        image->set_type(Image::Type::Filled);
        image->set_fill_method(Image::FillMethod::Vertical);
        image->set_fill_origin(origin);
        return image;
    };
    // Shown once the skin is ready: turning rays in a warm glow.
    EnsureRaysSprite();
    GameObject* ready = engine::ui::create_ui_object("Ready", b);
    Centre(ready, {0.5f, 1.0f}, {0, -270}, {820, 820});
    auto* rays = WidgetFactory::image(ready, "Rays", kRaysSprite, {1.0f, 0.70f, 0.15f, 0.95f}, {820, 820});
    rays->set_raycast_target(false);
    rays->game_object().add_component<SkinRaysSpin>();
    WidgetFactory::image(ready, "Glow", "glow", {1.0f, 0.80f, 0.28f, 1.0f}, {600, 600})->set_raycast_target(false);
    screen->_completeObject = ready;
    picture("Plate", "circle", {0.91f, 0.95f, 1.0f, 1.0f}, 470);
    screen->_lockNextProgressImage = filled("Locked", Image::FillOrigin::Top);
    screen->_unlockNextProgressImage = filled("Unlocked", Image::FillOrigin::Bottom);
    EnsureLockBadgeSprite();
    screen->_lockBadgeObject = &picture("LockBadge", kLockBadgeSprite, {1, 1, 1, 1}, 440)->game_object();
    auto* percent = WidgetFactory::label(b, "0%", 110, Palette::kOrange, true, Palette::darker(Palette::kOrange, 0.45f));
    Centre(&percent->game_object(), {0.5f, 1.0f}, {0, -575}, {600, 130});
    screen->_percentText = percent;
    auto* hint = WidgetFactory::label(b, texts("unlock_skin_hint"), 44, Palette::kInk, false);
    Centre(&hint->game_object(), {0.5f, 1.0f}, {0, -665}, {760, 64});
    screen->_hintText = hint;
    screen->_texts = texts;

    // The buttons, each in its own group, sharing the card's foot.
    auto foot = [c](const char* name, const std::string& text, const glm::vec4& color, float width, const char* icon,
                    engine::Ref<engine::ui::CanvasGroup>& group, engine::Ref<engine::ui::Button>& button) {
        auto* g = Group(c, name, {0.5f, 0.0f}, {0, 150}, {width, 150});
        auto parts = WidgetFactory::button(&g->game_object(), text, color, {width, 150}, icon);
        rect_of(&parts.button->game_object())->stretch();
        group = g;
        button = parts.button;
    };
    foot("NextGroup", texts("button_continue"), Palette::kGreen, 560, "", screen->_nextCanvasGroup, screen->_nextButton);
    foot("ClaimVideoGroup", texts("unlock_skin_get"), Palette::kOrange, 640, "icon_video", screen->_openUnlockSkinAdsCanvasGroup,
         screen->_openUnlockSkinAdsButton);
    foot("ClaimFreeGroup", texts("button_claim"), Palette::kGreen, 640, "", screen->_openUnlockSkinFreeCanvasGroup,
         screen->_openUnlockSkinFreeButton);
    auto* skip = Group(c, "SkipGroup", {0.5f, 0.0f}, {0, 40}, {420, 90});
    GameObject* skipObject = engine::ui::create_ui_object("Skip", &skip->game_object());
    rect_of(skipObject)->stretch();
    auto* skipFace = skipObject->add_component<Image>();
    skipFace->set_color({1, 1, 1, 0});
    auto* skipButton = skipObject->add_component<engine::ui::Button>();
    skipButton->set_target_graphic(skipFace);
    auto* skipLabel = WidgetFactory::label(skipObject, texts("button_no_thanks"), 46, {0.45f, 0.52f, 0.66f, 1.0f}, false);
    rect_of(&skipLabel->game_object())->stretch();
    screen->_skipCanvasGroup = skip;
    screen->_skipButton = skipButton;
}

void RegisterSkinTemplates(engine::Engine& engine, SkinTextLookup texts) {
    texts = OrShared(std::move(texts));
    RegisterSkinAssets(engine.assets());
    engine::Templates::add(std::string(kScreenShopHoseSkin), [texts](GameObject& root) { BuildScreenShopHoseSkin(root, texts); });
    engine::Templates::add(std::string(kScreenUnlockSkin), [texts](GameObject& root) { BuildScreenUnlockSkin(root, texts); });
    for (std::string_view address : {kScreenShopHoseSkin, kScreenUnlockSkin}) engine.assets().add_template(std::string(address));
}

void UnregisterSkinTemplates(engine::Engine& engine) {
    for (std::string_view address : {kScreenShopHoseSkin, kScreenUnlockSkin}) {
        engine.assets().remove(address);
        engine::Templates::remove(address);
    }
    UnregisterSkinAssets(engine.assets());
}

} // namespace Common::BaseLogic::Skins
