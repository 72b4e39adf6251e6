#include "game/tutorial/TutorTemplates.h"

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/render/sprites/ShapeCanvas.h"
#include "engine/runtime/Engine.h"
#include "engine/services/assets/Addressables.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "game/screens/GameScreenTemplates.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorTip.h"

#include <algorithm>
#include <cmath>
#include <string>

// Index: [SECTION] sprites, [SECTION] helpers, [SECTION] the mask, [SECTION] the bubble and the
// arrows, [SECTION] the dialog, [SECTION] the finger, [SECTION] ScreenTutor, [SECTION] registration.

namespace Common::BaseLogic::Game::Tutorial {

namespace {

using engine::GameObject;
using engine::render::ShapeCanvas;
using engine::ui::Image;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;
using S = ShapeCanvas;

// [SECTION] sprites

constexpr const char* kEdgeSprite = "tutor_mask_edge";
constexpr const char* kRimSprite = "tutor_hole_rim";
constexpr const char* kArrowSprite = "tutor_arrow";
constexpr const char* kFingerSprite = "tutor_finger";

// The soft frame: its fade is kEdgeFade pixels wide, and the hole's corners are kEdgeRadius
// round; both scale with the image's border scale.
constexpr float kEdgeFade = 32.0f;
constexpr float kEdgeRadius = 24.0f;
constexpr int kEdgeMargin = 4;
// Where the fingertip is in the finger's picture (fractions, y up).
constexpr glm::vec2 kFingertip{0.40f, 0.976f};

glm::vec4 Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

S::Sdf Moved(S::Sdf shape, glm::vec2 by) {
    return [shape = std::move(shape), by](glm::vec2 p) { return shape(p - by); };
}

S::Sdf Everywhere() {
    return [](glm::vec2) { return -1000.0f; };
}

// Dark outside a rounded hole, fading into it (white, for tinting; nine-sliced), with a margin
// of kEdgeMargin dark pixels all round that is never drawn: the atlas keeps sprites apart with
// clear pixels, and filtering at the drawn edge would mix them in as a light seam where the
// frame meets the dark pieces.
S EdgeSprite() {
    const float border = kEdgeFade + kEdgeRadius;
    const int n = static_cast<int>(border) * 2 + 16 + 2 * kEdgeMargin;
    const glm::vec2 c(n * 0.5f);
    const S::Sdf hole = S::rounded_rect(c, glm::vec2(n * 0.5f - kEdgeMargin - kEdgeFade), kEdgeRadius);
    S canvas(n, n);
    canvas.fill(Everywhere(), [hole](glm::vec2 p) {
        const float t = std::clamp(hole(p) / kEdgeFade, 0.0f, 1.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, t * t * (3.0f - 2.0f * t));
    });
    return canvas;
}

// A bright line round the hole, a little outside its edge (white, for tinting; nine-sliced
// with a border of 48 at a border scale of 1).
S RimSprite() {
    const int n = 112;
    const glm::vec2 c(n * 0.5f);
    // The image reaches 12 units past the hole, whose corners are round as the frame's.
    const float holeRadius = kEdgeRadius * 1.25f;
    const S::Sdf line = S::rounded_rect(c, glm::vec2(n * 0.5f - 12.0f + 6.0f), holeRadius + 6.0f);
    S canvas(n, n);
    canvas.fill_soft([line](glm::vec2 p) { return std::abs(line(p)) - 3.0f; }, glm::vec4(1, 1, 1, 0.35f), 5.0f);
    canvas.fill([line](glm::vec2 p) { return std::abs(line(p)) - 3.5f; }, glm::vec4(1.0f), 1.2f);
    return canvas;
}

// A fat arrow pointing right, with an edge and shading that keep under any tint.
S ArrowSprite() {
    const int n = 128;
    const S::Sdf head = S::round(S::polygon({{60, 18}, {116, 64}, {60, 110}}), 6);
    const S::Sdf shaft = S::rounded_rect({42, 64}, {32, 19}, 8);
    const S::Sdf arrow = S::unite(head, shaft);
    S canvas(n, n);
    canvas.fill_soft(Moved(S::offset(arrow, 4), {0, 6}), glm::vec4(0, 0, 0, 0.35f), 6.0f);
    canvas.fill(S::offset(arrow, 5), Grey(0.52f));
    canvas.fill(arrow, S::vertical_gradient(18, Grey(1.0f), 110, Grey(0.80f)));
    canvas.fill(S::intersect(arrow, S::rounded_rect({60, 40}, {56, 14}, 10)), glm::vec4(1, 1, 1, 0.45f));
    return canvas;
}

// A white-gloved hand pointing up, its fingertip at the top (in colour).
S FingerSprite() {
    const int w = 160, h = 208;
    const glm::vec4 ink(0.13f, 0.17f, 0.30f, 1.0f);
    const S::Paint glove = S::vertical_gradient(5, glm::vec4(1.0f), 200, glm::vec4(0.84f, 0.88f, 0.95f, 1.0f));
    const S::Sdf index = S::segment({64, 22}, {64, 112}, 17);
    const S::Sdf palm = S::rounded_rect({96, 142}, {46, 42}, 24);
    const S::Sdf knuckles =
        S::unite(S::unite(S::circle({100, 106}, 16), S::circle({124, 110}, 15)), S::circle({143, 122}, 13));
    const S::Sdf hand = S::unite(S::unite(index, palm), knuckles);
    const S::Sdf thumb = S::segment({46, 150}, {84, 126}, 14);
    const S::Sdf cuff = S::rounded_rect({100, 191}, {40, 13}, 7);
    const S::Sdf all = S::unite(S::unite(hand, thumb), cuff);
    S canvas(w, h);
    canvas.fill_soft(Moved(all, {6, 7}), glm::vec4(0, 0, 0, 0.30f), 7.0f);
    canvas.fill(S::offset(all, 5), ink);
    canvas.fill(hand, glove);
    // The folded fingers show their tops.
    const S::Sdf upper = [](glm::vec2 p) { return p.y - 112.0f; };
    for (auto [centre, radius] : {std::pair{glm::vec2(124, 110), 15.0f}, std::pair{glm::vec2(143, 122), 13.0f}}) {
        canvas.fill(S::intersect(S::ring(centre, radius, 1.8f), upper), ink);
    }
    canvas.fill(S::offset(thumb, 4), ink);
    canvas.fill(thumb, glove);
    canvas.fill(cuff, S::vertical_gradient(178, Palette::kBlue, 204, Palette::darker(Palette::kBlue, 0.75f)));
    // A little shine along the pointing finger.
    canvas.fill(S::segment({56, 28}, {56, 70}, 3.5f), glm::vec4(1, 1, 1, 0.9f));
    return canvas;
}

void Put(engine::render::SpriteAtlas& atlas, const char* name, const S& canvas, glm::vec4 border = glm::vec4(0.0f)) {
    if (!atlas.contains(name)) atlas.add(name, canvas.width(), canvas.height(), canvas.to_rgba8(), border);
}

void EnsureSprites() {
    if (!engine::ui::UiSystem::has_current()) return;
    auto& atlas = engine::ui::UiSystem::current().atlas();
    Put(atlas, kEdgeSprite, EdgeSprite());
    Put(atlas, kRimSprite, RimSprite(), glm::vec4(48.0f));
    Put(atlas, kArrowSprite, ArrowSprite());
    Put(atlas, kFingerSprite, FingerSprite());
}

// The frame as it is drawn: the edge sprite without its margin (invalid when it is not there).
engine::render::Sprite EdgeFrame() {
    if (!engine::ui::UiSystem::has_current()) return {};
    engine::render::Sprite sprite = engine::ui::UiSystem::current().atlas().get(kEdgeSprite);
    if (!sprite.valid() || sprite.size.x <= 2 * kEdgeMargin) return {};
    const glm::vec2 uvPerPixel = glm::vec2(sprite.uv.z - sprite.uv.x, sprite.uv.w - sprite.uv.y) / sprite.size;
    const glm::vec2 inset = uvPerPixel * static_cast<float>(kEdgeMargin);
    sprite.uv += glm::vec4(inset.x, inset.y, -inset.x, -inset.y);
    sprite.size -= glm::vec2(2.0f * kEdgeMargin);
    sprite.border = glm::vec4(kEdgeFade + kEdgeRadius);
    return sprite;
}

// [SECTION] helpers

constexpr glm::vec4 kMaskColor{0.02f, 0.05f, 0.13f, 0.74f};
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec2 kBubbleSize{820, 250};
constexpr glm::vec2 kDialogSize{860, 620};
constexpr float kEdgeWidth = 40.0f; // canvas units of the frame's fade
constexpr float kArrowSize = 120.0f;
constexpr float kArrowGap = 74.0f;   // from the bubble's edge to the arrow's middle
constexpr glm::vec2 kFingerSize{150, 195};
constexpr glm::vec2 kTutorImageSize{360, 360};

Image* Picture(GameObject* parent, std::string name, std::string_view sprite, const glm::vec4& color, glm::vec2 size) {
    Image* image = WidgetFactory::image(parent, std::move(name), sprite, color, size);
    image->set_raycast_target(false);
    return image;
}

// An invisible image that takes taps over its whole rect, with a button that reports them.
engine::ui::Button* TapArea(GameObject* go) {
    auto* image = go->add_component<Image>();
    image->set_color(kClear);
    auto* button = go->add_component<engine::ui::Button>();
    button->set_transition(engine::ui::Selectable::Transition::None);
    return button;
}

// A card's face without the taps (the bubble and the dialog's card let them through).
Image* Card(GameObject* parent, glm::vec2 size) {
    Image* face = WidgetFactory::card(parent, size);
    face->set_raycast_target(false);
    if (auto* card = face->game_object().parent()) rect_of(card)->stretch();
    return face;
}

// [SECTION] the mask

void BuildMask(GameObject* tipObject, TutorTip& tip) {
    GameObject* maskObject = WidgetFactory::group(tipObject, "Mask");
    tip._maskCanvasGroup = maskObject->add_component<engine::ui::CanvasGroup>();
    MaskControl& mask = tip._maskControl;
    mask.edgeWidth = kEdgeWidth;

    // Taps on the rest of the screen, under everything else.
    GameObject* endShow = WidgetFactory::group(maskObject, "EndShow");
    mask.endShowButton = TapArea(endShow);

    GameObject* back = WidgetFactory::group(maskObject, "Back");
    mask.backRectTransform = back;
    const char* names[] = {"Top", "Bottom", "Left", "Right"};
    for (std::size_t i = 0; i < mask.backPieces.size(); ++i) {
        Image* piece = Picture(back, names[i], "", kMaskColor, {0, 0});
        mask.backPieces[i] = &piece->game_object();
    }
    Image* edge = Picture(back, "Edge", "", kMaskColor, {0, 0});
    if (const engine::render::Sprite frame = EdgeFrame(); frame.valid()) edge->set_sprite(frame);
    edge->set_type(Image::Type::Sliced);
    edge->set_border_scale(kEdgeWidth / kEdgeFade);
    mask.edgeRectTransform = &edge->game_object();

    // The hole over the target, with its glowing rim; taps in it are the hole's.
    GameObject* hole = engine::ui::create_ui_object("Hole", maskObject);
    mask.maskRectTransform = hole;
    mask.maskButton = TapArea(hole);
    Image* rim = Picture(hole, "Rim", kRimSprite, Palette::kYellow, {0, 0});
    rim->set_type(Image::Type::Sliced);
    rect_of(&rim->game_object())->stretch({-12, -12, -12, -12});
    tip._rimImage = rim;
    mask.Init();
    mask.ClearMask();
}

// [SECTION] the bubble and the arrows

void BuildBubble(GameObject* tipObject, TutorTip& tip) {
    GameObject* bubble = engine::ui::create_ui_object("Bubble", tipObject);
    rect_of(bubble)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBubbleSize);
    tip._tipRectTransform = bubble;
    Card(bubble, kBubbleSize);
    // A blue strip along the top edge ties the bubble to the game's cards.
    Image* strip = Picture(bubble, "Strip", "pill", Palette::kBlue, {kBubbleSize.x - 120, 12});
    rect_of(&strip->game_object())->place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -16}, {kBubbleSize.x - 120, 12});
    auto* text = WidgetFactory::label(bubble, "", 54, Palette::kInk, false);
    text->set_wrap(true);
    rect_of(&text->game_object())->stretch({44, 30, 44, 38});
    tip._messageText = text;
}

