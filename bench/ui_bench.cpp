// One frame of a menu-like UI (about 200 elements, 30 texts, over three canvases: screen, top bar,
// popup) with the null renderer: the engine's frame, the UI's pointer dispatch and layout pass,
// and handing the batches to the renderer. Reported as time per frame and as a share of a 60 Hz
// frame (16.7 ms). Cases: nothing changes; the coin counter changes every frame (the top bar
// rebuilds); every canvas rebuilds every frame (layout and batching of the whole UI).

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;

constexpr double kFrameSeconds = 1.0 / 60.0;

struct MenuUi {
    std::vector<Canvas*> canvases;
    Text* coins = nullptr;
    int elements = 0;
    int texts = 0;
};

// Counts the elements and texts under a canvas.
void count(Transform& t, MenuUi& ui) {
    ++ui.elements;
    if (t.game_object().get_component<Text>()) ++ui.texts;
    for (Transform* c : t.children()) count(*c, ui);
}

MenuUi build_menu() {
    MenuUi ui;
    Canvas* screen = WidgetFactory::canvas("Screen", 0);
    Canvas* bar = WidgetFactory::canvas("TopBar", 10);
    Canvas* popup = WidgetFactory::canvas("Popup", 100);
    ui.canvases = {screen, bar, popup};

    // The top bar: coins, level, settings.
    Image* money = WidgetFactory::image(&bar->game_object(), "Money", "pill", Palette::kBar, {330, 96});
    rect_of(&money->game_object())->place({0, 1}, {0, 1}, {96, -64}, {330, 96});
    WidgetFactory::image(&money->game_object(), "Coin", "coin", {1, 1, 1, 1}, {118, 118});
    ui.coins = WidgetFactory::label(&money->game_object(), "12.0K", 56);
    auto gear = WidgetFactory::round_button(&bar->game_object(), "icon_gear", Palette::kBlue, 120);
    rect_of(&gear.face->game_object())->place({1, 1}, {1, 1}, {-40, -50}, {120, 120});

    // The screen: a title, a grid of shop cards with icons, prices and buttons, the play button.
    WidgetFactory::label(&screen->game_object(), "CAR WASH", 140);
    for (int i = 0; i < 15; ++i) {
        Image* card = WidgetFactory::card(&screen->game_object(), {300, 300});
        rect_of(card->game_object().parent())->place({0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {-340.0f + (i % 3) * 340.0f, 500.0f - (i / 3) * 330.0f}, {300, 300});
        Image* icon = WidgetFactory::image(&card->game_object(), "Icon", "icon_brush", Palette::kPurple, {140, 140});
        rect_of(&icon->game_object())->set_anchored_position({0, 40});
        if (i < 9) {
            Text* name = WidgetFactory::label(&card->game_object(), "Skin " + std::to_string(i + 1), 40, Palette::kInk, false);
            rect_of(&name->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -10}, {280, 50});
        }
        auto buy = WidgetFactory::button(&card->game_object(), "1.5K", Palette::kGreen, {220, 80}, "coin");
        rect_of(&buy.face->game_object())->set_anchored_position({0, -90});
    }
    // Level progress, and a bottom bar of round buttons.
    auto progress = WidgetFactory::progress_bar(&screen->game_object(), Palette::kYellow, {660, 60});
    rect_of(&progress.frame->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -400}, {660, 60});
    progress.fill->set_fill_amount(0.6f);
    for (int i = 0; i < 8; ++i) {
        Image* star = WidgetFactory::image(&screen->game_object(), "Star", i < 5 ? "star" : "circle", {1, 1, 1, 1}, {60, 60});
        rect_of(&star->game_object())->place({0.5f, 1}, {0.5f, 0.5f}, {-280.0f + i * 80.0f, -480}, {60, 60});
    }
    const char* nav[] = {"icon_home", "icon_garage", "icon_car", "icon_flag", "icon_brush"};
    for (int i = 0; i < 5; ++i) {
        auto b = WidgetFactory::round_button(&screen->game_object(), nav[i], Palette::kOrange, 130);
        rect_of(&b.face->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {-400.0f + i * 200.0f, 120}, {130, 130});
    }
    auto play = WidgetFactory::button(&screen->game_object(), "PLAY", Palette::kGreen, {600, 190}, "icon_play");
    rect_of(&play.face->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {0, 380}, {600, 190});

    // The settings popup: dimmer, card, rows with switches and a slider.
    WidgetFactory::dim(&popup->game_object());
    Image* card = WidgetFactory::card(&popup->game_object(), {920, 1000});
    for (int i = 0; i < 4; ++i) {
        Image* row = WidgetFactory::image(&card->game_object(), "Row", "pill", Palette::kCardTint, {820, 124});
        rect_of(&row->game_object())->set_anchored_position({0, 300.0f - i * 150.0f});
        WidgetFactory::label(&row->game_object(), "Music", 50, Palette::kInk, false);
        if (i < 3) WidgetFactory::toggle(&row->game_object(), i % 2 == 0);
        else WidgetFactory::slider(&row->game_object(), Palette::kGreen);
    }
    WidgetFactory::button(&card->game_object(), "OK", Palette::kGreen, {420, 150});
    for (Canvas* c : ui.canvases) count(c->transform(), ui);
    return ui;
}

void run(benchmark::State& state, int mode) {
    Log::set_console(false);
    {
        Engine eng{std::make_unique<engine::HeadlessSoundService>()};
        UiSystem::Options options;
        options.assets_dir = "assets";
        UiSystem ui(eng, options);
        ui.set_screen_size({1080, 1920});
        render::NullRenderer renderer;
        MenuUi menu = build_menu();
        eng.tick(static_cast<float>(kFrameSeconds));
        eng.tick(static_cast<float>(kFrameSeconds));
        long long money = 12000;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (mode == 1) menu.coins->set_text(std::to_string(++money));
            if (mode == 2) {
                for (Canvas* c : menu.canvases) c->force_rebuild();
            }
            eng.tick(static_cast<float>(kFrameSeconds));
            renderer.begin_frame(1080, 1920);
            ui.render(renderer);
            renderer.end_frame();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["elements"] = menu.elements;
        state.counters["texts"] = menu.texts;
        state.counters["quads"] = static_cast<double>(ui.stats().quads);
        state.counters["draws"] = renderer.stats().draw_calls;
        // Time a frame over the frame budget, in per cent.
        state.counters["pct_of_16.7ms"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
    }
    Log::set_console(true);
}

void BM_UiMenuFrameUnchanged(benchmark::State& state) { run(state, 0); }
void BM_UiMenuFrameCounterChanges(benchmark::State& state) { run(state, 1); }
void BM_UiMenuFrameFullRebuild(benchmark::State& state) { run(state, 2); }

BENCHMARK(BM_UiMenuFrameUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiMenuFrameCounterChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiMenuFrameFullRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
