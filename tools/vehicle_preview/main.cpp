// carwash_vehicle_preview: pictures of the wash game's vehicles, for the people who make them.
// Renders each vehicle of the catalogue (or one) standing on the turntable under the sky, dirty
// or half washed, to a 540 x 960 PNG, and can put all of them on one contact sheet. It can also
// show the wash camera's view of a step, and print how far a sweep of the jet over the aim range
// cleans each surface of each step (no window needed for that).
//
//   carwash_vehicle_preview [--vehicle NAME] [--out DIR] [--half] [--step N] [--sheet FILE]
//                           [--assets DIR] [--report] [--swept]
//
//   --vehicle NAME  only this vehicle (a TypeLevelObjectEnum name, e.g. Taxi)
//   --out DIR       where the pictures go (default: vehicle_previews); <Name>.png, <Name>_half.png,
//                   <Name>_step<N>.png
//   --half          wash the front half of every surface first (stamps of the painting kit)
//   --step N        the wash camera's view of step N (1-based) at the base aim instead of the
//                   three-quarter showcase view; --step all renders every step
//   --sheet FILE    also writes a contact sheet of every rendered picture, three across
//   --swept         sweep the jet over the aim range first, as the washability check does (the
//                   shown step, or every step for the showcase view), to show what the player
//                   cannot reach
//   --report        no pictures: sweeps the jet over the aim range for every step and prints each
//                   counted surface's clean share against its threshold
//
// Needs a display for pictures (Xvfb works: software Mesa gives GL ES 3). Exit status: 0 fine,
// 1 a vehicle failed to load or a picture failed, 2 bad options.

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Environment.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/sprites/QuadBatch.h"
#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/render/sprites/UiSprites.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "game/vehicles/ContentNames.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "game/vehicles/WashAim.h"
#include "game/vehicles/WashSweep.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine::render;
namespace Content = Common::BaseLogic::Game::Content;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Options {
    std::string vehicle;
    std::string out = "vehicle_previews";
    std::string sheet;
    std::string assets;
    bool half = false;
    int step = 0;  // 0: showcase view; n: step n; -1: every step
    bool report = false;
    bool swept = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--half") {
            o.half = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--swept") {
            o.swept = true;
        } else if ((a == "--vehicle" || a == "--out" || a == "--sheet" || a == "--assets" || a == "--step") &&
                   (v = value())) {
            if (a == "--vehicle") o.vehicle = v;
            if (a == "--out") o.out = v;
            if (a == "--sheet") o.sheet = v;
            if (a == "--assets") o.assets = v;
            if (a == "--step") o.step = std::string(v) == "all" ? -1 : std::max(1, std::atoi(v));
        } else {
            std::fprintf(stderr,
                         "usage: carwash_vehicle_preview [--vehicle NAME] [--out DIR] [--half] [--step N|all] "
                         "[--sheet FILE] [--assets DIR] [--report] [--swept]\n");
            return false;
        }
    }
    return true;
}

glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// [SECTION] The wash bay

std::shared_ptr<Texture> GroundTexture() {
    // Wet concrete tiles with darker joints.
    const int n = 256;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool joint = (x % 128) < 3 || (y % 128) < 3;
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const float grain = static_cast<float>((h >> 7) & 15) / 15.0f * 0.05f;
            const float v = joint ? 0.62f : 0.86f + grain - 0.025f;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
            p[0] = static_cast<std::uint8_t>(255 * v * 0.93f);
            p[1] = static_cast<std::uint8_t>(255 * v * 0.96f);
            p[2] = static_cast<std::uint8_t>(255 * v);
            p[3] = 255;
        }
    }
    auto t = std::make_shared<Texture>();
    t->create(n, n, TextureFormat::Rgba8, px);
    t->wrap = TextureWrap::Repeat;
    t->mipmaps = true;
    return t;
}

struct Bay {
    Mesh ground, turntable, rim, hub;
    Material groundMat, turntableMat, rimMat, hubMat;
    Environment env;

