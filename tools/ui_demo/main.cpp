// ui_demo: a sample screen of the game's UI in a 540 x 960 window: the top bar with the coin
// counter, the menu with a big PLAY button, a settings popup with two switches and a slider, a
// toast, and texts in the six languages of the game.
//
//   ui_demo [--show menu|settings|toast|sprites] [--screenshot out.png] [--frames N] [--width W --height H]
//           [--tap X,Y,FRAME]...
//
// With --screenshot the frame N (default 30) is written as a PNG and the demo quits. --tap
// presses the mouse at window pixel (X, Y) (origin top-left) on FRAME and lifts it on the next
// frame, to try the controls without a hand on the mouse. Run it from the build folder (it reads
// assets/fonts there) or set CARWASH_ASSETS.

#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a mock game screen out of stock widgets and runs it in a window, or for a set number of
// frames when a picture is wanted. The command line is parsed first, then the platform starts, and
// the builders make one canvas per layer. Each builder stores the widgets that move later in a
// shared Demo, which button callbacks also read and change. A hook after each update animates
// those widgets without checking the pointers, so the menu and the top bar must be built before
// the platform runs. A second hook, after drawing, saves the requested frame, and its outcome
// becomes the exit status.
struct Options {
    std::string show = "menu";
    std::string screenshot;
    long frames = 0;
    int width = 540;
    int height = 960;
    std::vector<ScriptedTap> taps;
};

// Returns false on the first bad option, and main then exits with 2. Numbers go through atol and
// atoi, so text that is no number becomes 0, and the value of --show is not checked here: anything
// but the known words ends up showing the plain menu.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it. It runs only after the option's name
        // has matched, thanks to the && in the chain below. When no argument is left it gives
        // null, the match fails, and the option drops through to the final else, which reports it
        // as incomplete.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--show" && (v = next())) o.show = v;
        else if (a == "--screenshot" && (v = next())) o.screenshot = v;
        else if (a == "--frames" && (v = next())) o.frames = std::atol(v);
        else if (a == "--width" && (v = next())) o.width = std::atoi(v);
        else if (a == "--height" && (v = next())) o.height = std::atoi(v);
        else if (a == "--tap" && (v = next())) {
            ScriptedTap t{};
            // All three numbers must be read: "270,770" without a frame gives 2 and rejects the
            // whole command line.
            if (std::sscanf(v, "%d,%d,%lld", &t.x, &t.y, &t.frame) != 3) return false;
            o.taps.push_back(t);
        } else {
            std::fprintf(stderr, "ui_demo: unknown or incomplete option '%s'\n", a.c_str());
            return false;
        }
    }
    // Done after the loop so that the order of --frames and --screenshot doesn't matter. Without a
    // screenshot, frames keeps the value given, or 0.
    if (!o.screenshot.empty() && o.frames <= 0) o.frames = 30;
    return true;
}

// The short money form: 12345 -> "12.3K".
std::string short_money(long long v) {
    const char* units[] = {"", "K", "M", "B"};
    int u = 0;
    double d = static_cast<double>(v);
    // Stops at the last unit, so 5,000,000,000,000 stays "5000B" and units is not read past its
    // end. Negative amounts never enter the loop and are printed whole.
    while (d >= 1000.0 && u < 3) {
        d /= 1000.0;
        ++u;
    }
    char buf[32];
    if (u == 0) std::snprintf(buf, sizeof buf, "%lld", v);
    else if (d < 10) std::snprintf(buf, sizeof buf, "%.2f%s", std::floor(d * 100) / 100, units[u]);
    else if (d < 100) std::snprintf(buf, sizeof buf, "%.1f%s", std::floor(d * 10) / 10, units[u]);
    else std::snprintf(buf, sizeof buf, "%.0f%s", std::floor(d), units[u]);
    return buf;
}

// [SECTION] the sample screens

struct Demo {
    // The pointers are set by the builders and point at widgets in the canvases; Demo doesn't
    // delete them. Callbacks keep a reference to the Demo itself, so it has to stay in place while
    // the platform runs.
    Text* coins = nullptr;
    // The real balance, which the buttons change and test at once.
    long long money = 12000;
    // The amount on the counter, which trails money. It starts equal to it, so nothing counts up
    // at launch.
    long long shown = 12000;
    RectTransform* play = nullptr;
    Image* progress = nullptr;
    Image* timer = nullptr;
    GameObject* settings = nullptr;
    CanvasGroup* settings_group = nullptr;
};

