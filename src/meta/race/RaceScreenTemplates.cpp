/*
 * Builds the race's screen on the root of a new copy and ties that recipe to the screen's address.
 * Registering stores a function that holds the texts; it runs later, for each copy made, and calls
 * BuildScreenGameMetaRace. That adds the screen component first, then has one builder per group
 * create its widgets under a common panel and store the ones the screen needs in the component's
 * fields. ScreenGameMetaRace finds its widgets through those fields alone, so a widget that must
 * change during the race has to be stored there.
 */
#include "meta/race/RaceScreenTemplates.h"

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/runtime/Engine.h"
#include "engine/services/assets/Addressables.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "game/screens/GameScreenTemplates.h"
#include "meta/race/ScreenGameMetaRace.h"

#include <string>

namespace Common::BaseLogic::MetaRace {

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Palette;
using engine::ui::WidgetFactory;
using engine::ui::rect_of;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRoad{0.24f, 0.27f, 0.33f, 1.0f};
constexpr glm::vec4 kDriven{1.0f, 0.80f, 0.20f, 1.0f};

// Places an element's middle at `position` from its anchor (fractions of the parent).
void Place(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // The pivot is the element's middle, so `position` is measured to the middle and not to an
    // edge: anchor {1, 0.5} with position {-62, 0} puts the middle 62 units left of the parent's
    // right edge.
    rect_of(go)->place(anchor, {0.5f, 0.5f}, position, size);
}

// An image that is only looked at. It is no raycast target, so a finger on it still reaches the
// road and steers.
Image* Picture(GameObject* parent, std::string name, std::string_view sprite, const glm::vec4& color, glm::vec2 size) {
    Image* image = WidgetFactory::image(parent, std::move(name), sprite, color, size);
    image->set_raycast_target(false);
    return image;
}

// A named group with its own CanvasGroup, so that everything in it can be faded by one alpha.
engine::ui::CanvasGroup* Panel(GameObject* parent, std::string name) {
    auto* group = WidgetFactory::group(parent, std::move(name))->add_component<engine::ui::CanvasGroup>();
    // Only the back button takes fingers: every other touch is a drag of the road.
    group->set_blocks_raycasts(false);
    return group;
}

// The bar: a dark road strip filling with gold as the car drives, the flag at its end, the
// player's car riding on it.
void BuildProgressBar(GameObject* parent, ProgressViewerRace& viewer) {
    // The numbers fit together along the bar's 720 units. The slider is 600 wide with its middle
    // 40 left of the bar's, so it runs from 20 to 620; the flag's disc is 84 wide with its middle
    // at 658, so it covers 616 to 700. The strip thus ends just at the flag; move or resize one
    // and the other has to follow.
    auto* group = Panel(parent, "ProgressBar");
    GameObject* bar = &group->game_object();
    Place(bar, {0.5f, 1.0f}, {70, -250}, {720, 110});
    viewer._progressTransformCanvasGroup = group;
    group->set_alpha(0.0f);

    // At 760 the backing is wider than the bar itself and stands out 20 units at each end.
    Image* backing = Picture(bar, "Backing", "pill", Palette::kBar, {760, 96});
    backing->set_type(Image::Type::Sliced);
    Place(&backing->game_object(), {0.5f, 0.5f}, {0, 0}, {760, 96});

    auto parts = WidgetFactory::slider(bar, kDriven, {600, 64});
    GameObject* sliderObject = &parts.slider->game_object();
    Place(sliderObject, {0.5f, 0.5f}, {-40, 0}, {600, 64});
    // The slider only displays progress. It is made non-interactable, and its own image and its
    // track stop taking touches, so that a drag starting on the bar steers instead of moving the
    // car icon.
    parts.slider->set_interactable(false);
    if (auto* hit = sliderObject->get_component<Image>()) hit->set_raycast_target(false);
    parts.track->set_color(kRoad);
    parts.track->set_raycast_target(false);
    parts.fill->set_gradient({1.1f, 1.1f, 1.1f, 1.0f}, {0.85f, 0.85f, 0.85f, 1.0f});
    // The handle is the player's car, nose towards the flag.
    parts.handle->set_sprite("icon_car");
    parts.handle->set_preserve_aspect(true);
    rect_of(&parts.handle->game_object())->set_size_delta({92, 92});
    // Sets the start value without telling the slider's listeners, since nothing has been driven
    // yet.
    parts.slider->set_value_without_notify(0.0f);
    viewer._progressSlider = parts.slider;

    Image* flagBack = Picture(bar, "FlagBack", "circle", Palette::kGreen, {84, 84});
    Place(&flagBack->game_object(), {1.0f, 0.5f}, {-62, 0}, {84, 84});
    Image* flag = Picture(&flagBack->game_object(), "Flag", "icon_flag", kWhite, {54, 54});
    flag->set_preserve_aspect(true);
}

// The money of this race: a coin and the sum, at the top right where the top bar leaves room.
void BuildCollected(GameObject* parent, ScreenGameMetaRace& screen) {
    // Unlike the other groups this one keeps its alpha, so the sum can be seen from the start of
    // the race.
    auto* group = Panel(parent, "Collected");
    GameObject* panel = &group->game_object();
    Place(panel, {1.0f, 1.0f}, {-210, -110}, {320, 96});
    Image* pill = Picture(panel, "Pill", "pill", Palette::kBar, {320, 96});
    pill->set_type(Image::Type::Sliced);
    rect_of(&pill->game_object())->stretch();
    Image* coin = Picture(panel, "Coin", "coin", kWhite, {84, 84});
    Place(&coin->game_object(), {0.0f, 0.5f}, {48, 0}, {84, 84});
    auto* sum = WidgetFactory::label(panel, "0", 54, {1.0f, 0.86f, 0.30f, 1.0f});
    // The left inset clears the coin: its middle is at 48 and it is 84 wide, so it ends at 90 and
    // the text begins 10 units later.
    rect_of(&sum->game_object())->stretch({100, 0, 24, 0});
    screen._collectedText = sum;
    screen._collectedPanel = panel;
}

// The steering hint: arrows both ways round the words, breathing slowly so the eye finds it.
void BuildHint(GameObject* parent, ScreenGameMetaRace& screen, const Game::TextLookup& texts) {
    auto* hint = Panel(parent, "SteerHint");
    GameObject* h = &hint->game_object();
    Place(h, {0.5f, 0.0f}, {0, 360}, {900, 130});
    Image* pill = Picture(h, "Pill", "pill", Palette::kBar, {900, 130});
    pill->set_type(Image::Type::Sliced);
    rect_of(&pill->game_object())->stretch();
    Image* left = Picture(h, "Left", "icon_arrow", kWhite, {80, 80});
    Place(&left->game_object(), {0.0f, 0.5f}, {70, 0}, {80, 80});
    // Both arrows use the same sprite; the half turn makes this one point the opposite way.
    left->transform().set_local_euler_angles({0.0f, 0.0f, 180.0f});
    Image* right = Picture(h, "Right", "icon_arrow", kWhite, {80, 80});
    Place(&right->game_object(), {1.0f, 0.5f}, {-70, 0}, {80, 80});
    auto* text = WidgetFactory::label(h, texts(kHintSteerKey), 46);
    text->set_wrap(true);  // a long translation takes two lines
    // Each arrow's middle is 70 from its edge and it is 80 wide, so it ends at 110. The inset of
    // 130 leaves a gap of 20 and a text width of 900 - 260 = 640.
    rect_of(&text->game_object())->stretch({130, 6, 130, 0});
    screen._helperTextCanvasGroup = hint;
    hint->set_alpha(0.0f);
    // Loops without end, 0.8 seconds up and 0.8 back. It changes the scale only, while
    // ShowHelperTutor fades the group's alpha, so the two can run together.
    engine::tween::scale(h->transform(), glm::vec3(1.06f, 1.06f, 1.0f), 0.8f)
        .set_ease(engine::tween::Ease::InOutSine)
        .set_loops(-1, engine::tween::LoopType::Yoyo);
}

// The banner is laid out in full but starts at alpha 0; ShowFinish fades it in and animates its
// scale, so the size and place set here are those it comes to rest at.
void BuildFinishBanner(GameObject* parent, ScreenGameMetaRace& screen, const Game::TextLookup& texts) {
    auto* banner = Panel(parent, "Finish");
    GameObject* b = &banner->game_object();
    Place(b, {0.5f, 0.5f}, {0, 420}, {1000, 220});
    auto* text = WidgetFactory::label(b, texts(kFinishKey), 150, kWhite, true, Palette::darker(Palette::kOrange, 0.5f));
    text->set_bold(true);
    rect_of(&text->game_object())->stretch();
    screen._finishCanvasGroup = banner;
    banner->set_alpha(0.0f);
}

} // namespace

