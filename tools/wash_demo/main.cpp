// carwash_wash_demo: one wash level on its own, for trying the washing and looking at it. A vehicle
// stands on the turntable in the bay, the wash camera frames it, and the mouse (or a finger) sprays:
// press to switch the water on, drag to aim, release to stop. The level runs through the vehicle's
// steps as in the game: each washed step turns the next side into view; the last one ends the run.
//
//   carwash_wash_demo [--vehicle NAME] [--auto] [--frames N] [--headless] [--screenshot FILE@N]...
//                     [--assets DIR] [--size WxH] [--seed N]
//
//   --vehicle NAME       the vehicle (a TypeLevelObjectEnum name; default Taxi)
//   --auto               the demo sprays by itself: it aims at the dirt of the current step through
//                        the same input path as the mouse (pointer moves and button presses)
//   --frames N           stop after N frames (default: until the window closes, or until the last
//                        screenshot; headless: 1200)
//   --headless           no window, no drawing (for timing and for checking that a run washes)
//   --screenshot FILE@N  writes the window's frame N (from 0) to FILE (PNG); may be repeated
//
// Prints the level's progress now and then and "washed in N frames" when the last step is done.
// Exit status: 0 fine, 1 no vehicle or no window, 2 bad options.

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "core/utilities/Random.h"
#include "engine/app/Engine.h"
#include "engine/backend/headless/NullRenderer.h"
#include "engine/backend/sdl/GlesRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/object/GameObject.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderMath.h"
#include "engine/render/scene/SceneComponents.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "engine/services/sound/SoundLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "game/content/ContentNames.h"
#include "game/content/VehicleCatalogue.h"
#include "game/input/InputController.h"
#include "game/level/LevelController.h"
#include "game/wash/WashBay.h"
#include "persistence/DataManager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Game = Common::BaseLogic::Game;
namespace Level = Common::BaseLogic::Game::LevelSystem;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::GameManager;
using Common::BaseLogic::StateGameEnum;

namespace {

struct Shot {
    std::string path;
    long long frame = 0;
};

struct Options {
    std::string vehicle = "Taxi";
    std::string assets;
    bool automatic = false;
    bool headless = false;
    long long frames = 0;
    int width = 540, height = 960;
    unsigned seed = 7;
    std::vector<Shot> shots;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--auto") {
            o.automatic = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (v && a == "--vehicle") {
            o.vehicle = argv[++i];
        } else if (v && a == "--assets") {
            o.assets = argv[++i];
        } else if (v && a == "--frames") {
            o.frames = std::atoll(argv[++i]);
        } else if (v && a == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (v && a == "--size") {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) return false;
        } else if (v && a == "--screenshot") {
            const std::string s = argv[++i];
            const auto at = s.rfind('@');
            if (at == std::string::npos || at == 0) return false;
            o.shots.push_back({s.substr(0, at), std::atoll(s.c_str() + at + 1)});
        } else {
            return false;
        }
    }
    return true;
}

// [SECTION] Head-up display: the level's progress bar, as the game screen shows it

class Hud final : public Level::ILevelListener {
public:
    explicit Hud(int steps) : steps_(steps) {
        using engine::ui::WidgetFactory;
        auto* canvas = WidgetFactory::canvas("Hud", 10);
        auto bar = WidgetFactory::progress_bar(&canvas->game_object(), {0.25f, 0.78f, 0.42f, 1.0f}, {760, 56});
        engine::ui::rect_of(&bar.frame->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -150}, {760, 56});
        fill_ = bar.fill;
        fill_->set_fill_amount(0.0f);
        label_ = WidgetFactory::label(&canvas->game_object(), "", 52);
        engine::ui::rect_of(&label_->game_object())->place({0.5f, 1}, {0.5f, 1}, {0, -230}, {900, 70});
        OnProgressChange(0.0f, 0);
    }
    void OnProgressChange(float progress, int completed) override {
        progress_ = progress;
        fill_->set_fill_amount(progress);
        char text[64];
        std::snprintf(text, sizeof text, "Step %d/%d  %d%%", std::min(completed + 1, steps_), steps_,
                      static_cast<int>(std::floor(progress * 100.0f)));
        label_->set_text(text);
    }
    void OnLevelStageChange(Level::LevelStageEnum) override {}
    [[nodiscard]] float Progress() const { return progress_; }

