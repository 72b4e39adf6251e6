// Benchmarks of the texture-painting kit.
//
// Index
//   [SECTION] Vehicle         a car body (one 512 atlas) and wheels (256 each) made of primitives
//   [SECTION] Stamp           one brush stamp on 256 and 512 masks; texels looked at vs. covered
//   [SECTION] Counting        reading progress (O(1) counters) against a full recount of a mask
//   [SECTION] Wash tick       one frame of spraying a four-surface step, as a share of 16.7 ms
//   [SECTION] Load            baking a surface and generating the grime look
//
// Counters: texels_touched (looked at by a stamp), texels_inside (within the brush radius) and
// touched_per_inside; frame_percent is a wash tick's time as a percentage of a 60 Hz frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/paint/AtlasPacker.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/GrimeTexture.h"
#include "engine/paint/JetPainter.h"
#include "engine/paint/PaintSurface.h"
#include "engine/services/Log.h"

using namespace engine::paint;

namespace {

// [SECTION] Vehicle

// A car body: a long lower box and a cabin box on top, packed into one atlas.
PaintMesh body_mesh(int texels) {
    const PaintMesh parts[] = {
        shapes::box(glm::vec3(2.0f, 0.8f, 4.4f)).transformed(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.6f, 0))),
        shapes::box(glm::vec3(1.8f, 0.7f, 2.2f)).transformed(glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.35f, -0.3f))),
    };
    AtlasSettings a;
    a.width = a.height = texels;
    return AtlasPacker::pack(parts, a, "bench body")->mesh;
}

// A wheel standing at (x, z) beside the body, its axle along X.
PaintMesh wheel_mesh(int texels, float x, float z) {
    const PaintMesh parts[] = {shapes::cylinder(0.38f, 0.3f, 24, true).transformed(
        glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.38f, z)) *
        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)))};
    AtlasSettings a;
    a.width = a.height = texels;
    return AtlasPacker::pack(parts, a, "bench wheel")->mesh;
}

std::unique_ptr<PaintSurface> make(const PaintMesh& mesh, int texels) {
    PaintSurfaceSettings s;
    s.width = s.height = texels;
    s.label = "bench";
    return PaintSurface::create(mesh, s);
}

// The body at 512 and three wheels at 256 (the fourth is hidden behind the body from the hose).
std::vector<std::unique_ptr<PaintSurface>> four_surface_step() {
    std::vector<std::unique_ptr<PaintSurface>> surfaces;
    surfaces.push_back(make(body_mesh(512), 512));
    surfaces.push_back(make(wheel_mesh(256, 1.0f, 1.4f), 256));
    surfaces.push_back(make(wheel_mesh(256, 1.0f, -1.4f), 256));
    surfaces.push_back(make(wheel_mesh(256, -1.0f, 1.4f), 256));
    return surfaces;
}

// The wash controller's read of a step's progress: one group ratio per surface record, each
// surface counting fully once 80 % of it is clean, averaged.
float step_progress(std::span<const ChangeCounter> records) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const float r = std::clamp(ChangeCounter::group_ratio(records.subspan(i, 1)), 0.0f, 1.0f);
        sum += std::min(1.0f, (1.0f - r) * 100.0f / 80.0f);
    }
    return records.empty() ? 0.0f : sum / static_cast<float>(records.size());
}

// [SECTION] Stamp

// Stamp centres on the surface, with the jet coming straight at each.
struct StampSite {
    glm::vec3 centre;
    glm::vec3 direction;
};

std::vector<StampSite> sites(const PaintSurface& surface, std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<StampSite> out;
    const auto texels = surface.texels();
    std::uniform_int_distribution<std::size_t> pick(0, texels.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const BakedTexel& t = texels[pick(rng)];
        out.push_back({t.position, -glm::vec3(t.normal[0], t.normal[1], t.normal[2])});
    }
    return out;
}