    Bay() {
        namespace P = engine::render::primitives;
        ground.set_data(P::plane({80, 80}, 1));
        turntable.set_data(P::cylinder(2.1f, 0.22f, 72));
        rim.set_data(P::torus(2.1f, 0.07f, 72, 10));
        hub.set_data(P::cylinder(0.6f, 0.02f, 48));
        groundMat.texture = GroundTexture();
        groundMat.uv_scale = {16, 16};
        groundMat.base_color = Hex(0xBCC8D2);
        groundMat.gloss = 0.15f;
        turntableMat.base_color = Hex(0x5C6B78);
        turntableMat.gloss = 0.3f;
        rimMat.base_color = Hex(0xFFC83D);
        rimMat.gloss = 0.5f;
        hubMat.base_color = Hex(0x4E5B67);
        hubMat.gloss = 0.2f;

        env.sky.top = glm::vec3(Hex(0x3B8EEA));
        env.sky.horizon = glm::vec3(Hex(0xCDEBFF));
        env.sky.bottom = glm::vec3(Hex(0xCDEBFF));
        env.sky.softness = 0.45f;
        env.fog.enabled = true;
        env.fog.color = glm::vec3(Hex(0xCDEBFF));
        env.fog.start = 16;
        env.fog.end = 48;
        env.light.direction = {0.5f, -0.8f, -0.35f};  // lights the front and the left, which the showcase shows
        env.light.intensity = 0.95f;
        env.ambient = glm::vec3(Hex(0xB7CCE0));
        env.ground_ambient = glm::vec3(Hex(0x6F6A66));
    }

    void Add(DrawList& list, float angle) const {
        const glm::quat none(1, 0, 0, 0);
        list.add(ground, groundMat, trs({0, -0.22f, 0}, none));
        const glm::quat turned = euler_degrees(0, angle, 0);
        list.add(turntable, turntableMat, trs({0, -0.11f, 0}, turned));
        list.add(rim, rimMat, trs({0, -0.04f, 0}, turned));
        list.add(hub, hubMat, trs({0, 0.0f, 0}, turned));
    }
};

// [SECTION] Half washing

// Cleans every surface's texels in front of the vehicle's middle (along its length), with a
// ragged edge, as if the jet had swept from the nose to the middle.
void WashFrontHalf(Content::VehicleModel& v) {
    const float middle = v.Bounds.center().z;
    for (Content::VehicleSurface& s : v.Surfaces) {
        engine::paint::PaintSurface& paint = *s.Paint;
        const float spacing = 1.0f / std::max(s.TexelsPerMetre, 1.0f);
        const engine::paint::PaintBrush brush{3.0f * spacing, 1.0f, 0.6f};
        const engine::paint::ObjectMetric metric;
        std::vector<engine::paint::BakedTexel> texels(paint.texels().begin(), paint.texels().end());
        for (const engine::paint::BakedTexel& t : texels) {
            if ((t.x % 2) || (t.y % 2)) continue;
            const glm::vec3& p = t.position;
            const float edge = middle + 0.08f * std::sin(p.y * 9.0f + p.x * 4.0f) + 0.05f * std::sin(p.x * 17.0f);
            if (p.z < edge) continue;
            const glm::vec3 normal(t.normal[0], t.normal[1], t.normal[2]);
            (void)paint.stamp(brush, p, -normal, metric);
        }
    }
}

// [SECTION] Pictures

struct Label {
    SpriteAtlas atlas{1024};
    FontLibrary fonts;
    bool ok = false;
};

struct Shot {
    std::string name;
    Image image;
};

Camera ShowcaseCamera(const Content::VehicleModel& v) {
    Camera cam;
    cam.fov_y_degrees = 40.0f;
    cam.near_plane = 0.2f;
    cam.far_plane = 120.0f;
    const glm::vec3 centre = v.Bounds.center();
    const float radius = std::max(glm::length(v.Bounds.extents()), 1.25f);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const float halfH = glm::radians(cam.fov_y_degrees) * 0.5f;
    const float halfW = std::atan(std::tan(halfH) * aspect);
    const float distance = radius / std::sin(halfW) * 0.92f;
    const glm::vec3 dir = glm::normalize(glm::vec3(-1.0f, 0.62f, 1.15f));  // front left, above
    const glm::vec3 target(centre.x, centre.y * 0.92f, centre.z);
    cam.position = target + dir * distance;
    cam.rotation = look_rotation(target - cam.position);
    return cam;
}