void build_background(Canvas* canvas) {
    GameObject* root = &canvas->game_object();
    GameObject* sky = WidgetFactory::group(root, "Sky");
    auto* img = sky->add_component<Image>();
    img->set_gradient({0.42f, 0.78f, 1.0f, 1.0f}, {0.80f, 0.94f, 1.0f, 1.0f});
    // Decoration is taken out of hit testing here and below, so that it doesn't catch taps.
    img->set_raycast_target(false);
    // Soft bubbles drifting in the sky.
    const glm::vec3 bubbles[] = {{140, 1480, 260}, {940, 1600, 220}, {900, 1000, 300}, {170, 880, 200}, {560, 1780, 120}};
    // Each entry holds the centre's x and y, measured from the bottom left corner, and the
    // diameter in z.
    for (const glm::vec3& b : bubbles) {
        Image* g = WidgetFactory::image(root, "Bubble", "glow", {1, 1, 1, 0.45f}, {b.z, b.z});
        rect_of(&g->game_object())->place({0, 0}, {0.5f, 0.5f}, {b.x, b.y}, {b.z, b.z});
        g->set_raycast_target(false);
    }
    // The wash bay floor with the car on it, where the 3D scene will be.
    Image* floor = WidgetFactory::image(root, "Floor", "", {1, 1, 1, 1}, {0, 600});
    // The anchors span the parent's width, so the width of 0 given above means no difference from
    // the parent: the floor is as wide as the canvas and 600 high.
    rect_of(&floor->game_object())->set_anchors({0, 0}, {1, 0});
    rect_of(&floor->game_object())->set_pivot({0.5f, 0});
    floor->set_gradient({0.55f, 0.64f, 0.78f, 1.0f}, {0.36f, 0.43f, 0.56f, 1.0f});
    floor->set_raycast_target(false);
    Image* pad = WidgetFactory::image(root, "Turntable", "circle", {0.30f, 0.36f, 0.48f, 1.0f}, {720, 170});
    // Centred at 600, the height of the floor, so the disc straddles the floor's top edge. A new
    // floor height needs this changed too.
    rect_of(&pad->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {0, 600}, {720, 170});
    pad->set_raycast_target(false);
    Image* car = WidgetFactory::image(root, "Car", "icon_car", {0.98f, 0.36f, 0.36f, 1.0f}, {470, 470});
    rect_of(&car->game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 470}, {470, 470});
    car->set_raycast_target(false);
    const glm::vec3 drops[] = {{-350, 790, 100}, {340, 820, 80}, {-250, 690, 56}};
    for (const glm::vec3& d : drops) {
        Image* drop = WidgetFactory::image(root, "Drop", "droplet", {1, 1, 1, 1}, {d.z, d.z});
        rect_of(&drop->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {d.x, d.y}, {d.z, d.z});
        drop->set_raycast_target(false);
    }
}