// One stamp at a random place of the body (arguments: mask size, brush radius in millimetres).
// Random places keep the caches cold, which is the worst a stamp meets: along a stroke the next
// stamp overlaps the last.
void BM_Stamp(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    auto surface = make(body_mesh(texels), texels);
    const auto where = sites(*surface, 4096, 5);
    PaintBrush brush;
    brush.radius = static_cast<float>(state.range(1)) / 1000.0f;
    brush.strength = 0.02f;  // keeps the mask dirty over the run, so every stamp does full work
    const ObjectMetric metric;
    std::size_t i = 0;
    std::uint64_t touched = 0, inside = 0, changed = 0, stamps = 0;
    for (auto _ : state) {
        const StampSite& s = where[i++ & 4095];
        const StampStats st = surface->stamp(brush, s.centre, s.direction, metric);
        benchmark::DoNotOptimize(st);
        touched += st.touched;
        inside += st.inside;
        changed += st.changed;
        ++stamps;
        if ((stamps & 8191) == 0) {
            state.PauseTiming();
            surface->make_dirty();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(stamps);
    state.counters["texels_touched"] = static_cast<double>(touched) / n;
    state.counters["texels_inside"] = static_cast<double>(inside) / n;
    state.counters["touched_per_inside"] =
        static_cast<double>(touched) / static_cast<double>(std::max<std::uint64_t>(inside, 1));
    state.counters["texels_changed"] = static_cast<double>(changed) / n;
    state.counters["covered_texels"] = static_cast<double>(surface->counted_texels());
}
BENCHMARK(BM_Stamp)->Args({256, 150})->Args({256, 200})->Args({512, 150})->Args({512, 200});

// [SECTION] Counting

// The count of one 512 surface the slow way, walking every covered texel...
void BM_FullRecount(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    auto surface = make(body_mesh(texels), texels);
    surface->fill_uneven(UnevenDirt{});
    for (auto _ : state) benchmark::DoNotOptimize(surface->recount_differing());
    state.counters["covered_texels"] = static_cast<double>(surface->counted_texels());
}
BENCHMARK(BM_FullRecount)->Arg(512);

// ...and as the counter keeps it.
void BM_IncrementalRead(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    auto surface = make(body_mesh(texels), texels);
    surface->fill_uneven(UnevenDirt{});
    const ChangeCounter counters[] = {ChangeCounter(surface.get())};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChangeCounter::group_ratio(counters));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IncrementalRead)->Arg(512);

// The progress of a four-surface step, read as the wash controller reads it every frame.
void BM_ReadProgress(benchmark::State& state) {
    engine::Log::set_console(false);
    const auto surfaces = four_surface_step();
    std::vector<ChangeCounter> records;
    for (const auto& s : surfaces) records.emplace_back(s.get());
    for (auto _ : state) {
        benchmark::DoNotOptimize(step_progress(records));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadProgress);

// [SECTION] Wash tick

// One frame of a wash step while the finger sprays: the body and three wheels on a turning
// turntable, the hose beside the car sweeping its aim along the car and up and down (argument:
// aim speed along the car in world units a second; the aim limits and damping of the spray input
// keep a player's sweep below about 20), the jet cast and stamped along its path, the surfaces'
// flashes ticked, the step's progress read and the changed rectangles taken for upload.
void BM_WashTick(benchmark::State& state) {
    engine::Log::set_console(false);
    const float aim_speed = static_cast<float>(state.range(0));
    const auto surfaces = four_surface_step();
    std::vector<ChangeCounter> records;
    for (const auto& s : surfaces) records.emplace_back(s.get());

    JetPainterSettings settings;
    settings.brush.radius = 0.2f;
    settings.brush.strength = 0.05f;
    JetPainter painter(settings);
    std::vector<PaintTarget> targets(surfaces.size());

    const float dt = 1.0f / 60.0f;
    float time = 0.0f;
    std::uint64_t frames = 0, casts = 0, hits = 0, touched = 0, inside = 0, uploaded = 0;
    float progress = 0.0f;
    double frame_seconds = 0.0;  // the frames' own work, read around it (the pauses left out)
    for (auto _ : state) {
        const auto frame_start = std::chrono::steady_clock::now();
        // Turntable: 10 degrees a second about the vertical axis.
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(10.0f * time), glm::vec3(0, 1, 0));
        for (std::size_t k = 0; k < surfaces.size(); ++k) targets[k] = {surfaces[k].get(), turn};
        const float along = 2.5f * std::sin(time * aim_speed / 2.5f);
        const float down = 0.2f + 0.15f * std::sin(time * 1.7f);  // meets the body's side and the wheels
        const Jet jet{glm::vec3(4.0f, 1.2f, 0.0f), glm::vec3(-4.0f, -down * 4.0f, along), 8.0f};
        for (const auto& s : surfaces) s->tick(dt);
        const PaintFrameStats st = painter.paint(jet, targets);
        progress += step_progress(records);
        for (const auto& s : surfaces) {
            if (const auto rect = s->take_dirty_rect()) {
                uploaded += static_cast<std::uint64_t>(rect->width) * static_cast<std::uint64_t>(rect->height);
            }
        }
        frame_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frame_start).count();
        casts += st.casts;
        hits += st.hits;
        touched += st.stamps.touched;
        inside += st.stamps.inside;
        ++frames;
        time += dt;
        if ((frames % 1200) == 0) {  // twenty seconds in, the car gets dirty again
            state.PauseTiming();
            for (const auto& s : surfaces) s->make_dirty();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(progress);
    const double f = static_cast<double>(frames);
    state.counters["casts_per_frame"] = static_cast<double>(casts) / f;
    state.counters["hits_per_frame"] = static_cast<double>(hits) / f;
    state.counters["texels_touched"] = static_cast<double>(touched) / f;
    state.counters["touched_per_inside"] =
        static_cast<double>(touched) / static_cast<double>(std::max<std::uint64_t>(inside, 1));
    state.counters["upload_texels"] = static_cast<double>(uploaded) / f;
    state.counters["frame_percent"] = frame_seconds / f / (1.0 / 60.0) * 100.0;
}
BENCHMARK(BM_WashTick)->Arg(2)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

// [SECTION] Load

// Load-time costs: baking a 512 surface (rasterise, grid, hierarchy) and generating the grime.
void BM_CreateSurface(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    const PaintMesh mesh = body_mesh(texels);
    for (auto _ : state) benchmark::DoNotOptimize(make(mesh, texels));
}
BENCHMARK(BM_CreateSurface)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_GrimeTexture(benchmark::State& state) {
    GrimeStyle style = GrimeStyle::mud(3);
    style.width = style.height = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(GrimeTexture::generate(style));
}
BENCHMARK(BM_GrimeTexture)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
