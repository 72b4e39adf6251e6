// render_bench: the CPU cost of one frame's drawing work with the headless renderer: a wash-bay
// scene of 50 meshes and a water jet, and a menu UI of about 200 quads and 30 text labels. The
// draw list and the UI batch are rebuilt every frame, as the game does; text layouts are built
// once (as the UI does when a text changes) and that cost is measured on its own.
//
//   carwash_bench --benchmark_filter=Render
//
// Fonts and nothing else are read from the assets folder next to the executable (or
// $CARWASH_ASSETS).

#include "engine/backend/headless/NullRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/sprites/QuadBatch.h"
#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/render/sprites/UiSprites.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine::render;

namespace {

// A set CARWASH_ASSETS wins over everything else. Otherwise the path comes from Linux's
// /proc/self/exe link, so the working directory does not matter. The error_code overload reports a
// failure in ec instead of throwing, and the fallback is then "assets" relative to the working
// directory.
std::filesystem::path assets_dir() {
    if (const char* env = std::getenv("CARWASH_ASSETS")) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

// [SECTION] the scene: a car of primitives on a turntable with props around it

struct BenchScene {
    // Held by unique_ptr so that the raw pointers handed out by mesh() and material(), and kept in
    // parts, stay valid when the vectors grow.
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    // Borrows its mesh and material from the scene's vectors. The position and the angles in
    // degrees are relative to the car when on_car is set, and to the world otherwise.
    struct Part {
        const Mesh* mesh;
        const Material* material;
        glm::vec3 position;
        glm::vec3 euler;
        bool on_car;
    };
    std::vector<Part> parts;
    ParticleSystem jet{{}, 7};
    Camera camera;
    Environment env;

    const Mesh* mesh(MeshData d) {
        meshes.push_back(std::make_unique<Mesh>(std::move(d)));
        return meshes.back().get();
    }
    Material* material(glm::vec4 color, float gloss) {
        auto m = std::make_unique<Material>();
        m->base_color = color;
        m->gloss = gloss;
        materials.push_back(std::move(m));
        return materials.back().get();
    }

    // Builds all that stays fixed between frames. Every mesh and material is made once and shared
    // by several parts where needed, so 50 parts use only eight meshes and five materials.
    BenchScene() {
        namespace P = primitives;
        const Mesh* body = mesh(P::rounded_box({2.1f, 0.75f, 4.3f}, 0.32f, 5));
        const Mesh* cabin = mesh(P::rounded_box({1.8f, 0.7f, 2.2f}, 0.3f, 5));
        const Mesh* wheel = mesh(P::cylinder(0.42f, 0.32f, 32));
        const Mesh* ball = mesh(P::sphere(0.45f, 32, 20));
        const Mesh* cone = mesh(P::cone(0.35f, 0.9f, 32));
        const Mesh* box = mesh(P::box({1, 1, 1}));
        const Mesh* ramp = mesh(P::wedge({1.6f, 0.5f, 1.4f}));
        const Mesh* ground = mesh(P::plane({80, 80}, 1));
        const Material* paint = material({0.9f, 0.2f, 0.3f, 1}, 0.9f);
        const Material* rubber = material({0.17f, 0.18f, 0.2f, 1}, 0.0f);
        const Material* plastic = material({1.0f, 0.5f, 0.1f, 1}, 0.3f);
        const Material* concrete = material({0.8f, 0.85f, 0.9f, 1}, 0.1f);
        Material* glass = material({0.2f, 0.3f, 0.4f, 0.6f}, 1.0f);
        glass->blend = BlendMode::Alpha;

        parts.push_back({ground, concrete, {0, 0, 0}, {0, 0, 0}, false});
        parts.push_back({body, paint, {0, 0.78f, 0}, {0, 0, 0}, true});
        parts.push_back({cabin, paint, {0, 1.38f, -0.25f}, {0, 0, 0}, true});
        // The cabin mesh a second time, now in glass and 0.02 higher than the painted one, which
        // gives the scene a blended mesh among the opaque ones.
        parts.push_back({cabin, glass, {0, 1.4f, -0.25f}, {0, 0, 0}, true});
        // i % 2 picks the side and i / 2 the end: i = 0 gives x -1, z -1.35, and i = 3 gives x 1,
        // z 1.35.
        for (int i = 0; i < 4; ++i) {
            parts.push_back({wheel, rubber, {i % 2 ? 1.0f : -1.0f, 0.42f, i / 2 ? 1.35f : -1.35f}, {0, 0, 90}, true});
        }
        // Props in a ring around the bay, some of them behind the camera (culled).
        for (int i = 0; parts.size() < 50; ++i) {
            // The angle is in radians, so a full turn takes between 11 and 12 props. The loop
            // stops at 50 parts in total; with the 8 above, that makes 42 props spread over more
            // than three turns, on radii 4, 5.5 and 7 in rotation. A part added above takes the
            // place of a prop.
            const float a = static_cast<float>(i) * 0.55f;
            const float r = 4.0f + static_cast<float>(i % 3) * 1.5f;
            const Mesh* m = i % 4 == 0 ? ball : i % 4 == 1 ? cone : i % 4 == 2 ? box : ramp;
            // The factor 57 turns radians roughly into degrees, so each prop is turned by its
            // angle on the ring. For i = 5: angle 2.75, radius 7, a plastic cone turned by about
            // 157 degrees.
            parts.push_back({m, i % 2 ? plastic : concrete, {std::sin(a) * r, 0.45f, std::cos(a) * r}, {0, a * 57.0f, 0}, false});
        }

        ParticleEmitterSettings s;
        s.rate = 260;
        s.lifetime_min = 0.55f;
        s.lifetime_max = 0.8f;
        s.speed_min = 7.0f;
        s.speed_max = 8.5f;
        s.direction = {0, 0, 1};
        s.spread_degrees = 6;
        s.blend = BlendMode::Alpha; // sorted back to front every frame: the dearer kind
        s.max_particles = 400;
        jet.settings = s;
        jet.position = {-3.3f, 1.9f, -1.6f};
        jet.rotation = look_rotation({0.62f, 0.1f, 0.42f});
        // Sixty steps make one simulated second, longer than the longest lifetime of 0.8, so the
        // first measured frame already has a settled jet instead of one filling up.
        for (int i = 0; i < 60; ++i) jet.update(1.0f / 60.0f);

        camera.position = {-7.8f, 6.0f, -8.2f};
        // look_rotation gets a direction, hence the target point minus the camera's own position;
        // the position must be set first.
        camera.rotation = look_rotation(glm::vec3(0.9f, -1.6f, 0.9f) - camera.position);
        camera.fov_y_degrees = 52;
        camera.far_plane = 120;
        camera.set_screen_size(1080, 1920);
        env.fog.enabled = true;
    }

    // Expects the jet to have been updated for this frame by the caller. The list is reused from
    // frame to frame, so without the clear the parts would pile up.
    void fill(DrawList& list, float time) {
        list.clear();
        // The turntable turns 6 degrees per simulated second, 0.1 degrees a frame. In car * local
        // the part's own placement applies first, then the car's turn and lift, so the car's parts
        // move as one body.
        const glm::mat4 car = trs({0, 0.25f, 0}, euler_degrees(0, 128.0f + time * 6.0f, 0));
        for (const Part& p : parts) {
            const glm::mat4 local = trs(p.position, euler_degrees(p.euler));
            list.add(*p.mesh, *p.material, p.on_car ? car * local : local);
        }
        list.add(jet);
    }
};

// [SECTION] the UI: a menu with panels, buttons, icons and labels

struct BenchUi {
    SpriteAtlas atlas{1024};
    FontLibrary fonts;
    // Each finished layout with the position it is drawn at; fill() only reads them.
    std::vector<std::pair<TextLayout, glm::vec2>> labels;
    bool fonts_loaded = false;

    static const std::vector<std::string>& label_texts() {
        static const std::vector<std::string> texts = [] {
            const char* base[] = {"Settings", "Настройки звука", "隐私政策与设置", "プライバシーポリシー", "Größe ändern",
                                  "Configurações", "설정", "LEVEL 7", "12,480", "<color=#FF8A00>+250</color> coins",
                                  "By playing you accept the <link=\"privacy\">Privacy Policy</link>."};
            std::vector<std::string> out;
            // Thirty labels from eleven texts: the first eight appear three times, the last three
            // twice. They mix several scripts with colour and link tags, so that layout meets more
            // than plain Latin text.
            for (int i = 0; i < 30; ++i) out.push_back(base[i % 11]);
            return out;
        }();
        return texts;
    }

    void build_labels() {
        // Needed because the relayout benchmark calls this again and again on the same object.
        labels.clear();
        int i = 0;
        for (const std::string& text : label_texts()) {
            TextStyle st;
            // The different moduli mix the styles: sizes run 18, 24, 30, and label 0 gets
            // wrapping, best fit, shadow and outline all at once.
            st.size = 18.0f + static_cast<float>(i % 3) * 6.0f;
            st.wrap = i % 5 == 0;
            st.best_fit = i % 7 == 0;
            st.shadow_offset = i % 4 == 0 ? glm::vec2(0, 2) : glm::vec2(0);
            st.outline_width = i % 6 == 0 ? 2.0f : 0.0f;
            // Two columns, 62 units per row. Label 29 lands at x 280, y 888, and its 60 high box
            // ends at 948, inside the 960 high canvas.
            labels.emplace_back(TextLayout::build(fonts, text, st, {240, 60}),
                                glm::vec2(20.0f + static_cast<float>(i % 2) * 260.0f, 20.0f + static_cast<float>(i / 2) * 62.0f));
            ++i;
        }
    }

    // Fonts must be loaded before the labels are laid out. A failed load only leaves fonts_loaded
    // false; the benchmarks that use this object check it and skip.
    BenchUi() {
        UiSprites::build(atlas);
        fonts_loaded = fonts.load_default_fonts(assets_dir());
        build_labels();
    }

    // About 200 quads besides the text: 6 panels of nine, 40 buttons of three, 40 icons.
    void fill(QuadBatch& b, float time) {
        // The canvas is half the 1080 by 1920 frame in each direction; all positions below are in
        // these units.
        b.begin({540, 960});
        b.set_white(&atlas.texture(), atlas.white_uv());
        const Sprite panel = atlas.get("panel"), pill = atlas.get("pill"), icon = atlas.get("icon_gear");
        const Sprite circle = atlas.get("circle"), shine = atlas.get("shine");
        for (int i = 0; i < 6; ++i) {
            b.add_nine_slice(panel, {10.0f, 10.0f + static_cast<float>(i) * 150.0f, 520, 140},
                             QuadColors::vertical(glm::vec4(1), glm::vec4(0.9f, 0.95f, 1, 1)), 0.5f);
        }
        // Eight columns and five rows: button 39 is in column 7, row 4, at x 468, y 750. Only the
        // first icon turns with time.
        for (int i = 0; i < 40; ++i) {
            const UiRect r{20.0f + static_cast<float>(i % 8) * 64.0f, 30.0f + static_cast<float>(i / 8) * 180.0f, 56, 56};
            b.add_sprite(circle, r, glm::vec4(0.2f, 0.5f, 0.9f, 1));
            b.add_sprite(shine, {r.x + 8, r.y + 4, r.w - 16, 14}, glm::vec4(1, 1, 1, 0.6f));
            b.add_rect({r.x, r.bottom() + 2, r.w, 4}, glm::vec4(0, 0, 0, 0.2f));
            b.add_sprite(icon, r.inset(10), glm::vec4(1), i == 0 ? time * 20.0f : 0.0f);
        }
        // The clip spans y 100 to 800 and is popped before the labels, so they are drawn
        // unclipped.
        b.push_clip({0, 100, 540, 700}); // a scroll view
        b.add_nine_slice(pill, {40, 500, 460, 40}, glm::vec4(0.1f, 0.2f, 0.3f, 0.6f), 0.5f);
        b.pop_clip();
        for (const auto& [layout, origin] : labels) b.add_text(layout, origin);
    }
};

// Built on the first call, before the timed loop, and shared by the benchmarks. The jet therefore
// carries on from wherever the previous run left it, although each run starts its time at 0.
BenchScene& scene() {
    static BenchScene s;
    return s;
}

// Shared in the same way, so fonts are loaded once per process, and a failed load is not tried
// again.
BenchUi& ui() {
    static BenchUi u;
    return u;
}

// Reads the renderer's figures as they stand after the loop. They are plain counters, neither
// averaged over iterations nor divided by time.
void report(benchmark::State& state, const NullRenderer& r) {
    const RenderStats& st = r.stats();
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["triangles"] = st.triangles;
    state.counters["culled"] = st.culled;
    state.counters["ui_quads"] = st.ui_quads;
    state.counters["particles"] = st.particles;
}

// The whole frame: scene draw list, particles, UI batch, the renderer's CPU work.
void BM_RenderFrame(benchmark::State& state) {
    // Comes before scene() and ui(), so that messages from their first-time building stay out of
    // the benchmark's output too.
    engine::Log::set_console(false);
    BenchScene& s = scene();
    BenchUi& u = ui();
    if (!u.fonts_loaded) {
        state.SkipWithError("fonts not found; run from the build folder or set CARWASH_ASSETS");
        return;
    }
    NullRenderer r;
    DrawList list;
    QuadBatch batch;
    float time = 0.0f;
    for (auto _ : state) {
        s.jet.update(1.0f / 60.0f);
        s.fill(list, time);
        u.fill(batch, time);
        r.begin_frame(1080, 1920);
        r.draw_scene(s.camera, list, s.env);
        r.draw_ui(batch);
        r.end_frame();
        benchmark::DoNotOptimize(r.stats().triangles);
        // A fixed step instead of the wall clock, so the animation advances equally on a fast and
        // a slow machine.
        time += 1.0f / 60.0f;
    }
    report(state, r);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// The 3D half alone: draw list of 50 meshes, culling and sorting, the jet's quads.
void BM_RenderSceneOnly(benchmark::State& state) {
    engine::Log::set_console(false);
    // Does not touch ui(), so this benchmark runs without the fonts and needs no check for them.
    BenchScene& s = scene();
    NullRenderer r;
    DrawList list;
    float time = 0.0f;
    for (auto _ : state) {
        s.jet.update(1.0f / 60.0f);
        s.fill(list, time);
        r.begin_frame(1080, 1920);
        r.draw_scene(s.camera, list, s.env);
        r.end_frame();
        benchmark::DoNotOptimize(r.stats().triangles);
        time += 1.0f / 60.0f;
    }
    report(state, r);
}
BENCHMARK(BM_RenderSceneOnly)->Unit(benchmark::kMicrosecond);

// The UI half alone: ~200 quads and 30 laid-out labels into one batch.
void BM_RenderUiOnly(benchmark::State& state) {
    engine::Log::set_console(false);
    BenchUi& u = ui();
    if (!u.fonts_loaded) {
        state.SkipWithError("fonts not found; run from the build folder or set CARWASH_ASSETS");
        return;
    }
    NullRenderer r;
    QuadBatch batch;
    float time = 0.0f;
    for (auto _ : state) {
        u.fill(batch, time);
        r.begin_frame(1080, 1920);
        r.draw_ui(batch);
        r.end_frame();
        benchmark::DoNotOptimize(batch.quad_count());
        time += 1.0f / 60.0f;
    }
    report(state, r);
    // The count from the last frame's batch, which is why the batch is declared outside the loop.
    state.counters["commands"] = static_cast<double>(batch.commands().size());
}
BENCHMARK(BM_RenderUiOnly)->Unit(benchmark::kMicrosecond);

// Laying out the 30 labels again (glyphs already in the atlas), as when the language changes.
void BM_RenderRelayoutLabels(benchmark::State& state) {
    engine::Log::set_console(false);
    BenchUi& u = ui();
    if (!u.fonts_loaded) {
        state.SkipWithError("fonts not found; run from the build folder or set CARWASH_ASSETS");
        return;
    }
    for (auto _ : state) {
        // Texts and styles depend only on the label's index, so each pass does the same work and
        // leaves equal labels for the other benchmarks.
        u.build_labels();
        benchmark::DoNotOptimize(u.labels.data());
    }
}
BENCHMARK(BM_RenderRelayoutLabels)->Unit(benchmark::kMicrosecond);

} // namespace
