/*
 * Builds the car upgrade screen as a tree of UI objects and registers the builder as a template
 * under the screen's address. BuildScreenGameMetaCar puts the screen component on the root, then
 * makes a card holding two canvas groups: one with the category tiles, the other with the tabs and
 * part slots. The tile, tab and slot builders each add a component to a new object and store the
 * widgets they make in its fields, and the screen in turn keeps the finished components in its
 * lists. Siblings made later lie over earlier ones, so the order of creation matters.
 */
#include "meta/car/CarScreenTemplates.h"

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
#include "meta/car/PartUpgradeButton.h"
#include "meta/car/ScreenGameMetaCar.h"
#include "meta/car/TypeUpgradeButton.h"

namespace Common::BaseLogic::MetaCar {

namespace {

// [SECTION] pieces

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

constexpr const char* kClick = "click";
constexpr glm::vec2 kCardSize{1000, 770};
constexpr float kCardBottom = 360.0f;  // above the race button and the banner
constexpr float kHeaderHeight = 140.0f;
// The sizes are tied to the card's 1000 x 770: a row of three tiles takes 3 x 290 + 2 x 30 = 930
// across, and the five tabs take 5 x 172 + 4 x 22 = 948.
constexpr glm::vec2 kTileSize{290, 250};
constexpr glm::vec2 kSlotSize{290, 205};
constexpr glm::vec2 kTabSize{172, 112};
constexpr glm::vec4 kFace{0.91f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 kLockVeil{0.16f, 0.22f, 0.36f, 0.55f};

// An empty lookup is replaced here because the builders call texts(...) without testing it. The
// replacement asks the localization manager at each call, not once at registration.
CarTextLookup OrShared(CarTextLookup texts) {
    if (texts) return texts;
    return [](std::string_view key) { return ZephTools::ZephLocalizationManager::Instance().GetLocalText(key); };
}

// An element whose edge at `anchor` sits at `position` from the same point of its parent.
void Place(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { rect_of(go)->place(anchor, anchor, position, size); }

// An element whose centre sits at `centre` from the parent's point `anchor`.
void Centre(GameObject* go, glm::vec2 anchor, glm::vec2 centre, glm::vec2 size) {
    // The pivot stays in the middle whatever the anchor, so an offset from a corner leads to the
    // element's centre; Place uses the anchor as pivot too and so measures to the edge.
    rect_of(go)->place(anchor, {0.5f, 0.5f}, centre, size);
}

Image* Sliced(GameObject* parent, const char* name, const char* sprite, const glm::vec4& color, glm::vec2 size, float border) {
    Image* image = WidgetFactory::image(parent, name, sprite, color, size);
    image->set_type(Image::Type::Sliced);
    image->set_border_scale(border);
    // Veils, frames and tags made here lie over or around a button's face; as they are no raycast
    // targets, a press passes through them to the button.
    image->set_raycast_target(false);
    return image;
}

Image* Picture(GameObject* parent, const char* name, const char* sprite, const glm::vec4& color, glm::vec2 size) {
    Image* image = WidgetFactory::image(parent, name, sprite, color, size);
    image->set_raycast_target(false);
    image->set_preserve_aspect(true);
    return image;
}

// A tile's face that is its button; disabled faces keep their colour (a lock or a tick tells the state).
engine::ui::Button* Face(GameObject* root, glm::vec2 size, const glm::vec4& color, Image** faceOut = nullptr) {
    // Not made with Sliced, which would switch off the raycast target the button needs to receive
    // presses.
    auto* face = WidgetFactory::image(root, "Face", "panel", color, size);
    face->set_type(Image::Type::Sliced);
    // The button sits on the face's own object, so callers use the button's object as parent for
    // icons and labels, while veils and frames hang from the root beside it.
    auto* button = face->game_object().add_component<engine::ui::Button>();
    button->set_target_graphic(face);
    button->set_press_scale(0.94f);
    engine::ui::Selectable::Colors colors = button->colors();
    colors.disabled = glm::vec4(1.0f);
    button->set_colors(colors);
    if (faceOut) *faceOut = face;
    return button;
}

// The blue strip at the top of the card with its title.
engine::ui::Text* Header(GameObject* parent, const std::string& title) {
    auto* header = WidgetFactory::image(parent, "Header", "card", Palette::kHeader, {kCardSize.x, kHeaderHeight});
    header->set_type(Image::Type::Sliced);
    Place(&header->game_object(), {0.5f, 1.0f}, {0, 0}, {kCardSize.x, kHeaderHeight});
    auto* label = WidgetFactory::label(&header->game_object(), title, 60);
    // The side margins of 150 leave 700 for the title and keep it clear of the round button in the
    // Upgrades header, which reaches to 78 + 52 = 130.
    rect_of(&label->game_object())->stretch({150, 0, 150, 0});
    return label;
}

engine::ui::CanvasGroup* Group(GameObject* parent, const char* name) {
    GameObject* go = WidgetFactory::group(parent, name);
    return go->add_component<engine::ui::CanvasGroup>();
}

// A round badge with an icon on it.
GameObject* Badge(GameObject* parent, const char* name, const char* icon, const glm::vec4& color, float diameter) {
    auto* circle = Picture(parent, name, "circle", color, {diameter, diameter});
    auto* edge = Picture(&circle->game_object(), "Edge", "ring", Palette::darker(color, 0.6f), {diameter, diameter});
    (void)edge;
    Picture(&circle->game_object(), "Icon", icon, {1, 1, 1, 1}, {diameter * 0.58f, diameter * 0.58f});
    // The circle is the parent of ring and icon, so a caller that places the returned object moves
    // the whole badge.
    return &circle->game_object();
}

// Where tile `index` of a five-tile grid goes (two above, three below, each row centred), from
// the top middle of its panel, the first row `top` below the top.
glm::vec2 GridPlace(int index, glm::vec2 size, float top, float rowGap) {
    // Made for indexes 0 to 4. Index 4 is column 2 of the lower row: with 290 x 250 tiles, top 170
    // and a row gap of 28, x = (2 - 1) x 320 = 320 and y = -170 - 278 = -448. An index of 5 would
    // land a column further right, outside the card.
    const bool first = index < 2;
    const int column = first ? index : index - 2;
    const float rowWidth = first ? 2.0f : 3.0f;
    const float x = (static_cast<float>(column) - (rowWidth - 1.0f) * 0.5f) * (size.x + 30.0f);
    return {x, -top - (first ? 0.0f : size.y + rowGap)};
}

// [SECTION] category tiles and tabs

TypeUpgradeButton* CategoryTile(GameObject* panel, int index, const CarTextLookup& texts) {
    GameObject* root = engine::ui::create_ui_object("Category" + std::to_string(index), panel);
    Place(root, {0.5f, 1.0f}, GridPlace(index, kTileSize, kHeaderHeight + 30.0f, 28.0f), kTileSize);
    auto* item = root->add_component<TypeUpgradeButton>();
    item->_openButton = Face(root, kTileSize, kFace);
    GameObject* face = &item->_openButton->game_object();
    auto* icon = Picture(face, "Icon", "", {1, 1, 1, 1}, {150, 150});
    Centre(&icon->game_object(), {0.5f, 0.5f}, {0, 36}, {150, 150});
    item->_iconImage = icon;
    // Room for two lines: some languages' names of the parts are long.
    auto* name = WidgetFactory::label(face, "", 38, Palette::kInk, false);
    name->set_bold(true);
    name->set_best_fit(true, 24.0f);
    Place(&name->game_object(), {0.5f, 0.0f}, {0, 8}, {kTileSize.x - 24.0f, 84});
    item->_nameText = name;
    // The lock: the tile dimmed (its name still reads through) and a lock badge on its picture.
    auto* veil = Sliced(root, "Lock", "panel", kLockVeil, kTileSize, 1.0f);
    Centre(Badge(&veil->game_object(), "LockBadge", "icon_lock", Palette::kOrange, 96), {0.5f, 0.5f}, {0, 36}, {96, 96});
    // The badge is a child of the veil, so showing or hiding this one object switches the whole
    // lock.
    item->_lockTransform = &veil->game_object();
    item->_buttonClickAudioClip = kClick;
    item->_texts = texts;
    return item;
}

// Fills the same component as CategoryTile but with a different set of fields: a tab gets
// _selectedTransform and no _nameText, a tile the reverse. Code in TypeUpgradeButton has to cope
// with either one being unset.
TypeUpgradeButton* CategoryTab(GameObject* panel, int index, const CarTextLookup& texts) {
    // Index 2 is the middle of five tabs: index 0 lies at -2 x 194 = -388 and its left edge at
    // -474, inside the card's half width of 500.
    const float x = (static_cast<float>(index) - 2.0f) * (kTabSize.x + 22.0f);
    GameObject* root = engine::ui::create_ui_object("Tab" + std::to_string(index), panel);
    Place(root, {0.5f, 1.0f}, {x, -(kHeaderHeight + 22.0f)}, kTabSize);
    auto* item = root->add_component<TypeUpgradeButton>();
    // The open category's tab stands in a blue frame.
    auto* selected = Sliced(root, "Selected", "panel", Palette::kBlue, kTabSize + glm::vec2(16.0f), 1.0f);
    item->_selectedTransform = &selected->game_object();
    item->_openButton = Face(root, kTabSize, Palette::kCardTint);
    GameObject* face = &item->_openButton->game_object();
    auto* icon = Picture(face, "Icon", "", {1, 1, 1, 1}, {96, 96});
    item->_iconImage = icon;
    auto* veil = Sliced(root, "Lock", "panel", kLockVeil, kTabSize, 0.6f);
    Centre(Badge(&veil->game_object(), "LockBadge", "icon_lock", Palette::kOrange, 56), {0.5f, 0.5f}, {0, 0}, {56, 56});
    item->_lockTransform = &veil->game_object();
    item->_buttonClickAudioClip = kClick;
    item->_texts = texts;
    return item;
}

// [SECTION] part slots

PartUpgradeButton* PartSlot(GameObject* panel, int index, const CarTextLookup& texts) {
    GameObject* root = engine::ui::create_ui_object("Slot" + std::to_string(index), panel);
    // The rows start at 140 + 112 + 54 = 306, below the tabs that end at 274, and the second row
    // ends at 306 + 205 + 24 + 205 = 740 of the card's 770.
    Place(root, {0.5f, 1.0f}, GridPlace(index, kSlotSize, kHeaderHeight + kTabSize.y + 54.0f, 24.0f), kSlotSize);
    auto* slot = root->add_component<PartUpgradeButton>();
    Image* faceImage = nullptr;
    slot->_upgradeButton = Face(root, kSlotSize, kFace, &faceImage);
    slot->_faceImage = faceImage;
    GameObject* face = &slot->_upgradeButton->game_object();
    auto* icon = Picture(face, "Icon", "", {1, 1, 1, 1}, {150, 150});
    Centre(&icon->game_object(), {0.5f, 0.5f}, {0, 22}, {150, 150});
    slot->_iconImage = icon;

    // The price tag and the video tag share the slot's foot.
    auto* money = Sliced(face, "Price", "pill", Palette::kGreen, {210, 62}, 1.0f);
    Place(&money->game_object(), {0.5f, 0.0f}, {0, 12}, {210, 62});
    auto* coin = Picture(&money->game_object(), "Coin", "coin", {1, 1, 1, 1}, {50, 50});
    Place(&coin->game_object(), {0.0f, 0.5f}, {10, 0}, {50, 50});
    auto* cost = WidgetFactory::label(&money->game_object(), "0", 38);
    // The coin ends at 10 + 50 = 60, so the left margin of 62 keeps the number off it; the video
    // tag does the same with 64 and 66.
    rect_of(&cost->game_object())->stretch({62, 0, 12, 0});
    slot->_moneyButtonTransform = &money->game_object();
    slot->_costUpgradeText = cost;
    auto* video = Sliced(face, "Video", "pill", Palette::kOrange, {210, 62}, 1.0f);
    Place(&video->game_object(), {0.5f, 0.0f}, {0, 12}, {210, 62});
    auto* camera = Picture(&video->game_object(), "Icon", "icon_video", {1, 1, 1, 1}, {50, 50});
    Place(&camera->game_object(), {0.0f, 0.5f}, {14, 0}, {50, 50});
    // The word is looked up once, while the slot is built, and the label is not kept in a field,
    // unlike the cost text.
    auto* free = WidgetFactory::label(&video->game_object(), texts("label_free"), 36);
    free->set_best_fit(true, 20.0f);
    rect_of(&free->game_object())->stretch({66, 0, 12, 0});
    slot->_adsButtonTransform = &video->game_object();

    // The in-use mark: a green frame round the slot with a tick badge on its corner.
    auto* inUse = Sliced(root, "InUse", "panel_outline", Palette::kGreen, kSlotSize + glm::vec2(10.0f), 1.7f);
    // With its centre 14 inside the frame's corner and a radius of 35, the tick stands out 21
    // beyond the frame.
    Centre(Badge(&inUse->game_object(), "Tick", "icon_check", Palette::kGreen, 70), {1.0f, 1.0f}, {-14, -14}, {70, 70});
    slot->_useImage = inUse;
    // Under a lock while the category is not open.
    auto* veil = Sliced(root, "Lock", "panel", kLockVeil, kSlotSize, 1.0f);
    Centre(Badge(&veil->game_object(), "LockBadge", "icon_lock", Palette::kOrange, 84), {0.5f, 0.5f}, {0, 0}, {84, 84});
    slot->_lockTransform = &veil->game_object();

    slot->_buttonClickAudioClip = kClick;
    slot->_upgradeSuccessAudioClip = "unlock";
    slot->_upgradeFailAudioClip = "fail";
    return slot;
}

} // namespace

void BuildScreenGameMetaCar(GameObject& root, const CarTextLookup& texts) {
    auto* screen = root.add_component<ScreenGameMetaCar>();
    screen->guiLayer = UI::ScreenLayer::Main;
    screen->appearEffect = UI::GUIScreen::EffectType::Alpha;
    screen->fadeEffect = UI::GUIScreen::EffectType::Alpha;
    // This group covers the whole screen for the alpha effects; the two groups on the card are
    // separate and switch only their own content.
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    screen->_buttonClickAudioClip = kClick;
    screen->_texts = texts;
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;

    // The way out, beside the top bar's money.
    auto back = WidgetFactory::round_button(panel, "icon_back", Palette::kBlue, 130);
    Centre(&back.button->game_object(), {0.0f, 1.0f}, {112, -158}, {130, 130});
    screen->_exitMenuButtons.emplace_back(back.button);
    screen->_mainBackButtonTransform = &back.button->game_object();

    // The card under the car.
    auto* card = WidgetFactory::card(panel, kCardSize);
    GameObject* c = &card->game_object();
    // The card is moved through its parent, which relies on WidgetFactory::card putting it inside
    // a holder. Were the card a direct child of the panel, this line would resize and move the
    // panel.
    Place(c->parent(), {0.5f, 0.0f}, {0, kCardBottom}, kCardSize);

    auto* categories = Group(c, "Categories");
    screen->_categoryCanvasGroup = categories;
    Header(&categories->game_object(), texts("car_title"));
    for (int i = 0; i < kCarScreenCategories; ++i) {
        // Tiles are appended in index order, so an entry's position in the list is also its place
        // in the grid; the tabs and slots below follow the same rule.
        screen->_typeUpgradeButtons.emplace_back(CategoryTile(&categories->game_object(), i, texts));
    }

    auto* upgrades = Group(c, "Upgrades");
    screen->_upgradesCanvasGroup = upgrades;
    GameObject* u = &upgrades->game_object();
    // This title is kept because it starts empty and has to be set later, whereas the Categories
    // title is fixed when built.
    screen->_categoryNameText = Header(u, "");
    auto stages = WidgetFactory::round_button(u, "icon_back", Palette::kOrange, 104);
    Centre(&stages.button->game_object(), {0.0f, 1.0f}, {78, -kHeaderHeight * 0.5f}, {104, 104});
    screen->_showStageButtons.emplace_back(stages.button);
    for (int i = 0; i < kCarScreenCategories; ++i) screen->_tabUpgradeButtons.emplace_back(CategoryTab(u, i, texts));
    for (int i = 0; i < kCarScreenSlots; ++i) screen->_partUpgradeButtons.emplace_back(PartSlot(u, i, texts));
    // Both groups occupy the same card, so the screen starts with only the categories active.
    u->set_active(false);

    // The race button hangs from the panel, not from either group, so switching between categories
    // and upgrades leaves it in place. Its top is at 190 + 150 = 340, 20 below the card.
    auto race = WidgetFactory::button(panel, texts("car_start_race"), Palette::kGreen, {660, 150}, "icon_flag");
    Place(&race.button->game_object(), {0.5f, 0.0f}, {0, 190}, {660, 150});
    screen->_raceButton = race.button;
}

void RegisterCarTemplates(engine::Engine& engine, CarTextLookup texts) {
    texts = OrShared(std::move(texts));
    // The lambda holds its own copy of the lookup for as long as the template stays registered, so
    // whatever the lookup refers to must live that long.
    engine::Templates::add(std::string(kScreenGameMetaCarAddress), [texts](GameObject& root) { BuildScreenGameMetaCar(root, texts); });
    engine.assets().add_template(std::string(kScreenGameMetaCarAddress));
}

void UnregisterCarTemplates(engine::Engine& engine) {
    // Undone in the reverse order of registration: the address leaves the assets before its
    // builder goes, so it is never listed without one.
    engine.assets().remove(kScreenGameMetaCarAddress);
    engine::Templates::remove(kScreenGameMetaCarAddress);
}

} // namespace Common::BaseLogic::MetaCar
