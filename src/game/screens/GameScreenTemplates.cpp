#include "game/screens/GameScreenTemplates.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/services/assets/Addressables.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/ScreenWin.h"

#include <string>

// Index: [SECTION] helpers, [SECTION] the progress bar, [SECTION] ScreenGame,
// [SECTION] the bonus zones, [SECTION] ScreenWin, [SECTION] registration.

namespace Common::BaseLogic::Game {

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

// [SECTION] helpers

// Places an element's middle at `position` from its anchor (fractions of the parent).
void Place(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    rect_of(go)->place(anchor, {0.5f, 0.5f}, position, size);
}

Image* Picture(GameObject* parent, std::string name, std::string_view sprite, const glm::vec4& color, glm::vec2 size) {
    Image* image = WidgetFactory::image(parent, std::move(name), sprite, color, size);
    image->set_raycast_target(false);
    return image;
}

// A group of its own under `parent`, stretched over it, with a canvas group.
engine::ui::CanvasGroup* Panel(GameObject* parent, std::string name) {
    return WidgetFactory::group(parent, std::move(name))->add_component<engine::ui::CanvasGroup>();
}

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTrackOff{0.92f, 0.95f, 1.0f, 0.9f};   // a step not reached yet: a frame, dark inside
constexpr glm::vec4 kTrackOn{1.0f, 1.0f, 1.0f, 0.95f};     // a step reached: white under its fill
constexpr glm::vec4 kFill{0.30f, 0.85f, 0.32f, 1.0f};
constexpr glm::vec4 kNextRing{0.98f, 0.62f, 0.16f, 1.0f};

// [SECTION] the progress bar

constexpr float kBarHeight = 150.0f;   // the bar's own height, badges included
constexpr float kBadge = 150.0f;       // the vehicle pictures' round badges
constexpr float kSegmentHeight = 54.0f;
constexpr float kBarWidth = 940.0f;
constexpr float kEndPart = 64.0f;      // the finish node before the next vehicle

PartLevelProgress* BuildSegment(GameObject& parent) {
    // One batch: the segment's components wake once the whole segment is there.
    engine::WorldBatch batch(engine::World::current());
    GameObject& root = *engine::ui::create_ui_object("Segment", &parent);
    auto* part = root.add_component<PartLevelProgress>();
    rect_of(&root)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, kSegmentHeight});
    Image* back = Picture(&root, "Back", "progress_frame", kTrackOff, {120, kSegmentHeight});
    back->set_type(Image::Type::Sliced);
    back->set_border_scale(kSegmentHeight / 48.0f);
    rect_of(&back->game_object())->stretch({-2, 0, -2, 0}); // neighbours overlap a little: one bar
    part->_backImage = back;
    part->_isOffSprite = {"progress_frame", kTrackOff};
    part->_isOnSprite = {"slider_track", kTrackOn};

    GameObject* sliderObject = engine::ui::create_ui_object("Slider", &root);
    rect_of(sliderObject)->stretch({7, 7, 7, 7});
    GameObject* fillArea = engine::ui::create_ui_object("FillArea", sliderObject);
    rect_of(fillArea)->stretch();
    Image* fill = Picture(fillArea, "Fill", "progress_fill", kFill, {0, kSegmentHeight - 14});
    fill->set_type(Image::Type::Sliced);
    fill->set_border_scale((kSegmentHeight - 14) / 40.0f);
    fill->set_gradient({1.12f, 1.12f, 1.12f, 1.0f}, {0.86f, 0.86f, 0.86f, 1.0f});
    auto* fillRect = rect_of(&fill->game_object());
    fillRect->set_anchors({0, 0}, {0, 1});
    fillRect->set_size_delta({0, 0});
    auto* slider = sliderObject->add_component<engine::ui::Slider>();
    slider->set_transition(engine::ui::Selectable::Transition::None);
    slider->set_interactable(false);
    slider->set_fill_rect(fillRect);
    part->_partSlider = slider;
    part->_fillObject = &fill->game_object();

    // The separator: a white dot with a dark edge where this step begins.
    Image* point = Picture(&root, "Point", "circle", Palette::kInk, {38, 38});
    Place(&point->game_object(), {0.0f, 0.5f}, {0, 0}, {38, 38});
    Image* dot = Picture(&point->game_object(), "Dot", "circle", kWhite, {24, 24});
    (void)dot;
    part->_pointTransform = &point->game_object();
    return part;
}