void build_top_bar(Canvas* canvas, Demo& demo) {
    GameObject* root = &canvas->game_object();
    // Coin counter: a translucent pill with the coin over its left end.
    Image* pill = WidgetFactory::image(root, "Money", "pill", Palette::kBar, {330, 96});
    pill->set_type(Image::Type::Sliced);
    pill->set_border_scale(1.5f);
    rect_of(&pill->game_object())->place({0, 1}, {0, 1}, {96, -64}, {330, 96});
    Image* coin = WidgetFactory::image(&pill->game_object(), "Coin", "coin", {1, 1, 1, 1}, {118, 118});
    rect_of(&coin->game_object())->place({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {118, 118});
    Text* amount = WidgetFactory::label(&pill->game_object(), "0", 56);
    // The insets keep the number clear of its neighbours. The coin is 118 wide and centred on the
    // left end, so it reaches 59 into the pill; the plus button is 70 wide and centred 6 inside
    // the right end, so it reaches 41.
    rect_of(&amount->game_object())->stretch({66, 0, 70, 0});
    demo.coins = amount;
    auto plus = WidgetFactory::round_button(&pill->game_object(), "icon_plus", Palette::kGreen, 70);
    rect_of(&plus.face->game_object())->place({1, 0.5f}, {0.5f, 0.5f}, {-6, 0}, {70, 70});
    // Only the balance changes here; the hook in main moves the counter after it. Six presses take
    // 12000 to 21000, past the 20000 that PLAY asks for.
    plus.button->on_click.set([&demo] { demo.money += 1500; });

    // Level in the middle.
    Image* level = WidgetFactory::image(root, "Level", "pill", Palette::kBar, {250, 84});
    level->set_type(Image::Type::Sliced);
    // Shifted 110 to the right to clear the money pill. On a canvas 1080 wide the plus button ends
    // at 455, while a pill 250 wide in the exact middle would start at 415.
    rect_of(&level->game_object())->place({0.5f, 1}, {0.5f, 1}, {110, -70}, {250, 84});
    Text* level_text = WidgetFactory::label(&level->game_object(), "LEVEL 12", 44);
    rect_of(&level_text->game_object())->stretch({20, 0, 20, 0});

    // Settings: a round blue button.
    auto gear = WidgetFactory::round_button(root, "icon_gear", Palette::kBlue, 120);
    rect_of(&gear.face->game_object())->place({1, 1}, {1, 1}, {-40, -50}, {120, 120});
    // The popup is built after this bar, so demo.settings is still null here. The callback holds
    // the Demo by reference and reads the pointer only when clicked.
    gear.button->on_click.set([&demo] {
        demo.settings->set_active(true);
        demo.settings_group->show();
    });
}

void build_menu(Canvas* canvas, Demo& demo) {
    GameObject* root = &canvas->game_object();
    Text* title = WidgetFactory::label(root, "CAR WASH", 150, {1, 1, 1, 1}, true, {0.09f, 0.32f, 0.72f, 1.0f});
    rect_of(&title->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -185}, {1000, 190});
    Text* subtitle = WidgetFactory::label(root, "Wash &amp; Shine!", 60, Palette::kYellow, true, {0.55f, 0.25f, 0.02f, 1.0f});
    rect_of(&subtitle->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -365}, {900, 90});

    // Wash progress with a label.
    auto bar = WidgetFactory::progress_bar(root, Palette::kYellow, {660, 60});
    rect_of(&bar.frame->game_object())->place({0.5f, 1}, {0.5f, 1}, {-20, -478}, {660, 60});
    // The hook in main sets the fill amount, so the bar has its final length only once a frame has
    // been updated.
    demo.progress = bar.fill;
    Image* star = WidgetFactory::image(&bar.frame->game_object(), "Star", "star", {1, 1, 1, 1}, {110, 110});
    rect_of(&star->game_object())->place({1, 0.5f}, {0.5f, 0.5f}, {0, 4}, {110, 110});

    // A card with the greeting in the six languages of the game.
    Image* card = WidgetFactory::card(root, {860, 440});
    // The factory returns the inner image of the card. Its parent is the whole widget, so the
    // parent is what gets placed, while the contents go into the inner image.
    GameObject* card_go = card->game_object().parent();
    rect_of(card_go)->place({0.5f, 1}, {0.5f, 1}, {0, -590}, {860, 440});
    Image* header = WidgetFactory::image(&card->game_object(), "Header", "card", Palette::kHeader, {0, 96});
    header->set_type(Image::Type::Sliced);
    header->set_gradient({1, 1, 1, 1}, {0.85f, 0.88f, 0.95f, 1});
    RectTransform* hrt = rect_of(&header->game_object());
    hrt->set_anchors({0, 1}, {1, 1});
    hrt->set_pivot({0.5f, 1});
    hrt->set_size_delta({0, 96});
    WidgetFactory::label(&header->game_object(), "LANGUAGES", 48, {1, 1, 1, 1}, true, {0.05f, 0.22f, 0.55f, 1.0f});
    const char* lines[][2] = {{"EN", "Let's wash the car!"},   {"RU", "Давай помоем машину!"},
                              {"CN", "一起来洗车吧！"},          {"JP", "車を洗おう！"},
                              {"DE", "Lass uns das Auto waschen!"}, {"PT", "Vamos lavar o carro!"}};
    for (int i = 0; i < 6; ++i) {
        // The rows hang from the card's top, 52 apart: the first is centred at -128, below the 96
        // high header, and the sixth at -388, which still fits the card's 440. A seventh would be
        // centred at -440, on the bottom edge.
        const float y = -128.0f - i * 52.0f;
        Image* tag = WidgetFactory::image(&card->game_object(), "Tag", "pill", i % 2 ? Palette::kOrange : Palette::kPurple, {78, 44});
        tag->set_type(Image::Type::Sliced);
        tag->set_border_scale(0.8f);
        rect_of(&tag->game_object())->place({0, 1}, {0, 0.5f}, {50, y}, {78, 44});
        WidgetFactory::label(&tag->game_object(), lines[i][0], 28);
        GameObject* row = create_ui_object("Line", &card->game_object());
        rect_of(row)->place({0, 1}, {0, 0.5f}, {150, y}, {670, 52});
        auto* t = row->add_component<Text>();
        t->set_text(lines[i][1]);
        t->set_font_size(38);
        t->set_bold(true);
        t->set_color(Palette::kInk);
        t->set_alignment(Text::HAlign::Left, Text::VAlign::Middle);
        // Lets a long translation shrink from 38 down to 24 to fit the 670 wide row.
        t->set_best_fit(true, 24);
        t->set_raycast_target(false);
    }

    // The big PLAY button, and the shop and garage beside it.
    auto play = WidgetFactory::button(root, "PLAY", Palette::kGreen, {600, 190}, "icon_play");
    // The pivot is the button's centre because the hook in main scales this rect, and the pulse
    // should grow evenly to all sides.
    rect_of(&play.face->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {0, 380}, {600, 190});
    demo.play = rect_of(&play.face->game_object());
    play.button->on_click.set([&demo] {
        // Tests the real balance, not the counter, so a tap while the counter is still running
        // gets the right answer.
        if (demo.money < 20000) Toast::show("Not enough money!");
        else Toast::show("Let's go!");
    });
    auto shop = WidgetFactory::round_button(root, "icon_brush", Palette::kPurple, 150);
    rect_of(&shop.face->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {-400, 380}, {150, 150});
    auto garage = WidgetFactory::round_button(root, "icon_garage", Palette::kOrange, 150);
    rect_of(&garage.face->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {400, 380}, {150, 150});
    shop.button->on_click.set([] { Toast::show("Skin shop opens soon"); });
    garage.button->on_click.set([] { Toast::show("Garage: 3 stages left"); });

    // The video offer, with a radial timer of how long it stays.
    auto video = WidgetFactory::button(root, "2X COINS", Palette::kOrange, {470, 130}, "icon_video");
    rect_of(&video.face->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {470, 130});
    Image* ring_bg = WidgetFactory::image(&video.face->game_object(), "TimerBack", "circle", Palette::darker(Palette::kOrange, 0.7f), {76, 76});
    rect_of(&ring_bg->game_object())->place({1, 0.5f}, {0.5f, 0.5f}, {0, 6}, {76, 76});
    ring_bg->set_raycast_target(false);
    Image* ring = WidgetFactory::image(&ring_bg->game_object(), "Timer", "circle", {1, 1, 1, 0.95f}, {60, 60});
    // The fill amount that the hook in main sets each frame shows only on an image of the Filled
    // type.
    ring->set_type(Image::Type::Filled);
    ring->set_fill_method(Image::FillMethod::Radial360);
    ring->set_fill_origin(Image::FillOrigin::Top);
    ring->set_raycast_target(false);
    demo.timer = ring;
    video.button->on_click.set([] { Toast::show("Watch a video for 2x coins"); });
}