Camera StepCamera(const Content::VehicleModel& v) {
    const Content::AimLimits limits;
    const Content::WashRig rig = Content::WashAim::RigFor(v, limits);
    Camera cam;
    cam.fov_y_degrees = Content::WashAim::kViewFovY;
    cam.near_plane = 0.3f;
    cam.far_plane = 120.0f;
    cam.position = rig.cameraPosition;
    cam.rotation = rig.viewRotation;
    return cam;
}

void Render(Renderer& renderer, glm::ivec2 drawable, const Bay& bay, Content::VehicleModel& v, int step, Label& label) {
    const int w = drawable.x, h = drawable.y;
    const float angle = step > 0 ? v.Steps[static_cast<std::size_t>(step - 1)].AngelStep : 0.0f;
    Camera cam = step > 0 ? StepCamera(v) : ShowcaseCamera(v);
    cam.set_screen_size(w, h);
    v.SyncDrawing();

    DrawList list;
    bay.Add(list, angle);
    v.AddToDrawList(list, Content::WashAim::TurntableMatrix(angle));

    QuadBatch batch;
    batch.begin({kWidth, kHeight});
    batch.set_white(&label.atlas.texture(), label.atlas.white_uv());
    if (label.ok) {
        TextStyle style;
        style.size = 30;
        style.color = glm::vec4(1.0f);
        style.font = FontStyle::Bold;
        style.align = HAlign::Center;
        style.outline_width = 3;
        style.outline_color = Hex(0x1D5FA8);
        std::string text(v.Name);
        if (step > 0) text += "  step " + std::to_string(step) + "/" + std::to_string(v.Steps.size());
        const TextLayout layout = TextLayout::build(label.fonts, text, style, {kWidth - 20.0f, 44});
        // Inside the part of the picture the contact sheet keeps.
        batch.add_text(layout, {10, step > 0 ? 60.0f : 136.0f});
    }

    renderer.begin_frame(w, h);
    renderer.draw_scene(cam, list, bay.env);
    renderer.draw_ui(batch);
    renderer.end_frame();
}

// Three across: each picture's middle (540 x 660 from y = 120) at half size.
bool WriteSheet(const std::vector<Shot>& shots, const std::string& path) {
    constexpr int kCropY = 120, kCropH = 660, kCell = 2;
    constexpr int cw = kWidth / kCell, ch = kCropH / kCell, columns = 3;
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    if (rows == 0) return false;
    Image sheet;
    sheet.width = cw * columns;
    sheet.height = ch * rows;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Image& img = shots[i].image;
        const int ox = static_cast<int>(i % columns) * cw, oy = static_cast<int>(i / columns) * ch;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < kCell; ++dy)
                        for (int dx = 0; dx < kCell; ++dx) {
                            const int sx = std::min(x * kCell + dx, img.width - 1);
                            const int sy = std::min(kCropY + y * kCell + dy, img.height - 1);
                            sum += img.rgba[(static_cast<std::size_t>(sy) * img.width + sx) * 4 + c];
                        }
                    sheet.rgba[(static_cast<std::size_t>(oy + y) * sheet.width + ox + x) * 4 + c] =
                        static_cast<std::uint8_t>(sum / (kCell * kCell));
                }
            }
        }
    }
    return sheet.write_png(path);
}

// [SECTION] Report

