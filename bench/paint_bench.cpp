// Benchmarks of the texture-painting kit: one brush stamp, the full recount against the O(1)
// counter read, a whole wash frame of a four-surface step, and the load-time costs (bake, grime).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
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

// A car body: a long lower box, a cabin box on top and a bonnet wedge stand-in, one atlas.
PaintMesh body_mesh(int texels) {
    const PaintMesh parts[] = {
        shapes::box(glm::vec3(2.0f, 0.8f, 4.4f)).transformed(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.6f, 0))),
        shapes::box(glm::vec3(1.8f, 0.7f, 2.2f)).transformed(glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.35f, -0.3f))),
    };
    AtlasSettings a;
    a.width = a.height = texels;
    return AtlasPacker::pack(parts, a, "bench body")->mesh;
}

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

void BM_Stamp(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    auto surface = make(body_mesh(texels), texels);
    const auto where = sites(*surface, 4096, 5);
    PaintBrush brush;
    brush.radius = 0.2f;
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
    state.counters["texels_touched"] = static_cast<double>(touched) / static_cast<double>(stamps);
    state.counters["texels_inside"] = static_cast<double>(inside) / static_cast<double>(stamps);
    state.counters["touched_per_inside"] = static_cast<double>(touched) / static_cast<double>(std::max<std::uint64_t>(inside, 1));
    state.counters["texels_changed"] = static_cast<double>(changed) / static_cast<double>(stamps);
    state.counters["covered_texels"] = static_cast<double>(surface->counted_texels());
}
BENCHMARK(BM_Stamp)->Arg(256)->Arg(512);

void BM_FullRecount(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    auto surface = make(body_mesh(texels), texels);
    for (auto _ : state) benchmark::DoNotOptimize(surface->recount_differing());
    state.counters["covered_texels"] = static_cast<double>(surface->counted_texels());
}
BENCHMARK(BM_FullRecount)->Arg(512);

void BM_IncrementalRead(benchmark::State& state) {
    engine::Log::set_console(false);
    const int texels = static_cast<int>(state.range(0));
    auto surface = make(body_mesh(texels), texels);
    const ChangeCounter counters[] = {ChangeCounter(surface.get())};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChangeCounter::group_ratio(counters));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IncrementalRead)->Arg(512);

// One frame of a wash step while the finger sprays: body (512) and three wheels (256) on a
// turning turntable, the jet sweeping across the car (argument: aim speed in world units a
// second), the jet cast and stamped along its path, the four counters read and the changed
// rectangles taken for upload.
void BM_WashTick(benchmark::State& state) {
    engine::Log::set_console(false);
    const float aim_speed = static_cast<float>(state.range(0));
    std::vector<std::unique_ptr<PaintSurface>> surfaces;
    surfaces.push_back(make(body_mesh(512), 512));
    surfaces.push_back(make(wheel_mesh(256, 1.0f, 1.4f), 256));
    surfaces.push_back(make(wheel_mesh(256, 1.0f, -1.4f), 256));
    surfaces.push_back(make(wheel_mesh(256, -1.0f, 1.4f), 256));
    std::vector<ChangeCounter> counters;
    for (const auto& s : surfaces) counters.emplace_back(s.get());

    JetPainterSettings settings;
    settings.brush.radius = 0.2f;
    settings.brush.strength = 0.05f;
    JetPainter painter(settings);
    std::vector<PaintTarget> targets(surfaces.size());

    const float dt = 1.0f / 60.0f;
    float time = 0.0f;
    std::uint64_t frames = 0, casts = 0, hits = 0, touched = 0, inside = 0, uploaded = 0;
    float ratio_sum = 0.0f;
    for (auto _ : state) {
        // Turntable: 10 degrees a second about the vertical axis.
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(10.0f * time), glm::vec3(0, 1, 0));
        for (std::size_t k = 0; k < surfaces.size(); ++k) targets[k] = {surfaces[k].get(), turn};
        // The hose stands beside the car at x = 4 and sweeps its aim along the car's length.
        const float along = 2.5f * std::sin(time * aim_speed / 2.5f);
        const glm::vec3 origin(4.0f, 1.2f, 0.0f);
        const Jet jet{origin, glm::vec3(-4.0f, -0.4f, along), 8.0f};
        const PaintFrameStats st = painter.paint(jet, targets);
        ratio_sum += ChangeCounter::group_ratio(std::span<const ChangeCounter>(counters).subspan(0, 1));
        ratio_sum += ChangeCounter::group_ratio(std::span<const ChangeCounter>(counters).subspan(1));
        for (const auto& s : surfaces) {
            if (const auto rect = s->take_dirty_rect()) uploaded += static_cast<std::uint64_t>(rect->width) * rect->height;
        }
        casts += st.casts;
        hits += st.hits;
        touched += st.stamps.touched;
        inside += st.stamps.inside;
        ++frames;
        time += dt;
        if ((frames % 1200) == 0) {
            state.PauseTiming();
            for (const auto& s : surfaces) s->make_dirty();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(ratio_sum);
    const double f = static_cast<double>(frames);
    state.counters["casts_per_frame"] = static_cast<double>(casts) / f;
    state.counters["hits_per_frame"] = static_cast<double>(hits) / f;
    state.counters["texels_touched"] = static_cast<double>(touched) / f;
    state.counters["touched_per_inside"] = static_cast<double>(touched) / static_cast<double>(std::max<std::uint64_t>(inside, 1));
    state.counters["upload_texels"] = static_cast<double>(uploaded) / f;
}
BENCHMARK(BM_WashTick)->Arg(2)->Arg(12)->Unit(benchmark::kMicrosecond);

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