// Builds one line of the settings popup with its icon and name at the left, and returns the row so
// that the caller can put a control at the right. The children's names "Badge" and "Name" matter:
// build_settings finds them by these names in the volume row.
GameObject* setting_row(GameObject* parent, const char* icon, const char* name, float y, const glm::vec4& color) {
    Image* row = WidgetFactory::image(parent, name, "pill", Palette::kCardTint, {0, 124});
    row->set_type(Image::Type::Sliced);
    row->set_border_scale(1.9f);
    row->set_raycast_target(false);
    RectTransform* rt = rect_of(&row->game_object());
    rt->set_anchors({0, 1}, {1, 1});
    // With the pivot on the top edge, y is where the row starts, and a taller row grows downwards
    // only.
    rt->set_pivot({0.5f, 1});
    // The width is relative to the parent: 90 less than the card, which leaves 45 free on each
    // side.
    rt->set_size_delta({-90, 124});
    rt->set_anchored_position({0, y});
    Image* badge = WidgetFactory::image(&row->game_object(), "Badge", "circle", color, {92, 92});
    rect_of(&badge->game_object())->place({0, 0.5f}, {0, 0.5f}, {18, 0}, {92, 92});
    Image* ic = WidgetFactory::image(&badge->game_object(), "Icon", icon, {1, 1, 1, 1}, {60, 60});
    ic->set_preserve_aspect(true);
    GameObject* label = create_ui_object("Name", &row->game_object());
    rect_of(label)->place({0, 0.5f}, {0, 0.5f}, {134, 0}, {380, 80});
    auto* t = label->add_component<Text>();
    t->set_text(name);
    t->set_font_size(50);
    t->set_bold(true);
    t->set_color(Palette::kInk);
    t->set_alignment(Text::HAlign::Left);
    t->set_raycast_target(false);
    return &row->game_object();
}