void BuildArrows(GameObject* pointers, TutorTip& tip) {
    GameObject* arrows = engine::ui::create_ui_object("Arrows", pointers);
    rect_of(arrows)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBubbleSize);
    tip._arrowRectTransform = arrows;
    const struct {
        ArrowDirectionType type;
        glm::vec2 anchor;
        glm::vec2 away;
        float turn;
    } sides[] = {
        {ArrowDirectionType::Left, {0.0f, 0.5f}, {-1, 0}, 180.0f},
        {ArrowDirectionType::Top, {0.5f, 1.0f}, {0, 1}, 90.0f},
        {ArrowDirectionType::Bottom, {0.5f, 0.0f}, {0, -1}, -90.0f},
        {ArrowDirectionType::Right, {1.0f, 0.5f}, {1, 0}, 0.0f},
    };
    for (const auto& side : sides) {
        Image* arrow = Picture(arrows, "Arrow" + std::string(ArrowName(side.type)), kArrowSprite, Palette::kYellow,
                               {kArrowSize, kArrowSize});
        rect_of(&arrow->game_object())->place(side.anchor, {0.5f, 0.5f}, side.away * kArrowGap, {kArrowSize, kArrowSize});
        arrow->transform().set_local_euler_angles({0.0f, 0.0f, side.turn});
        arrow->game_object().set_active(false);
        tip._tipArrowControl.arrows.push_back({side.type, &arrow->game_object()});
    }
}