private:
    int steps_;
    float progress_ = 0.0f;
    engine::ui::Image* fill_ = nullptr;
    engine::ui::Text* label_ = nullptr;
};

// [SECTION] The automatic player

// Aims at the dirt of the current step by moving the pointer as a finger would: it knows, for a
// grid of aims over the allowed range, which texels of the step's surfaces the jet meets there,
// steers towards the nearest aim that still has dirt, and holds the button down while the input
// is free.
class AutoPlayer {
public:
    AutoPlayer(const Game::WashBay& bay, Game::InputController& input, engine::Engine& engine, glm::vec2 screen)
        : bay_(bay), input_(input), engine_(engine), pointer_(screen * 0.5f) {}

    // Called in the input phase of every frame, before the game reads the input.
    void Feed() {
        engine::Input& in = engine_.input();
        const Level::LevelStep* step = bay_.wash->CurrentLevelStep();
        if (step != step_) Prepare(step);
        // The aims are worked out for the step's angle: wait until the turntable stands there.
        const bool turned = step && std::abs(glm::dot(bay_.turntable->transform().rotation(),
                                                      engine::render::euler_degrees(0.0f, step->AngelStep, 0.0f))) > 0.99995f;
        if (input_.IsBlocked() || !turned) {
            if (down_) in.set_mouse_button(0, false);
            down_ = false;
            return;
        }
        if (!down_) {
            in.set_mouse_position(pointer_);
            in.set_mouse_button(0, true);
            down_ = true;
            return;
        }
        const float pitch = input_.Pitch(), yaw = input_.Yaw();
        const bool arrived = std::abs(input_.CurrentPitch() - target_.x) < 0.4f && std::abs(input_.CurrentYaw() - target_.y) < 0.4f;
        if (sweeping_) {
            // Crosshatching the whole aim range, as the washability check does, for the dirt the
            // aims found above do not reach.
            if (std::abs(pitch - target_.x) < 0.05f && std::abs(yaw - target_.y) < 0.05f) {
                if (++sweepIndex_ >= waypoints_.size()) {
                    sweeping_ = false;
                    rounds_ = 0;
                    for (Candidate& c : candidates_) c.spent = 0;
                } else {
                    target_ = waypoints_[sweepIndex_];
                }
            }
        } else {
            if (current_ >= 0 && arrived) {
                // Dirt the water can't reach from here (behind an edge, facing away) must not hold
                // the player: an aim gets a few frames, then it is given up for this round.
                Candidate& c = candidates_[static_cast<std::size_t>(current_)];
                if (++c.spent > 20 || Dirt(c) < 2) {
                    c.spent = 1000;
                    current_ = -1;
                }
            }
            if (current_ < 0) Retarget(pitch, yaw);
        }
        const float speed = 1.5f;  // degrees a frame
        const float dPitch = std::clamp(target_.x - pitch, -speed, speed);
        const float dYaw = std::clamp(target_.y - yaw, -speed, speed);
        const auto& s = input_.AimSettings();
        pointer_ += glm::vec2(dYaw / s.yawSensitivity, -dPitch / s.pitchSensitivity);
        in.set_mouse_position(pointer_);
    }

private:
    struct Candidate {
        glm::vec2 aim;  // pitch, yaw
        engine::paint::PaintSurface* surface = nullptr;
        std::vector<std::uint32_t> texels;
        int spent = 0;  // frames the jet stayed on this aim
    };

