// carwash_skins_preview: pictures of the hose skins' screens, for the people who make them.
// Runs the real wash scene (loading bar, bay, vehicle, menu under the top bar), puts the skin
// controller and the two skin screens into it the way the main game wires them, and takes three
// screenshots:
//   shop_skins.png     the shop over the bay, its 3D preview turning the current skin
//   shop_roulette.png  the roulette of a paid unlock half way through
//   unlock_skin.png    the skin unlock screen after a win that filled the progress to 100 %
//   wash_hose.png      with --wash: then washing with the claimed skin on the hose, the jet on
// It can also write a sheet of every skin's icons, unlocked and locked (no window needed).
//
//   carwash_skins_preview [--out DIR] [--icons FILE] [--size WxH] [--assets DIR] [--wash]
//
//   --out DIR     where the screenshots go (default: skins_preview)
//   --icons FILE  only the icon sheet, to FILE
//   --size WxH    the window (default 540x960, the phone shape of the game)
//   --wash        also the wash view with the claimed skin on the hose
//
// Needs a display for the screenshots (Xvfb works: software Mesa gives GL ES 3). The run uses a
// fresh data folder of its own. Exit status: 0 fine, 1 no window / GL / data / screenshot,
// 2 bad options.

#include "core/GameManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Image.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/Settings.h"
#include "engine/services/ads/LocalAdsService.h"
#include "game/screens/VehiclePortraits.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "persistence/DataManager.h"
#include "scenes/MainGame.h"
#include "core/types/SceneNames.h"
#include "scenes/Scenes.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"
#include "skins/SkinIcon.h"
#include "skins/SkinScreens.h"
#include "skins/SkinTemplates.h"
#include "gui/GUIController.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace Common::BaseLogic;
using Skins::TypeSkinHoseEnum;

namespace {

struct Options {
    std::string out = "skins_preview";
    std::string icons;
    std::string assets;
    int width = 540, height = 960;
    bool wash = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--wash") {
            o.wash = true;
        } else if ((a == "--out" || a == "--icons" || a == "--assets" || a == "--size") && v) {
            ++i;
            if (a == "--out") o.out = v;
            if (a == "--icons") o.icons = v;
            if (a == "--assets") o.assets = v;
            if (a == "--size" && std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return false;
        } else {
            return false;
        }
    }
    return o.width > 0 && o.height > 0;
}

// [SECTION] the icon sheet

bool WriteIconSheet(const std::string& path) {
    const int cell = 200, columns = 6;
    const int rows = (Skins::SkinHoseCount + columns - 1) / columns * 2;
    engine::render::Image sheet;
    sheet.width = cell * columns;
    sheet.height = cell * rows;
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 4);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = 237, sheet.rgba[i + 1] = 244, sheet.rgba[i + 2] = 255, sheet.rgba[i + 3] = 255;
    }
    for (int i = 0; i < Skins::SkinHoseCount; ++i) {
        const auto name = std::string(Skins::SkinName(static_cast<TypeSkinHoseEnum>(i)));
        auto model = Skins::SkinModelReader::Load(engine::Paths::assets_dir() / "skins" / "models" / (name + ".json"));
        if (!model) return false;
        for (int locked = 0; locked < 2; ++locked) {
            const auto picture = Skins::SkinIconPainter::Paint(*model, locked != 0);
            const int x0 = (i % columns) * cell + (cell - picture.width) / 2;
            const int y0 = ((i / columns) * 2 + locked) * cell + (cell - picture.height) / 2;
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    const glm::vec4 c = picture.At(x, y); // premultiplied
                    auto* p = &sheet.rgba[(static_cast<std::size_t>(y0 + y) * sheet.width + static_cast<std::size_t>(x0 + x)) * 4];
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k] * 255.0f + p[k] * (1.0f - c.a));
                }
            }
        }
    }
    return sheet.write_png(path);
}

// [SECTION] the screens in the wash scene

struct Run {
    std::string out;
    bool wash = false;
    bool done = false;
    bool failed = false;
};

void Shot(Run& run, const std::string& name) {
    const std::string path = (std::filesystem::path(run.out) / name).string();
    engine::render::FrameCapture::request(path, [&run](bool ok, const std::string& where) {
        if (ok) engine::Log::info("Took screenshot to: " + where);
        else run.failed = true;
    });
}

// A player some levels in: money to spend, a few skins of each kind, a target three quarters full.
void PrepareSave() {
    auto& data = Data::DataManager::Instance();
    data.SetMoney(1250);
    for (auto skin : {TypeSkinHoseEnum::Skin3, TypeSkinHoseEnum::Skin6, TypeSkinHoseEnum::Skin7}) data.UnlockSkin(skin);
    data.SetCurrentTypeSkin(TypeSkinHoseEnum::Skin3);
    data.SetTargetSkinUnlock(TypeSkinHoseEnum::Skin8);
    data.AddedPercentUnlockSkin(75.0f);
}

