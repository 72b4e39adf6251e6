/*
 * Builds the garage screen's object tree in code and registers it under one name, both as a
 * template and as an addressable asset. BuildScreenGameMetaGarage adds the screen component to the
 * root, then makes the panel, the card, the stage buttons and the model slots, and stores the
 * parts needed at run time in the fields of ScreenGameMetaGarage, StageMetaGarageButton and
 * PartGarageButton. The small helpers place and style widgets; nothing here handles presses or
 * fills in stage data. Fixed labels go through one GarageTextLookup, which the screen and the
 * stage buttons also keep.
 */
#include "meta/garage/GarageTemplates.h"

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/runtime/Engine.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephTextSource.h"
#include "meta/garage/ScreenGameMetaGarage.h"

namespace Common::BaseLogic::MetaGarage {

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

constexpr const char* kClick = "click";
// The card at the foot of the window, under the garage.
constexpr glm::vec2 kCardSize{1040, 700};
constexpr float kCardBottom = 150.0f;  // room for the banner under it
constexpr glm::vec2 kStageSize{300, 222};
constexpr glm::vec2 kSlotSize{232, 400};
constexpr float kSlotSpacing = 250.0f;
constexpr glm::vec4 kFace{0.93f, 0.96f, 1.0f, 1.0f};

// Gives back the caller's lookup if it is set. The default asks the localization manager at each
// call instead of holding texts, so a label gets what the manager answers when the layout is made.
GarageTextLookup OrShared(GarageTextLookup texts) {
    if (texts) return texts;
    return [](std::string_view key) { return ZephTools::ZephLocalizationManager::Instance().GetLocalText(key); };
}

// Uses one point as both anchor and pivot, so the position is the offset between the same point of
// parent and child: {0.5, 1} with y = -160 puts the top edge 160 below the parent's top.
void Place(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { rect_of(go)->place(anchor, anchor, position, size); }

Image* Sliced(GameObject* parent, const char* name, const char* sprite, const glm::vec4& color, glm::vec2 size, float border = 1.0f) {
    Image* image = WidgetFactory::image(parent, name, sprite, color, size);
    image->set_type(Image::Type::Sliced);
    image->set_border_scale(border);
    // Decoration takes no pointer hits, so a press on it goes on to the button beneath.
    image->set_raycast_target(false);
    return image;
}

engine::ui::CanvasGroup* Group(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* go = engine::ui::create_ui_object(name, parent);
    Place(go, anchor, position, size);
    return go->add_component<engine::ui::CanvasGroup>();
}

// A face with a button on it, the look of the skin shop's slots.
engine::ui::Button* Face(GameObject* root, glm::vec2 size, Image** faceOut) {
    auto* face = WidgetFactory::image(root, "Face", "panel", kFace, size);
    face->set_type(Image::Type::Sliced);
    auto* button = face->game_object().add_component<engine::ui::Button>();
    button->set_target_graphic(face);
    button->set_press_scale(0.94f);
    // Works on a copy of the button's colours so that only the disabled one changes.
    engine::ui::Selectable::Colors colors = button->colors();
    colors.disabled = {0.84f, 0.87f, 0.93f, 1.0f};
    button->set_colors(colors);
    if (faceOut) *faceOut = face;
    return button;
}

StageMetaGarageButton* StageButton(GameObject* panel, int index, const GarageTextLookup& texts) {
    // Index 5 gives column 2 and row 1, so the button stands at x = 324, y = -244. Three columns
    // take 3 * 300 + 2 * 24 = 948 of the card's 1040.
    const int column = index % 3, row = index / 3;
    GameObject* root = engine::ui::create_ui_object("Stage" + std::to_string(index), panel);
    Place(root, {0.5f, 1.0f}, {(static_cast<float>(column) - 1.0f) * (kStageSize.x + 24.0f), -static_cast<float>(row) * (kStageSize.y + 22.0f)},
          kStageSize);
    auto* stage = root->add_component<StageMetaGarageButton>();
    stage->_buttonClickAudioClip = kClick;
    stage->_texts = texts;
    Image* face = nullptr;
    stage->_openButton = Face(root, kStageSize, &face);
    // Everything from here on hangs on the face, which holds the Button, and not on the root,
    // which holds the stage component.
    GameObject* f = &face->game_object();
    auto* icon = WidgetFactory::image(f, "Icon", "", {1, 1, 1, 1}, {160, 160});
    Place(&icon->game_object(), {0.5f, 1.0f}, {0, -6}, {160, 160});
    icon->set_preserve_aspect(true);
    icon->set_raycast_target(false);
    stage->_iconImage = icon;
    auto* name = WidgetFactory::label(f, "", 36, Palette::kInk, false);
    Place(&name->game_object(), {0.5f, 0.0f}, {0, 10}, {kStageSize.x - 24.0f, 56});
    name->set_best_fit(true, 22.0f);
    stage->_nameText = name;
    // The lock: the face darkened, with a padlock badge.
    auto* lock = Sliced(f, "Lock", "panel", {0.10f, 0.14f, 0.26f, 0.45f}, kStageSize);
    // The lock covers the whole face but takes no pointer hits, so a press on a locked stage still
    // reaches the button under it.
    rect_of(&lock->game_object())->stretch();
    auto* badge = WidgetFactory::image(&lock->game_object(), "Badge", "circle", Palette::kYellow, {96, 96});
    Place(&badge->game_object(), {0.5f, 0.5f}, {0, 14}, {96, 96});
    badge->set_raycast_target(false);
    auto* padlock = WidgetFactory::image(&badge->game_object(), "Padlock", "icon_lock", Palette::kInk, {60, 60});
    padlock->set_raycast_target(false);
    stage->_lockTransform = &lock->game_object();
    return stage;
}

// A pill badge with an icon and a label at the foot of a slot.
GameObject* Badge(GameObject* parent, const char* name, const glm::vec4& color, const char* icon, const std::string& text,
                  engine::ui::Text** labelOut) {
    // As wide as the slot lets it be: the longest label, Russian "free", needs the room.
    auto* pill = Sliced(parent, name, "pill", color, {216, 76}, 1.2f);
    Place(&pill->game_object(), {0.5f, 0.0f}, {0, 16}, {216, 76});
    GameObject* p = &pill->game_object();
    float left = 20.0f;
    if (icon && *icon) {
        auto* image = WidgetFactory::image(p, "Icon", icon, {1, 1, 1, 1}, {48, 48});
        Place(&image->game_object(), {0.0f, 0.5f}, {12, 0}, {48, 48});
        image->set_raycast_target(false);
        // The icon runs from 12 to 60, so the label starts at 64; without an icon it starts at 20
        // and has 186 of the pill's 216 left after the 10 on the right.
        left = 64.0f;
    }
    auto* label = WidgetFactory::label(p, text, 44);
    rect_of(&label->game_object())->stretch({left, 0, 10, 0});
    label->set_best_fit(true, 22.0f);
    if (labelOut) *labelOut = label;
    return p;
}

PartGarageButton* ModelSlot(GameObject* panel, int index, const GarageTextLookup& texts) {
    GameObject* root = engine::ui::create_ui_object("Slot" + std::to_string(index), panel);
    // The four slots are centred at -375, -125, 125 and 375; at 232 wide they leave 18 between
    // neighbours.
    Place(root, {0.5f, 1.0f}, {(static_cast<float>(index) - 1.5f) * kSlotSpacing, 0}, kSlotSize);
    auto* slot = root->add_component<PartGarageButton>();
    slot->_buttonClickAudioClip = kClick;
    slot->_upgradeSuccessAudioClip = "unlock";
    slot->_upgradeFailAudioClip = "fail";
    Image* face = nullptr;
    slot->_upgradeButton = Face(root, kSlotSize, &face);
    slot->_faceImage = face;
    GameObject* f = &face->game_object();
    auto* icon = WidgetFactory::image(f, "Icon", "", {1, 1, 1, 1}, {214, 214});
    Place(&icon->game_object(), {0.5f, 1.0f}, {0, -26}, {214, 214});
    icon->set_preserve_aspect(true);
    icon->set_raycast_target(false);
    slot->_iconImage = icon;
    engine::ui::Text* cost = nullptr;
    // Only the price label is handed back, because the price belongs to the model shown; the two
    // "free" labels keep the text looked up here.
    slot->_moneyButtonTransform = Badge(f, "Money", Palette::kGreen, "coin", "0", &cost);
    slot->_costUpgradeText = cost;
    slot->_adsButtonTransform = Badge(f, "Video", Palette::kOrange, "icon_video", texts("label_free"), nullptr);
    slot->_freeTransform = Badge(f, "Free", Palette::kBlue, "", texts("label_free"), nullptr);
    // In use: a green check at the top right corner.
    auto* use = WidgetFactory::image(f, "InUse", "circle", Palette::kGreen, {84, 84});
    // The offset of 8 lets the badge stick out past the slot's corner.
    Place(&use->game_object(), {1.0f, 1.0f}, {8, 8}, {84, 84});
    use->set_raycast_target(false);
    auto* check = WidgetFactory::image(&use->game_object(), "Check", "icon_check", {1, 1, 1, 1}, {54, 54});
    check->set_raycast_target(false);
    slot->_useImage = use;
    return slot;
}

} // namespace

// The lookup is called at once for the labels, so it must hold a function: an empty std::function
// throws std::bad_function_call. RegisterGarageTemplates sees to that through OrShared.
void BuildScreenGameMetaGarage(GameObject& root, const GarageTextLookup& texts) {
    auto* screen = root.add_component<ScreenGameMetaGarage>();
    screen->guiLayer = UI::ScreenLayer::Main;
    screen->appearEffect = UI::GUIScreen::EffectType::Alpha;
    screen->fadeEffect = UI::GUIScreen::EffectType::Alpha;
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    screen->_buttonClickAudioClip = kClick;
    screen->_texts = texts;
    // The screen gets the same spacing that ModelSlot places the slots by.
    screen->_slotSpacing = kSlotSpacing;

    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;

    // Home, where the settings button stands in the wash game.
    auto home = WidgetFactory::round_button(panel, "icon_home", Palette::kRed, 120);
    Place(&home.button->game_object(), {1.0f, 1.0f}, {-100, -110}, {120, 120});
    screen->_exitMenuButtons.emplace_back(home.button);

    auto* card = WidgetFactory::card(panel, kCardSize);
    GameObject* c = &card->game_object();
    Place(c->parent(), {0.5f, 0.0f}, {0, kCardBottom + kCardSize.y * 0.5f}, kCardSize);
    auto* header = WidgetFactory::image(c, "Header", "card", Palette::kHeader, {kCardSize.x, 130});
    header->set_type(Image::Type::Sliced);
    Place(&header->game_object(), {0.5f, 1.0f}, {0, 0}, {kCardSize.x, 130});
    auto* title = WidgetFactory::label(&header->game_object(), texts("garage_title"), 60);
    rect_of(&title->game_object())->stretch({150, 0, 150, 0});
    title->set_best_fit(true, 30.0f);
    screen->_titleText = title;

    // The stage list.
    auto* stages = Group(c, "Stages", {0.5f, 1.0f}, {0, -160}, {kCardSize.x, 520});
    screen->_stageCanvasGroup = stages;
    for (int i = 0; i < kStageButtons; ++i) screen->_stageButtons.emplace_back(StageButton(&stages->game_object(), i, texts));
    auto* hint = WidgetFactory::label(&stages->game_object(), texts("garage_stage_locked"), 38, Palette::kInk, false);
    Place(&hint->game_object(), {0.5f, 0.0f}, {0, 6}, {kCardSize.x - 80.0f, 56});
    hint->set_best_fit(true, 22.0f);
    screen->_lockedHint = &hint->game_object();

    // The models of the stage opened, with the way back to the list in the header.
    auto* models = Group(c, "Models", {0.5f, 1.0f}, {0, -176}, {kCardSize.x, 480});
    screen->_buttonsCanvasGroup = models;
    for (int j = 0; j < kModelSlots; ++j) screen->_modelButtons.emplace_back(ModelSlot(&models->game_object(), j, texts));
    // Shown with the models only: it belongs to the model panel's group, and stands in the
    // header's left end (the header's middle is 111 above the group's top edge).
    auto back = WidgetFactory::round_button(&models->game_object(), "icon_back", Palette::kBlue, 100);
    // The header is 130 high, so its middle lies 65 below the card's top, and the group starts 176
    // below it: 176 - 65 = 111. Changing either the header's height or the group's offset means
    // changing this.
    rect_of(&back.button->game_object())->place({0.0f, 1.0f}, {0.5f, 0.5f}, {75, 111}, {100, 100});
    screen->_showStageButtons.emplace_back(back.button);
    // The list of stages is what shows first; the models stay hidden, back button included, until
    // a stage is opened.
    models->game_object().set_active(false);
}

void RegisterGarageTemplates(engine::Engine& engine, GarageTextLookup texts) {
    texts = OrShared(std::move(texts));
    // The lambda keeps its own copy of the lookup, as it runs when a screen is made, after this
    // call has returned.
    engine::Templates::add(std::string(kScreenGameMetaGarage), [texts](GameObject& root) { BuildScreenGameMetaGarage(root, texts); });
    engine.assets().add_template(std::string(kScreenGameMetaGarage));
}

void UnregisterGarageTemplates(engine::Engine& engine) {
    // Undone in the reverse order of registering, so the asset is not left naming a template that
    // is gone.
    engine.assets().remove(kScreenGameMetaGarage);
    engine::Templates::remove(kScreenGameMetaGarage);
}

} // namespace Common::BaseLogic::MetaGarage