// A round badge for a vehicle's picture, its ring in `ring`.
VehiclePictureSlot Badge(GameObject* parent, std::string name, glm::vec2 at, const glm::vec4& ring) {
    VehiclePictureSlot slot;
    Image* shadow = Picture(parent, name + "Shadow", "circle", Palette::kShadow, {kBadge + 8, kBadge + 8});
    Place(&shadow->game_object(), {0.5f, 0.5f}, at + glm::vec2(0, -8), {kBadge + 8, kBadge + 8});
    Image* outer = Picture(parent, std::move(name), "circle", ring, {kBadge, kBadge});
    Place(&outer->game_object(), {0.5f, 0.5f}, at, {kBadge, kBadge});
    Image* face = Picture(&outer->game_object(), "Face", "circle", kWhite, {kBadge - 18, kBadge - 18});
    face->set_gradient({1, 1, 1, 1}, {0.86f, 0.90f, 0.97f, 1.0f});
    GameObject* f = &face->game_object();
    Image* sprite = Picture(f, "Sprite", "", kWhite, {kBadge - 34, kBadge - 34});
    sprite->set_preserve_aspect(true);
    slot._image = sprite;
    GameObject* rawObject = engine::ui::create_ui_object("Portrait", f);
    rect_of(rawObject)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBadge - 22, kBadge - 22});
    auto* raw = rawObject->add_component<engine::ui::RawImage>();
    raw->set_raycast_target(false);
    slot._rawImage = raw;
    Image* icon = Picture(f, "Badge", "icon_car", Palette::darker(ring, 0.8f), {86, 86});
    icon->set_preserve_aspect(true);
    slot._badgeIcon = icon;
    slot.Show({});
    return slot;
}

void BuildProgressBar(GameObject* parent, ProgressViewer& viewer) {
    auto* group = Panel(parent, "ProgressBar");
    GameObject* bar = &group->game_object();
    Place(bar, {0.5f, 1.0f}, {0, -390}, {kBarWidth, kBarHeight});
    viewer._progressTransformCanvasGroup = group;
    group->set_alpha(0.0f);

    const float badgeX = kBarWidth * 0.5f - kBadge * 0.5f;
    // The run of segments between the badges: the steps, then the finish node.
    const float left = -badgeX + kBadge * 0.5f - 14.0f;
    const float right = badgeX - kBadge * 0.5f + 14.0f;
    const float contentRight = right - kEndPart + 6.0f;
    // A dark glass strip behind the run, so the bar reads over any sky.
    Image* backing = Picture(bar, "Backing", "pill", Palette::kBar, {right - left + 40.0f, kSegmentHeight + 26.0f});
    backing->set_type(Image::Type::Sliced);
    Place(&backing->game_object(), {0.5f, 0.5f}, {(left + right) * 0.5f, 0}, {right - left + 40.0f, kSegmentHeight + 26.0f});
    GameObject* content = engine::ui::create_ui_object("Steps", bar);
    Place(content, {0.5f, 0.5f}, {(left + contentRight) * 0.5f, 0}, {contentRight - left, kSegmentHeight});
    viewer._contentTransform = content;
    viewer._centerPart = MakeStepSegment;

    // The finish node: a flag that lights up once the whole vehicle is clean.
    GameObject* endObject = engine::ui::create_ui_object("EndPart", bar);
    Place(endObject, {0.5f, 0.5f}, {right - kEndPart * 0.5f, 0}, {kEndPart, kEndPart});
    auto* endPart = endObject->add_component<PartLevelProgress>();
    Image* endBack = Picture(endObject, "Back", "circle", kTrackOff, {kEndPart, kEndPart});
    Image* flag = Picture(endObject, "Flag", "icon_flag", kWhite, {kEndPart * 0.62f, kEndPart * 0.62f});
    flag->set_preserve_aspect(true);
    endPart->_backImage = endBack;
    endPart->_isOffSprite = {"circle", {0.30f, 0.36f, 0.50f, 0.9f}};
    endPart->_isOnSprite = {"circle", Palette::kGreen};
    viewer._endPart = endPart;

    // The pictures go over the ends of the run.
    viewer._startImage = Badge(bar, "Current", {-badgeX, 0}, Palette::kBlue);
    viewer._endImage = Badge(bar, "Next", {badgeX, 0}, kNextRing);
}

// [SECTION] ScreenGame

// A slow breathing of the start hint, so the eye finds it.
void Breathe(GameObject& hint) {
    engine::tween::scale(hint.transform(), glm::vec3(1.06f, 1.06f, 1.0f), 0.8f)
        .set_ease(engine::tween::Ease::InOutSine)
        .set_loops(-1, engine::tween::LoopType::Yoyo);
}

} // namespace

PartLevelProgress* MakeStepSegment(GameObject& parent) { return BuildSegment(parent); }