// The component has to exist before the builders run, because they write their widgets into its
// fields.
void BuildScreenGameMetaRace(GameObject& root, const Game::TextLookup& texts) {
    auto* screen = root.add_component<ScreenGameMetaRace>();
    screen->guiLayer = UI::ScreenLayer::Main;
    screen->appearEffect = UI::GUIScreen::EffectType::Alpha;
    screen->fadeEffect = UI::GUIScreen::EffectType::Alpha;
    screen->canvasGroup = root.add_component<engine::ui::CanvasGroup>();
    screen->_buttonClickAudioClip = std::string(Game::kClickSound);
    GameObject* panel = WidgetFactory::group(&root, "Panel");
    screen->panelScreenTransform = panel;

    // Placed straight under the panel and not in a group made by Panel, whose raycasts are turned
    // off: in there the button could not be pressed.
    auto back = WidgetFactory::round_button(panel, "icon_back", Palette::kOrange, 112);
    Place(&back.button->game_object(), {0.0f, 1.0f}, {100, -250}, {112, 112});
    screen->_backButton = back.button;
    BuildProgressBar(panel, screen->_progressViewer);
    BuildCollected(panel, *screen);
    BuildHint(panel, *screen, texts);
    BuildFinishBanner(panel, *screen, texts);
}

// The lookup is settled before the lambda captures it. The capture is by value because the recipe
// runs long after this call has returned.
void RegisterRaceScreenTemplates(engine::Engine& engine, Game::TextLookup texts) {
    texts = Game::OrSharedTexts(std::move(texts));
    engine::Templates::add(std::string(kScreenGameMetaRaceAddress),
                           [texts](GameObject& root) { BuildScreenGameMetaRace(root, texts); });
    engine.assets().add_template(std::string(kScreenGameMetaRaceAddress));
}

// Undoes the registration in reverse order, so that the address never stands for a recipe that is
// already gone.
void UnregisterRaceScreenTemplates(engine::Engine& engine) {
    engine.assets().remove(kScreenGameMetaRaceAddress);
    engine::Templates::remove(kScreenGameMetaRaceAddress);
}

} // namespace Common::BaseLogic::MetaRace