// [SECTION] the dialog

void BuildDialog(GameObject* tipObject, TutorTip& tip, const TextLookup& texts) {
    GameObject* dialog = WidgetFactory::group(tipObject, "Dialog");
    tip._dialogPanel = dialog;
    GameObject* panel = engine::ui::create_ui_object("Panel", dialog);
    rect_of(panel)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, kDialogSize);
    tip._panelDiaolog = panel;
    Card(panel, kDialogSize);

    // A badge with a star over the card's top edge.
    Image* badgeShadow = Picture(panel, "BadgeShadow", "circle", Palette::kShadow, {176, 176});
    rect_of(&badgeShadow->game_object())->place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -8}, {176, 176});
    Image* badge = Picture(panel, "Badge", "circle", Palette::kBlue, {168, 168});
    rect_of(&badge->game_object())->place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {168, 168});
    badge->set_gradient({1.12f, 1.12f, 1.12f, 1.0f}, {0.85f, 0.85f, 0.85f, 1.0f});
    Image* star = Picture(&badge->game_object(), "Star", "star", glm::vec4(1.0f), {110, 110});
    (void)star;

    auto* text = WidgetFactory::label(panel, "", 58, Palette::kInk, false);
    text->set_wrap(true);
    rect_of(&text->game_object())->stretch({56, 230, 56, 110});
    tip._dialogText = text;

    auto go = WidgetFactory::button(panel, texts(kTutorButtonKey), Palette::kGreen, {500, 150});
    rect_of(&go.button->game_object())->place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 56}, {500, 150});
    tip._dialogButton = go.button;
    dialog->set_active(false);
}