namespace {
// Both screens: on the main layer (under the top bar, whose money counts on while they show),
// fading in and out as a whole, with the stock click sound and the layout's lookup.
template <class S>
S* AddScreen(GameObject& root, const TextLookup& texts) {
    auto* screen = root.add_component<S>();
    screen->guiLayer = UI::ScreenLayer::Main;
    screen->appearEffect = UI::GUIScreen::EffectType::Alpha;
    screen->fadeEffect = UI::GUIScreen::EffectType::Alpha;
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    screen->_buttonClickAudioClip = std::string(kClickSound);
    screen->_texts = texts;
    return screen;
}
} // namespace

void BuildScreenGame(GameObject& root, const TextLookup& texts) {
    auto* screen = AddScreen<ScreenGame>(root, texts);
    // The bay under the screen takes the fingers: only the buttons catch them.
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;

    // Under the top bar: the back button, the level and the progress bar.
    auto* top = Panel(panel, "TopPanel");
    GameObject* t = &top->game_object();
    auto back = WidgetFactory::round_button(t, "icon_back", Palette::kOrange, 112);
    Place(&back.button->game_object(), {0.0f, 1.0f}, {100, -250}, {112, 112});
    screen->_backButton = back.button;
    Image* levelPill = Picture(t, "LevelPill", "pill", Palette::kBar, {420, 96});
    levelPill->set_type(Image::Type::Sliced);
    Place(&levelPill->game_object(), {0.5f, 1.0f}, {0, -250}, {420, 96});
    auto* level = WidgetFactory::label(&levelPill->game_object(), NumberedText(texts, screen->_keyLevelText, 1), 60);
    rect_of(&level->game_object())->stretch({24, 4, 24, 0});
    screen->_levelText = level;
    BuildProgressBar(t, screen->_progressViewer);

    // Near the bottom: the start hint, and the place where the hose works.
    auto* bottom = Panel(panel, "BottomPanel");
    GameObject* b = &bottom->game_object();
    auto* hint = Panel(b, "StartHint");
    GameObject* h = &hint->game_object();
    // Low on the screen, clear of the vehicle and left of the hose.
    Place(h, {0.5f, 0.0f}, {-40, 350}, {840, 120});
    Image* hintPill = Picture(h, "Pill", "pill", Palette::kBar, {840, 120});
    hintPill->set_type(Image::Type::Sliced);
    rect_of(&hintPill->game_object())->stretch();
    Image* hand = Picture(h, "Icon", "droplet", {0.45f, 0.78f, 1.0f, 1.0f}, {92, 92});
    hand->set_preserve_aspect(true);
    Place(&hand->game_object(), {0.0f, 0.5f}, {74, 4}, {92, 92});
    auto* hintText = WidgetFactory::label(h, texts(kHintWashKey), 48);
    hintText->set_wrap(false); // one line: a long translation shrinks instead
    rect_of(&hintText->game_object())->stretch({130, 6, 36, 0});
    screen->_messageStartCanvasGroup = hint;
    Breathe(*h);

    // Where the hose's grip stands: at the lower right, where the wash camera sees
    // WashRig::hoseLocal on a 9 : 16 screen. Never drawn.
    Image* marker = Picture(b, "WashObjectPosition", "", {1, 1, 1, 0}, {120, 120});
    Place(&marker->game_object(), {1.0f, 0.0f}, {-31, 281}, {120, 120});
    screen->_washObjectPosition = marker;

    screen->_showCanvasGroups = {top, bottom};
    top->set_alpha(0.0f);
    bottom->set_alpha(0.0f);
}