    void Prepare(const Level::LevelStep* step) {
        step_ = step;
        candidates_.clear();
        current_ = -1;
        rounds_ = 0;
        sweeping_ = false;
        waypoints_.clear();
        const auto& l = input_.AimSettings();
        bool forth = true;
        for (float p = l.pitchMin; p <= l.pitchMax + 1e-3f; p += 1.0f, forth = !forth) {
            waypoints_.push_back({p, forth ? l.yawMin : l.yawMax});
            waypoints_.push_back({p, forth ? l.yawMax : l.yawMin});
        }
        for (float y = l.yawMin; y <= l.yawMax + 1e-3f; y += 1.0f, forth = !forth) {
            waypoints_.push_back({forth ? l.pitchMin : l.pitchMax, y});
            waypoints_.push_back({forth ? l.pitchMax : l.pitchMin, y});
        }
        Content::VehicleModel* vehicle = bay_.wash->Vehicle();
        if (!step || !vehicle) return;
        std::vector<engine::paint::PaintSurface*> counted;
        for (const auto* s : step->CountedSurfaces()) counted.push_back(s->SurfaceTexture);
        const auto targets = vehicle->PaintTargets(Content::WashAim::TurntableMatrix(step->AngelStep));
        engine::paint::JetPainter probe;
        const auto& limits = input_.AimSettings();
        const float radius = 0.12f;  // inside the brush's reach
        for (float p = limits.pitchMin; p <= limits.pitchMax + 1e-3f; p += 0.75f) {
            for (float y = limits.yawMin; y <= limits.yawMax + 1e-3f; y += 0.75f) {
                const auto hit = probe.cast(bay_.rig.JetAt(p, y), targets);
                if (!hit || std::find(counted.begin(), counted.end(), hit->surface) == counted.end()) continue;
                Candidate c{{p, y}, hit->surface, {}, 0};
                const auto texels = hit->surface->texels();
                for (std::size_t i = 0; i < texels.size(); ++i) {
                    if (glm::distance(texels[i].position, hit->object) < radius) c.texels.push_back(static_cast<std::uint32_t>(i));
                }
                if (!c.texels.empty()) candidates_.push_back(std::move(c));
            }
        }
    }

    [[nodiscard]] static int Dirt(const Candidate& c) {
        int n = 0;
        const auto texels = c.surface->texels();
        for (std::uint32_t i : c.texels) n += c.surface->texel(texels[i].x, texels[i].y) > c.surface->clean_threshold() ? 1 : 0;
        return n;
    }

    void Retarget(float pitch, float yaw) {
        int best = -1;
        float bestScore = 1e9f;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const int dirt = Dirt(candidates_[i]);
            if (dirt < 2 || candidates_[i].spent >= 1000) continue;
            const float share = static_cast<float>(dirt) / static_cast<float>(candidates_[i].texels.size());
            // Near first, and rather where much is still dirty.
            const float score = glm::distance(candidates_[i].aim, glm::vec2(pitch, yaw)) * (1.5f - share);
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        if (best < 0 && !candidates_.empty() && ++rounds_ < 3) {
            // Everything tried once: another round over what is still dirty.
            for (Candidate& c : candidates_) c.spent = 0;
            Retarget(pitch, yaw);
            return;
        }
        if (best < 0) {
            sweeping_ = true;
            sweepIndex_ = 0;
            target_ = waypoints_.front();
            return;
        }
        current_ = best;
        if (best >= 0) target_ = candidates_[static_cast<std::size_t>(best)].aim;
    }

    const Game::WashBay& bay_;
    Game::InputController& input_;
    engine::Engine& engine_;
    glm::vec2 pointer_;
    bool down_ = false;
    const Level::LevelStep* step_ = nullptr;
    std::vector<Candidate> candidates_;
    int current_ = -1;
    int rounds_ = 0;
    std::vector<glm::vec2> waypoints_;  // the crosshatch: rows of yaw strokes, then columns of pitch strokes
    std::size_t sweepIndex_ = 0;
    bool sweeping_ = false;
    glm::vec2 target_{15.0f, 180.0f};
};

// [SECTION] The level

struct Demo {
    Game::WashBay bay;
    Level::LevelController* level = nullptr;
    Game::InputController* input = nullptr;
    std::unique_ptr<Hud> hud;
    std::unique_ptr<AutoPlayer> autoPlayer;
    bool ready = false;
    bool failed = false;
    bool won = false;
    long long wonFrame = -1;
};