void build_settings(Canvas* canvas, Demo& demo) {
    GameObject* root = &canvas->game_object();
    demo.settings = root;
    // Sits on the canvas root, the same object that the buttons switch on and off, so it covers
    // the whole popup.
    demo.settings_group = root->add_component<CanvasGroup>();
    // Added before the card, so it lies behind it.
    WidgetFactory::dim(root);
    Image* card = WidgetFactory::card(root, {920, 1000});
    GameObject* card_go = card->game_object().parent();
    rect_of(card_go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {920, 1000});
    // A ribbon header over the card's top edge.
    auto ribbon = WidgetFactory::button(card_go, "SETTINGS", Palette::kBlue, {640, 140});
    rect_of(&ribbon.face->game_object())->place({0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {640, 140});
    // The ribbon borrows the look of a button but must not act as one. The transition is turned
    // off as well, so that being disabled doesn't change its colours.
    ribbon.button->set_interactable(false);
    ribbon.button->set_transition(Selectable::Transition::None);

    auto close = WidgetFactory::round_button(card_go, "icon_cross", Palette::kRed, 120);
    rect_of(&close.face->game_object())->place({1, 1}, {0.5f, 0.5f}, {-30, -30}, {120, 120});
    // Closing only deactivates the root. The widgets stay alive, so the switches and the slider
    // keep their positions until the popup is opened again.
    close.button->on_click.set([&demo] { demo.settings->set_active(false); });

    GameObject* body = &card->game_object();
    GameObject* music = setting_row(body, "icon_music", "Music", -130, Palette::kPurple);
    auto music_toggle = WidgetFactory::toggle(music, true);
    rect_of(&music_toggle.track->game_object())->place({1, 0.5f}, {1, 0.5f}, {-26, 0}, {150, 84});
    // The variables named sound belong to the vibration switch; the volume has a row of its own
    // below.
    GameObject* sound = setting_row(body, "icon_vibration", "Vibration", -280, Palette::kOrange);
    auto sound_toggle = WidgetFactory::toggle(sound, false);
    rect_of(&sound_toggle.track->game_object())->place({1, 0.5f}, {1, 0.5f}, {-26, 0}, {150, 84});
    // The switches change no setting: they only raise a toast.
    music_toggle.toggle->on_value_changed.set([](bool on) { Toast::show(on ? "Music on" : "Music off", 1.0f); });
    sound_toggle.toggle->on_value_changed.set([](bool on) { Toast::show(on ? "Vibration on" : "Vibration off", 1.0f); });

    GameObject* volume = setting_row(body, "icon_sound", "Volume", -430, Palette::kGreen);
    rect_of(volume)->set_size_delta({-90, 200});
    rect_of(&volume->get_component<Image>()->game_object())->set_size_delta({-90, 210});
    RectTransform* name = rect_of(volume->transform().find("Name") ? &volume->transform().find("Name")->game_object() : nullptr);
    // The name and the badge were centred vertically by setting_row. Here they hang from the top
    // edge instead, 58 down, which frees the lower part of the row for the slider.
    if (name) name->place({0, 1}, {0, 0.5f}, {134, -58}, {380, 80});
    RectTransform* badge = rect_of(&volume->transform().find("Badge")->game_object());
    badge->place({0, 1}, {0, 0.5f}, {18, -58}, {92, 92});
    auto slider = WidgetFactory::slider(volume, Palette::kGreen, {700, 64});
    // The slider is placed by its track's parent, so that the parts beside the track move along
    // with it.
    rect_of(&slider.track->game_object().parent()->transform().game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 26}, {700, 64});
    // The start value and the "70%" text below are set separately, since no change is reported for
    // it. Change both together.
    slider.slider->set_value_without_notify(0.7f);
    Text* percent = WidgetFactory::label(volume, "70%", 44, Palette::kInk, false);
    rect_of(&percent->game_object())->place({1, 1}, {1, 0.5f}, {-40, -58}, {200, 70});
    percent->set_alignment(Text::HAlign::Right);
    slider.slider->on_value_changed.set([percent](float v) {
        // Rounding instead of cutting makes 0.696 read 70%, not 69%.
        percent->set_text(std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
    });

    // The policy line with its link, and the OK button.
    GameObject* policy = create_ui_object("Policy", body);
    rect_of(policy)->place({0.5f, 0}, {0.5f, 0}, {0, 240}, {800, 110});
    auto* pt = policy->add_component<Text>();
    pt->set_text("Read our <link=\"https://example.com/privacy\"><#0099ff>Privacy Policy</color></link> &amp; terms.");
    pt->set_font_size(40);
    pt->set_color({0.42f, 0.48f, 0.60f, 1.0f});
    // The callback receives the text of the link attribute and only shows it in a toast; no
    // browser is opened.
    policy->add_component<TextLinks>()->on_link_clicked.set([](const std::string& url) { Toast::show("Opening " + url); });
    auto ok = WidgetFactory::button(body, "OK", Palette::kGreen, {420, 150});
    rect_of(&ok.face->game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 70}, {420, 150});
    ok.button->on_click.set([&demo] { demo.settings->set_active(false); });
}