int Report(const Content::VehicleCatalogue& catalogue, const std::vector<TypeLevelObjectEnum>& types) {
    int failures = 0;
    Content::VehicleBuildOptions options;
    options.drawing = false;
    options.maskSide = 128;
    for (TypeLevelObjectEnum type : types) {
        Content::ContentIssues issues;
        auto v = catalogue.LoadVehicle(type, options, issues);
        if (!v) {
            std::printf("%s: does not load\n", std::string(Content::VehicleName(type)).c_str());
            ++failures;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < static_cast<int>(v->Steps.size()); ++s) {
            const Content::SweepStepResult r = Content::WashSweep::Run(*v, s);
            std::printf("%-14s step %d (%4.0f deg)", v->Name.c_str(), s + 1, static_cast<double>(r.angle));
            for (const Content::SweepSurfaceResult& sr : r.surfaces) {
                std::printf("  %s %.1f/%.0f%s", sr.name.c_str(), static_cast<double>(sr.cleanPercent),
                            static_cast<double>(sr.threshold), sr.Reached() ? "" : " NOT");
                failures += sr.Reached() ? 0 : 1;
            }
            std::printf("\n");
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-14s swept in %.0f ms\n", v->Name.c_str(), ms);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) return 2;
    engine::Paths::set_executable(argv[0]);
    const std::string besideExecutable = engine::Paths::assets_dir().string();
    if (opt.assets.empty()) opt.assets = besideExecutable;
    Content::ContentIssues issues;
    const auto catalogue = Content::VehicleCatalogue::Load(opt.assets, issues);
    if (!catalogue) return 1;
    std::vector<TypeLevelObjectEnum> types = catalogue->Types();
    if (!opt.vehicle.empty()) {
        const auto type = Content::ParseVehicleName(opt.vehicle);
        if (!type || !catalogue->Find(*type)) {
            std::fprintf(stderr, "no vehicle %s in the catalogue; known: %s\n", opt.vehicle.c_str(),
                         Content::KnownVehicleNames().c_str());
            return 2;
        }
        types = {*type};
    }
    if (opt.report) return Report(*catalogue, types);

    engine::PlatformOptions po;
    po.title = "Car Wash - vehicles";
    po.width = kWidth;
    po.height = kHeight;
    po.msaa = 4;
    po.load_sounds = false;
    po.ui = false;
    po.assets_dir = opt.assets;
    auto platform = engine::Platform::start(po);
    if (!platform) return 1;

    int status = 0;
    {
        {
            Renderer* renderer = &platform->renderer();
            // One frame a picture: the view being taken is drawn, then read back.
            std::function<void(Renderer&, glm::ivec2)> drawView;
            platform->draw_with([&drawView](Renderer& r, glm::ivec2 drawable) { drawView(r, drawable); });
            Image picture;
            bool read = false;
            platform->after_draw([&](Renderer& r) { read = r.read_pixels(picture); });
            renderer->set_clear_color(Hex(0xCDEBFF));
            std::filesystem::create_directories(opt.out);
            Bay bay;
            auto label = std::make_unique<Label>();
            UiSprites::build(label->atlas);
            // The fonts are copied next to the executable; a source assets folder has none.
            label->ok = label->fonts.load_default_fonts(opt.assets) || label->fonts.load_default_fonts(besideExecutable);
            std::vector<Shot> shots;
            for (TypeLevelObjectEnum type : types) {
                Content::ContentIssues vehicleIssues;
                auto v = catalogue->LoadVehicle(type, {}, vehicleIssues);
                if (!v) {
                    status = 1;
                    continue;
                }
                if (opt.half) WashFrontHalf(*v);
                std::vector<int> views;
                if (opt.step == 0) views = {0};
                else if (opt.step < 0) for (int s = 1; s <= static_cast<int>(v->Steps.size()); ++s) views.push_back(s);
                else if (opt.step <= static_cast<int>(v->Steps.size())) views = {opt.step};
                for (int view : views) {
                    if (opt.swept && view > 0) (void)Content::WashSweep::Run(*v, view - 1);
                    if (opt.swept && view == 0) {
                        for (int s = 0; s < static_cast<int>(v->Steps.size()); ++s)
                            (void)Content::WashSweep::Run(*v, s, {}, s == 0);
                    }
                    Shot shot;
                    shot.name = v->Name + (view > 0 ? "_step" + std::to_string(view) : "") + (opt.half ? "_half" : "") +
                                (opt.swept ? "_swept" : "");
                    drawView = [&, view](Renderer& r, glm::ivec2 drawable) { Render(r, drawable, bay, *v, view, *label); };
                    read = false;
                    platform->step();
                    if (!read) {
                        status = 1;
                        continue;
                    }
                    shot.image = std::move(picture);
                    const std::string path = (std::filesystem::path(opt.out) / (shot.name + ".png")).string();
                    if (!shot.image.write_png(path)) status = 1;
                    else std::printf("%s\n", path.c_str());
                    shots.push_back(std::move(shot));
                }
            }
            if (!opt.sheet.empty()) {
                if (WriteSheet(shots, opt.sheet)) std::printf("sheet: %s\n", opt.sheet.c_str());
                else status = 1;
            }
        }
    }
    return status;
}