engine::Routine Start(Demo& demo, const Options& o, std::shared_ptr<const Content::VehicleCatalogue> catalogue,
                      Level::TypeLevelObjectEnum type, engine::Engine& engine, glm::vec2 screen) {
    auto* manager = engine::GameObject::create("Level");
    demo.level = manager->add_component<Level::LevelController>();
    auto* updater = manager->add_component<Common::BaseLogic::UpdaterController>();
    updater->Init();
    demo.input = manager->add_component<Game::InputController>();
    demo.input->Init();

    const std::vector<Level::LevelData> levels = {Level::LevelData(Level::TypeVisualEnum::Visual1, type, 96, 0, 100)};
    const bool loaded = co_await demo.level->Init(levels, *catalogue, 0);
    if (!loaded || !demo.level->SharedVehicle()) {
        demo.failed = true;
        co_return;
    }
    Level::LevelController* level = demo.level;
    Game::WashBayOptions bayOptions;
    bayOptions.drawing = !o.headless;
    demo.bay = Game::WashBay::Build(demo.level->SharedVehicle(), bayOptions);
    Game::WashController* wash = demo.bay.wash;
    Game::InputController* input = demo.input;

    level->OnSetNewStepAction = [wash](const Level::LevelStep& step, float percent) { wash->SetStep(step, percent); };
    wash->InitAction([level](float p) { level->UpdateProgress(p); },
                     [&demo, level, input, &engine] {
                         // The step-end handler of the main game, with a short pause for the
                         // camera's move away and back.
                         std::printf("step %d washed at frame %lld\n", level->CurrentStep() + 1,
                                     static_cast<long long>(engine.time().frame_count()));
                         if (level->StageUp()) {
                             input->Blocked(true);
                             level->EndWash();
                             demo.won = true;
                             demo.wonFrame = engine.time().frame_count();
                             return;
                         }
                         // The turntable turns back to its start after 2 x 1.5 s; the next
                         // step turns it from there.
                         engine::delayed_call(level, 3.2f, [level] { level->StartWash(); });
                     },
                     [input](bool block) { input->Blocked(block); }, {});
    wash->SetStep(*level->GetCurrentStep(), level->CurrentLevelData().PercentComplete());
    demo.bay.ConnectInput(*input);

    demo.hud = std::make_unique<Hud>(level->CountStep());
    level->AddProgressListener(demo.hud.get());
    updater->AddUpdatable(wash);
    updater->AddUpdatable(input);
    level->AddProgressListener(wash);
    level->SetLevelStage(Level::LevelStageEnum::Preparation);
    if (o.automatic) demo.autoPlayer = std::make_unique<AutoPlayer>(demo.bay, *input, engine, screen);

    // Straight into washing, as for a new player.
    GameManager::Instance().SetStateGame(StateGameEnum::Game);
    level->StartWash();
    demo.ready = true;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: carwash_wash_demo [--vehicle NAME] [--auto] [--frames N] [--headless] "
                             "[--screenshot FILE@N]... [--assets DIR] [--size WxH] [--seed N]\n");
        return 2;
    }
    char* base = SDL_GetBasePath();
    const std::filesystem::path besideExecutable = std::filesystem::path(base ? base : "./") / "assets";
    SDL_free(base);
    engine::Paths::set_assets_dir(opt.assets.empty() ? besideExecutable : std::filesystem::path(opt.assets));
    const auto data = std::filesystem::temp_directory_path() / "carwash_wash_demo";
    std::filesystem::create_directories(data);
    engine::Paths::set_data_dir(data);
    Utilities::Random::Shared().InitState(opt.seed);

    Content::ContentIssues issues;
    auto loadedCatalogue = Content::VehicleCatalogue::Load(engine::Paths::assets_dir(), issues);
    const auto type = Content::ParseVehicleName(opt.vehicle);
    if (!loadedCatalogue || !type || !loadedCatalogue->Find(*type)) {
        std::fprintf(stderr, "no vehicle %s in the catalogue; known: %s\n", opt.vehicle.c_str(),
                     Content::KnownVehicleNames().c_str());
        return loadedCatalogue ? 2 : 1;
    }
    auto catalogue = std::make_shared<const Content::VehicleCatalogue>(std::move(*loadedCatalogue));

    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    if (!opt.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
            return 1;
        }
        try {
            window = std::make_unique<engine::SdlWindow>(
                engine::SdlWindow::Options{.title = "Car Wash - wash demo", .width = opt.width, .height = opt.height});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            SDL_Quit();
            return 1;
        }
        renderer = engine::render::GlesRenderer::create();
        if (!renderer) {
            SDL_Quit();
            return 1;
        }
    } else {
        renderer = std::make_unique<engine::render::NullRenderer>();
    }

    int status = 0;
    {
        engine::Engine engine;
        (void)engine::SoundLibrary::load_file(engine::Paths::assets_dir() / "sounds" / "recipes.json", engine.sound());
        Common::BaseLogic::Data::DataManager::Instance().Init("WashDemo", true, std::nullopt, "EN");
        Level::LevelController::RegisterVehicleAddresses(engine.assets(), catalogue, {.drawing = !opt.headless});
        engine::ui::UiSystem ui(engine, {.assets_dir = engine::Paths::assets_dir()});
        const glm::vec2 screen = window ? glm::vec2(window->size()) : glm::vec2(opt.width, opt.height);
        ui.set_screen_size(screen);

        Demo demo;
        bool open = true;
        long long frame = 0;
        engine.add_hook(engine::FramePhase::Input, [&] {
            if (window) open = window->poll(engine.input()) && open;
            if (demo.autoPlayer && !demo.won) demo.autoPlayer->Feed();
        });
        engine.add_hook(engine::FramePhase::Render, [&] {
            const glm::ivec2 size = window ? window->drawable_size() : glm::ivec2(opt.width, opt.height);
            renderer->set_clear_color(glm::vec4(engine::render::SceneDrawing::environment().sky.horizon, 1.0f));
            renderer->begin_frame(size.x, size.y);
            engine::render::SceneDrawing::draw(*renderer, size.x, size.y);
            ui.render(*renderer);
            renderer->end_frame();
            for (const Shot& shot : opt.shots) {
                if (shot.frame == frame) {
                    engine::render::FrameCapture::request(shot.path, [](bool ok, const std::string& path) {
                        std::printf(ok ? "screenshot: %s\n" : "screenshot failed: %s\n", path.c_str());
                    });
                }
            }
            engine::render::FrameCapture::serve(*renderer);
            if (window) window->swap();
        });

        engine::start_routine(nullptr, Start(demo, opt, catalogue, *type, engine, screen));
        long long frames = opt.frames;
        if (frames == 0) {
            for (const Shot& s : opt.shots) frames = std::max(frames, s.frame + 1);
            if (frames == 0 && opt.headless) frames = 1200;
        }
        float lastShown = -1.0f;
        for (; open && !demo.failed && (frames == 0 || frame < frames); ++frame) {
            engine.tick(1.0f / 60.0f);
            if (demo.ready && demo.level) {
                const float shown = demo.hud ? demo.hud->Progress() : 0.0f;
                if (frame % 120 == 0 && shown != lastShown) {
                    std::printf("frame %lld: progress %.0f%%\n", frame, static_cast<double>(shown * 100.0f));
                    lastShown = shown;
                    if (std::getenv("WASH_DEMO_DEBUG")) {
                        for (const auto& c : demo.bay.wash->ChangeCounterList()) std::printf("  surface %.3f%s\n", static_cast<double>(c.T), c.IsComplete ? " done" : "");
                        std::printf("  blocked %d spraying %d\n", demo.input->IsBlocked(), demo.bay.jet->IsSpraying());
                    }
                }
            }
            if (demo.won && frame == demo.wonFrame + 1) std::printf("washed in %lld frames\n", demo.wonFrame);
        }
        if (demo.failed) {
            std::fprintf(stderr, "the vehicle could not be loaded; see the lines above\n");
            status = 1;
        }
        engine.shutdown();
    }
    renderer.reset();
    window.reset();
    if (!opt.headless) SDL_Quit();
    return status;
}