namespace {

// [SECTION] the bonus zones

glm::vec4 ZoneColor(int multy) {
    if (multy >= 5) return Palette::kRed;
    if (multy >= 3) return Palette::kOrange;
    return Palette::kGreen;
}

constexpr glm::vec2 kTrack{820, 104};

// The slider of the bonus: the zones painted on its track with their multipliers, and a pointer
// that rides over them. The slider takes no touches: it only shows where the pointer is.
engine::ui::Slider* BonusTrack(GameObject* parent, std::vector<BonusPanelInfo>& zones, const TextLookup& texts) {
    GameObject* go = engine::ui::create_ui_object("BonusSlider", parent);
    Place(go, {0.5f, 1.0f}, {0, -470}, kTrack);
    Image* frame = Picture(go, "Frame", "slider_track", Palette::kInk, kTrack);
    frame->set_type(Image::Type::Sliced);
    frame->set_border_scale((kTrack.y + 16) / 32.0f);
    rect_of(&frame->game_object())->stretch({-8, -8, -8, -8});
    GameObject* zoneArea = engine::ui::create_ui_object("Zones", go);
    rect_of(zoneArea)->stretch();
    // The two end zones are round pills reaching under their neighbours; the inner zones are
    // drawn after them, square, so the track reads as one rounded bar.
    const float radius = kTrack.y * 0.5f;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (i == 0 || i + 1 == zones.size()) order.insert(order.begin(), i);
        else order.push_back(i);
    }
    const std::size_t n = zones.size();
    for (std::size_t i : order) {
        BonusPanelInfo& zone = zones[i];
        const bool first = i == 0, last = i + 1 == n;
        const bool end = first || last;
        Image* face = Picture(zoneArea, "Zone", end ? "slider_fill" : "white", ZoneColor(zone.multy), kTrack);
        face->set_gradient({1.1f, 1.1f, 1.1f, 1.0f}, {0.82f, 0.82f, 0.82f, 1.0f});
        if (end) {
            face->set_type(Image::Type::Sliced);
            face->set_border_scale(kTrack.y / 32.0f);
        }
        auto* r = rect_of(&face->game_object());
        r->set_anchors({zone.BoundVector2.x, 0.0f}, {zone.BoundVector2.y, 1.0f});
        // Inner zones leave a thin gap at each side; an end pill reaches a radius under its
        // neighbour, where its label does not go.
        const float reachLeft = last && !first ? radius : 0.0f;
        const float reachRight = first && !last ? radius : 0.0f;
        r->set_offset_min({end ? -reachLeft : 2.0f, 0.0f});
        r->set_offset_max({end ? reachRight : -2.0f, 0.0f});
        auto* label = WidgetFactory::label(&face->game_object(), NumberedText(texts, kMultiplierKey, zone.multy), 50,
                                           kWhite, true, Palette::darker(ZoneColor(zone.multy), 0.45f));
        rect_of(&label->game_object())->stretch({reachLeft, 0, reachRight, 0});
        zone.TitleText = label;
    }

    GameObject* handleArea = engine::ui::create_ui_object("HandleArea", go);
    rect_of(handleArea)->stretch();
    GameObject* handle = engine::ui::create_ui_object("Pointer", handleArea);
    rect_of(handle)->place({0.0f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {34, kTrack.y + 56});
    Image* edge = Picture(handle, "Edge", "pill", Palette::kInk, {34, kTrack.y + 56});
    edge->set_type(Image::Type::Sliced);
    rect_of(&edge->game_object())->stretch();
    Image* needle = Picture(handle, "Needle", "pill", kWhite, {20, kTrack.y + 42});
    needle->set_type(Image::Type::Sliced);
    rect_of(&needle->game_object())->stretch({7, 7, 7, 7});
    Image* tip = Picture(handle, "Tip", "circle", kWhite, {56, 56});
    Place(&tip->game_object(), {0.5f, 1.0f}, {0, 4}, {56, 56});
    Image* tipEdge = Picture(&tip->game_object(), "Dot", "circle", Palette::kYellow, {36, 36});
    (void)tipEdge;

    auto* slider = go->add_component<engine::ui::Slider>();
    slider->set_transition(engine::ui::Selectable::Transition::None);
    slider->set_interactable(false);
    slider->set_handle_rect(rect_of(handle));
    slider->set_value_without_notify(0.0f);
    return slider;
}

} // namespace

// [SECTION] ScreenWin