engine::Routine Script(Run& run) {
    auto menuShown = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto* menu = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return menu && menu->IsShowed();
    };
    // A player who has won a level before: the level starts on the menu.
    std::function<bool()> dataUp = [] { return Data::DataManager::IsAwake() && Data::DataManager::Instance().Loaded(); };
    co_await engine::wait_until(dataUp);
    Data::DataManager::Instance().SetIdLevel(1);
    std::function<bool()> menuUp = menuShown;
    co_await engine::wait_until(menuUp);
    co_await engine::wait_real_seconds(0.5f);
    auto games = engine::World::current().find_objects_of_type<Scenes::MainGame>();
    if (games.empty()) {
        run.failed = run.done = true;
        co_return;
    }
    engine::Ref<Scenes::MainGame> game(games.front());
    PrepareSave();

    // The skin controller and both screens as the main game made and wired them.
    engine::Ref<Skins::SkinHoseController> skins(game->SkinHoseController());
    auto& gui = UI::GUIController::Instance();
    auto* shop = gui.FoundScreen<Skins::ScreenShopHoseSkin>();
    auto* unlock = gui.FoundScreen<Skins::ScreenUnlockSkin>();
    if (!shop || !unlock || !skins) {
        run.failed = run.done = true;
        co_return;
    }
    engine::Ref<Skins::ScreenShopHoseSkin> shopRef(shop);

    // The menu's shop button.
    game->ShowShop();
    co_await engine::wait_real_seconds(1.2f);
    Shot(run, "shop_skins.png");
    co_await engine::wait_real_seconds(0.2f);

    // A paid unlock: the roulette half way.
    if (shopRef) shopRef->BuySkin();
    co_await engine::wait_real_seconds(1.45f);
    Shot(run, "shop_roulette.png");
    std::function<bool()> rouletteOver = [shopRef] { return !shopRef || !shopRef->IsRouletteRunning(); };
    co_await engine::wait_until(rouletteOver);
    co_await engine::wait_real_seconds(0.6f);
    gui.HideScreen<Skins::ScreenShopHoseSkin>();

    // A won level that fills the progress: every screen goes, the unlock screen comes.
    co_await engine::wait_real_seconds(0.5f);
    gui.HideAll();
    skins->AddPercentUnlockSkin();
    if (skins->IsUnlockScreenDue()) {
        engine::Task<void> prepare = Skins::InitUnlockScreen(*unlock, *skins, [] {});
        co_await prepare;
        gui.ShowScreen<Skins::ScreenUnlockSkin>(false);
        co_await engine::wait_real_seconds(4.6f);
        Shot(run, "unlock_skin.png");
        co_await engine::wait_real_seconds(0.2f);
        if (unlock->_openUnlockSkinFreeButton) unlock->OpenUnlockSkinFree();
    } else {
        run.failed = true;
    }
    if (run.wash && game) {
        // The claimed skin goes on the hose as the next level would put it there.
        skins->SpawnSkin(skins->GetCurrentSkin());
        gui.ShowScreen<UI::ScreenTop>(false);
        game->PlayGame();
        co_await engine::wait_real_seconds(1.5f);
        auto& input = engine::Engine::current().input();
        const int hook = engine::Engine::current().add_hook(engine::FramePhase::Input, [&input] {
            input.set_mouse_position({250.0f, 470.0f});
            input.set_mouse_button(0, true);
        });
        co_await engine::wait_real_seconds(1.2f);
        Shot(run, "wash_hose.png");
        co_await engine::wait_real_seconds(0.1f);
        engine::Engine::current().remove_hook(hook);
    }
    co_await engine::wait_real_seconds(0.2f);
    run.done = true;
}

int RunScreens(const Options& o) {
    std::filesystem::create_directories(o.out);
    const auto data = std::filesystem::temp_directory_path() / ("carwash_skins_preview_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::PlatformOptions po;
    po.title = "Car Wash - skins";
    po.fixed_step = true;
    po.width = o.width;
    po.height = o.height;
    po.data_dir = data;
    po.frames = 60 * 60 + 1;
    int code = 0;
    {
        auto platform = engine::Platform::start(po);
        if (!platform) return 1;
        engine::Engine& engine = platform->engine();
        engine.set_settings(std::make_unique<engine::Settings>(data / "settings.json"));
        engine::ads::LocalAdsService ads(
            engine, engine::ads::LocalAdsSettings::load_file(engine::Paths::assets_dir() / "ads" / "local_ads.json"));
        Scenes::RegisterAll(engine);
        platform->before_scene([](engine::render::Renderer& r) { Game::VehiclePortraits::Shared().Draw(r); });
        Run run;
        run.out = o.out;
        run.wash = o.wash;
        if (!engine.scenes().load_first(Scenes::kLoading)) code = 1;
        auto* driver = engine::GameObject::create("SkinsPreview");
        engine::dont_destroy_on_load(driver);
        engine::start_routine(driver, Script(run));
        // One frame more after the script is done, so its last picture is written.
        bool last = false;
        while (code == 0 && !last && platform->step()) last = run.done;
        if (!run.done || run.failed) code = 1;
    }
    std::filesystem::remove_all(data);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    engine::Paths::set_executable(argv[0]);
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: carwash_skins_preview [--out DIR] [--icons FILE] [--size WxH] [--assets DIR]\n");
        return 2;
    }
    if (!o.assets.empty()) engine::Paths::set_assets_dir(o.assets);
    if (!o.icons.empty()) return WriteIconSheet(o.icons) ? 0 : 1;
    return RunScreens(o);
}