// Every stock sprite with its name, for checking the art.
void build_gallery(Canvas* canvas) {
    GameObject* root = &canvas->game_object();
    GameObject* back = WidgetFactory::group(root, "Back");
    back->add_component<Image>()->set_gradient({0.30f, 0.36f, 0.50f, 1}, {0.16f, 0.20f, 0.30f, 1});
    const std::vector<std::string> names = UiSpriteLibrary::names();
    const int columns = 6;
    // Assumes a canvas 1080 units wide, so each of the six columns gets 180.
    const float cell = 1080.0f / columns;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Centre of the cell. Sprite 7 is in column 1 of row 1, so x is 1.5 * 180 = 270 and y is
        // -90 - 230 = -320.
        const float x = (static_cast<float>(i % columns) + 0.5f) * cell;
        const float y = -90.0f - static_cast<float>(i / columns) * 230.0f;
        const render::Sprite s = UiSystem::current().atlas().get(names[i]);
        // Scales the longer side to 140 and keeps the proportions: a 200 x 100 sprite is shown at
        // 140 x 70.
        const glm::vec2 size = s.size.x > s.size.y ? glm::vec2(140, 140 * s.size.y / s.size.x) : glm::vec2(140 * s.size.x / s.size.y, 140);
        Image* img = WidgetFactory::image(root, names[i], names[i], {1, 1, 1, 1}, size);
        rect_of(&img->game_object())->place({0, 1}, {0.5f, 0.5f}, {x, y}, size);
        // A sprite with a border is meant to be stretched by its middle, so it is drawn the way
        // the widgets use it.
        if (s.border != glm::vec4(0.0f)) img->set_type(Image::Type::Sliced);
        Text* t = WidgetFactory::label(root, names[i], 24, {1, 1, 1, 1}, false);
        // The sprite reaches at most 70 below its centre and the name starts at 80, so they don't
        // touch.
        rect_of(&t->game_object())->place({0, 1}, {0.5f, 0.5f}, {x, y - 100}, {cell - 6, 40});
    }
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    Paths::set_executable(argv[0]);
    PlatformOptions po;
    po.title = "Car Wash UI";
    po.width = opt.width;
    po.height = opt.height;
    po.vsync = opt.screenshot.empty();
    // With a fixed step the animations depend on the frame number rather than on the machine's
    // speed, so the same --frames catches the same moment. Vsync is off then, as there is no need
    // to wait for the display.
    po.fixed_step = !opt.screenshot.empty();
    po.frames = opt.frames;
    po.load_sounds = false;
    po.taps = opt.taps;
    if (const char* assets = std::getenv("CARWASH_ASSETS")) po.assets_dir = assets;
    auto platform = Platform::start(po);
    if (!platform) return 1;
    Engine& engine = platform->engine();
    UiSystem& ui = platform->ui();
    int code = 0;

    // The order of 1000 puts the gallery above all the other canvases. Those are still built,
    // because the hook below uses the widgets stored in demo.
    if (opt.show == "sprites") build_gallery(WidgetFactory::canvas("Gallery", 1000));
    Demo demo;
    build_background(WidgetFactory::canvas("Scene", -10));
    build_menu(WidgetFactory::canvas("Menu", 0), demo);
    build_top_bar(WidgetFactory::canvas("TopBar", 10), demo);
    build_settings(WidgetFactory::canvas("Settings", 100), demo);
    // The popup is built active and hidden only now, once build_settings has stored its root.
    demo.settings->set_active(opt.show == "settings");

    engine.add_hook(FramePhase::AfterUpdate, [&] {
        // The counter counts towards the balance, a fifth of the way a frame.
        if (demo.shown != demo.money) {
            const long long d = demo.money - demo.shown;
            // Below a distance of 10 the counter moves by 1, because a fifth in whole numbers
            // would shrink to 0 and it would stop short. From 12000 to 13500 the first steps are
            // 300 and 240. A falling balance works the same way with negative steps.
            const long long step = std::llabs(d) / 5 > 1 ? d / 5 : (d > 0 ? 1 : -1);
            demo.shown += step;
            if (std::llabs(demo.money - demo.shown) < 2) demo.shown = demo.money;
        }
        demo.coins->set_text(short_money(demo.shown));
        const float t = static_cast<float>(engine.time().unscaled_time());
        // Swings between 0.965 and 1.035 of the normal size, once in about 1.6 seconds.
        demo.play->set_local_scale(glm::vec3(1.0f + 0.035f * std::sin(t * 4.0f)));
        demo.progress->set_fill_amount(0.62f);
        // Runs down from 0.7 to 0 in 14 seconds (0.7 / 0.05) and then starts again; after 4
        // seconds it is at 0.5.
        demo.timer->set_fill_amount(0.7f - std::fmod(t * 0.05f, 0.7f));
    });
    // Only the canvases: the screen behind them is the sky's colour.
    platform->draw_with([&ui](render::Renderer& renderer, glm::ivec2 drawable) {
        renderer.set_clear_color({0.42f, 0.78f, 1.0f, 1.0f});
        renderer.begin_frame(drawable.x, drawable.y);
        ui.render(renderer);
        renderer.end_frame();
    });
    platform->after_draw([&](render::Renderer& renderer) {
        // Compares with frame() + 1 because --frames is a count: for 30 the picture is taken when
        // frame() is 29. The platform gets the same limit, so a different comparison could miss
        // the last frame.
        if (opt.screenshot.empty() || platform->frame() + 1 != opt.frames) return;
        render::Image shot;
        // A failed read skips the writing. Either failure only sets code, which main returns once
        // the run is over.
        if (!renderer.read_pixels(shot) || !shot.write_png(opt.screenshot)) code = 1;
        else std::printf("ui_demo: wrote %s (%dx%d), %zu quads in %zu draws\n", opt.screenshot.c_str(),
                         shot.width, shot.height, ui.stats().quads, ui.stats().draw_commands);
    });
    // Asks for a long stay, so that the toast is still up when a later frame is captured.
    if (opt.show == "toast") Toast::show("Not enough money!", 10.0f);
    platform->run();
    return code;
}