void BuildScreenWin(GameObject& root, const TextLookup& texts) {
    auto* screen = AddScreen<ScreenWin>(root, texts);
    screen->_showAudioClip = std::string(kWinShowSound);

    Image* dim = WidgetFactory::dim(&root);
    dim->set_color({0.03f, 0.06f, 0.14f, 0.42f});
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;

    // The title with three stars over it.
    const struct {
        glm::vec2 at;
        float size;
        float turn;
    } stars[] = {{{-190, -312}, 130, 14}, {{0, -290}, 170, 0}, {{190, -312}, 130, -14}};
    for (const auto& s : stars) {
        Image* glow = Picture(panel, "Glow", "glow", {1.0f, 0.93f, 0.55f, 0.55f}, {s.size * 1.5f, s.size * 1.5f});
        Place(&glow->game_object(), {0.5f, 1.0f}, s.at, {s.size * 1.5f, s.size * 1.5f});
        Image* star = Picture(panel, "Star", "star", {1, 1, 1, 1}, {s.size, s.size});
        Place(&star->game_object(), {0.5f, 1.0f}, s.at, {s.size, s.size});
        star->transform().set_local_euler_angles({0, 0, s.turn});
    }
    auto* title = WidgetFactory::label(panel, NumberedText(texts, kTitleWinLevelKey, 1), 86, kWhite, true,
                                       Palette::darker(Palette::kBlue, 0.6f));
    Place(&title->game_object(), {0.5f, 1.0f}, {0, -458}, {1000, 130});
    screen->_titleText = title;

    auto* card = WidgetFactory::card(panel, {900, 860});
    GameObject* c = &card->game_object();
    Place(c, {0.5f, 0.5f}, {0, -20}, {900, 860});

    // What the level paid.
    auto* earned = Panel(c, "Earned");
    GameObject* e = &earned->game_object();
    auto* earnedLabel = WidgetFactory::label(e, texts(kEarnedKey), 52, Palette::kInk, false);
    Place(&earnedLabel->game_object(), {0.5f, 1.0f}, {0, -95}, {700, 70});
    Image* coin = Picture(e, "Coin", "coin", kWhite, {118, 118});
    Place(&coin->game_object(), {0.5f, 1.0f}, {-120, -215}, {118, 118});
    auto* money = WidgetFactory::label(e, "0", 112, Palette::kOrange, true, Palette::darker(Palette::kOrange, 0.55f));
    money->set_alignment(engine::ui::Text::HAlign::Left);
    Place(&money->game_object(), {0.5f, 1.0f}, {140, -215}, {400, 130});
    screen->_addMoneyText = money;
    screen->_panelEarnedCanvasGroup = earned;

    // The zones and the pointer.
    auto* sliderPanel = Panel(c, "Bonus");
    auto* bonusHint = WidgetFactory::label(&sliderPanel->game_object(), texts(kBonusHintKey), 44, Palette::kInk, false);
    Place(&bonusHint->game_object(), {0.5f, 1.0f}, {0, -332}, {800, 64});
    screen->_bonusPanelInfos = DefaultBonusZones();
    screen->_bonusSlider = BonusTrack(&sliderPanel->game_object(), screen->_bonusPanelInfos, texts);
    screen->_sliderCanvasGroup = sliderPanel;

    // The bonus button: a video for the amount under the pointer.
    auto* bonusPanel = Panel(c, "BonusButton");
    auto bonus = WidgetFactory::button(&bonusPanel->game_object(), "+ 0", Palette::kGreen, {660, 190}, "icon_video");
    Place(&bonus.button->game_object(), {0.5f, 0.0f}, {0, 200}, {660, 190});
    screen->_doubleRewardMoneyButton = bonus.button;
    screen->_addMoneyBonusText = bonus.label;
    // The amount and a coin after it, right of the video icon.
    rect_of(&bonus.label->game_object())->stretch({190 * 0.56f * 1.1f, 0, 190 * 0.5f, 0});
    Image* bonusCoin = Picture(&bonus.label->game_object().transform().parent()->game_object(), "Coin", "coin", kWhite,
                               {86, 86});
    Place(&bonusCoin->game_object(), {1.0f, 0.5f}, {-40, 2}, {86, 86});
    auto* caption = WidgetFactory::label(&bonusPanel->game_object(), texts(kGetBonusKey), 40, Palette::kInk, false);
    Place(&caption->game_object(), {0.5f, 0.0f}, {0, 58}, {660, 56});
    screen->_doubleRewardCanvasGroup = bonusPanel;

    // Going on without the bonus, under the card.
    auto* nextPanel = Panel(panel, "Next");
    auto next = WidgetFactory::button(&nextPanel->game_object(), texts(kContinueKey), Palette::kBlue, {460, 140});
    Place(&next.button->game_object(), {0.5f, 0.0f}, {0, 330}, {460, 140});
    screen->_nextLevelButton = next.button;
    screen->_nextCanvasGroup = nextPanel;
}

// [SECTION] registration

void RegisterGameScreenTemplates(engine::Engine& engine, TextLookup texts) {
    texts = OrSharedTexts(std::move(texts));
    engine::Templates::add(std::string(kScreenGameAddress), [texts](GameObject& root) { BuildScreenGame(root, texts); });
    engine::Templates::add(std::string(kScreenWinAddress), [texts](GameObject& root) { BuildScreenWin(root, texts); });
    for (std::string_view address : {kScreenGameAddress, kScreenWinAddress}) {
        engine.assets().add_template(std::string(address));
    }
}

void UnregisterGameScreenTemplates(engine::Engine& engine) {
    for (std::string_view address : {kScreenGameAddress, kScreenWinAddress}) {
        engine.assets().remove(address);
        engine::Templates::remove(address);
    }
}

} // namespace Common::BaseLogic::Game