// [SECTION] the finger

void BuildFinger(GameObject* pointers, TutorTip& tip) {
    Image* finger = Picture(pointers, "Finger", kFingerSprite, glm::vec4(1.0f), kFingerSize);
    finger->set_preserve_aspect(true);
    rect_of(&finger->game_object())->place({0.0f, 0.0f}, kFingertip, {0, 0}, kFingerSize);
    finger->game_object().set_active(false);
    tip._fingerImage = finger;
}

} // namespace

// [SECTION] ScreenTutor

void BuildScreenTutor(GameObject& root, const TextLookup& texts) {
    EnsureSprites();
    auto* screen = root.add_component<ScreenTutor>();
    // Over every screen of a scene but the loading bar. The tip brings its own effects, in real
    // time: the screen's own (on game time) would stand still under a paused tip.
    screen->guiLayer = UI::ScreenLayer::Popup;
    screen->appearEffect = UI::GUIScreen::EffectType::None;
    screen->fadeEffect = UI::GUIScreen::EffectType::None;
    screen->ignoreLastScreen = true; // until a tip shows
    screen->_texts = texts;

    // The mask target the screen moves over a world object; never drawn.
    GameObject* image = engine::ui::create_ui_object("TutorImage", &root);
    rect_of(image)->place({0, 0}, {0.5f, 0.5f}, {0, 0}, kTutorImageSize);
    screen->_tutorImageRectTransform = image;

    GameObject* tipObject = WidgetFactory::group(&root, "Tip");
    auto* tip = tipObject->add_component<TutorTip>();
    tip->_buttonClickAudioClip = std::string(kClickSound);
    BuildMask(tipObject, *tip);
    BuildBubble(tipObject, *tip);
    BuildDialog(tipObject, *tip, texts);
    GameObject* pointers = WidgetFactory::group(tipObject, "Pointers");
    auto* pointersGroup = pointers->add_component<engine::ui::CanvasGroup>();
    pointersGroup->set_blocks_raycasts(false);
    tip->_pointersCanvasGroup = pointersGroup;
    BuildArrows(pointers, *tip);
    BuildFinger(pointers, *tip);
    screen->_currentTip = tip;
    tipObject->set_active(false);
}

// [SECTION] registration

void RegisterTutorTemplates(engine::Engine& engine, TextLookup texts) {
    texts = OrSharedTexts(std::move(texts));
    engine::Templates::add(std::string(kScreenTutorAddress), [texts](GameObject& root) { BuildScreenTutor(root, texts); });
    engine.assets().add_template(std::string(kScreenTutorAddress));
}

void UnregisterTutorTemplates(engine::Engine& engine) {
    engine.assets().remove(kScreenTutorAddress);
    engine::Templates::remove(kScreenTutorAddress);
}

} // namespace Common::BaseLogic::Game::Tutorial
