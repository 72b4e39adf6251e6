// The tween manager's cost per frame: 10,000 running tweens of plain values, of colours with an
// update callback, and of transforms (position, rotation and scale of live game objects); and the
// steady churn of short tweens made and finished every frame.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <glm/vec4.hpp>

#include <vector>

namespace {

using namespace engine::tween;

constexpr float kFrame = 1.0f / 60.0f;

// Each tween loops back and forth forever, so every frame steps all of them.
void BM_TweenFloats(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager tweens;
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.from_to([v](float x) { *v = x; }, 0.0f, 1.0f, 0.5f + 0.001f * static_cast<float>(i % 500))
            .set_ease(i % 2 == 0 ? Ease::OutQuad : Ease::InOutSine)
            .set_loops(-1, LoopType::Yoyo);
    }
    tweens.update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(tweens.active_count());
}
BENCHMARK(BM_TweenFloats)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenColoursWithCallbacks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager tweens;
    std::vector<glm::vec4> colours(static_cast<std::size_t>(count), glm::vec4(1.0f));
    long long updates = 0;
    for (int i = 0; i < count; ++i) {
        glm::vec4* c = &colours[static_cast<std::size_t>(i)];
        tweens.to([c] { return *c; }, [c](glm::vec4 x) { *c = x; }, glm::vec4(0.2f, 0.8f, 0.1f, 0.0f), 1.0f)
            .set_ease(Ease::OutBack)
            .set_loops(-1, LoopType::Yoyo)
            .set_id(i % 7)
            .on_update([&updates] { ++updates; });
    }
    tweens.update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(updates);
    state.counters["tweens"] = static_cast<double>(tweens.active_count());
}
BENCHMARK(BM_TweenColoursWithCallbacks)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Live game objects in trees of ten: a third move, a third turn, a third scale. Each tween checks
// its object's life token on every step.
void BM_TweenTransforms(benchmark::State& state) {
    engine::Log::set_console(false);
    {
        engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
        TweenManager& tweens = engine::tween::tweens(eng);
        const int count = static_cast<int>(state.range(0));
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::create("obj", (i % 10 == 0) ? nullptr : parent);
            if (i % 10 == 0) parent = go;
            engine::Transform& t = go->transform();
            Tween tween;
            switch (i % 3) {
            case 0: tween = move(tweens, t, glm::vec3(1.0f, 2.0f, 3.0f), 1.0f); break;
            case 1: tween = rotate(tweens, t, glm::vec3(0.0f, 120.0f, 0.0f), 1.0f); break;
            default: tween = scale(tweens, t, 1.5f, 1.0f); break;
            }
            tween.set_loops(-1, LoopType::Yoyo);
        }
        tweens.update(kFrame, kFrame);
        for (auto _ : state) {
            tweens.update(kFrame, kFrame);
        }
        state.counters["tweens"] = static_cast<double>(tweens.active_count());
    }
    engine::Log::set_console(true);
}
BENCHMARK(BM_TweenTransforms)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Short tweens made and finished every frame (button punches, fades): after the first frames the
// pool holds enough records and nothing grows.
void BM_TweenChurn(benchmark::State& state) {
    const int per_frame = static_cast<int>(state.range(0));
    TweenManager tweens;
    float sink = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < per_frame; ++i) {
            tweens.from_to([&sink](float v) { sink = v; }, 0.0f, 1.0f, kFrame * 2.0f).set_id("churn");
        }
        tweens.update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["pool"] = static_cast<double>(tweens.pool_size());
}
BENCHMARK(BM_TweenChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
