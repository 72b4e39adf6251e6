// The trigger pass over colliders laid out like a race track: money pickups and scenery triggers
// spread along a road 12 m wide, a few cars with solid boxes and pickup sensors. Each iteration
// moves the cars and a tenth of the pickups a little (when asked) and runs one pass, calls to
// the listeners included. Arguments: colliders, moving (0/1), length of the road in metres (a
// short road packs the colliders into many overlaps).

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Adds enter, stay and exit calls into one total, so the benchmark can tell how much listener work
// a pass caused without telling the kinds apart.
class Counter : public engine::Component, public engine::TriggerListener {
public:
    void on_trigger_enter(engine::Collider&) override { ++calls; }
    void on_trigger_stay(engine::Collider&) override { ++calls; }
    void on_trigger_exit(engine::Collider&) override { ++calls; }
    long calls = 0;
};

void BM_TriggerPass(benchmark::State& state) {
    engine::Log::set_console(false);
    {
        // The inner block destroys the engine before the console is switched back on below, so
        // whatever teardown might log stays out of the benchmark's output.
        engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
        const int count = static_cast<int>(state.range(0));
        const bool moving = state.range(1) != 0;
        const float length = static_cast<float>(state.range(2));
        // The fixed seed gives the same layout whenever the function is run again with the same
        // arguments, which keeps results comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> along(0.0f, length);
        std::uniform_real_distribution<float> across(-6.0f, 6.0f);
        std::uniform_real_distribution<float> turn(0.0f, 360.0f);
        std::vector<engine::Transform*> movers;
        std::vector<Counter*> counters;
        // `i` counts colliders, not objects. With 500 asked for, the cars fall on 0, 50, ... 450,
        // ten in all with two colliders each, so 490 objects are made.
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::create("c");
            go->transform().set_position({across(rng), 0.0f, along(rng)});
            if (i % 50 == 0) {
                // A car: a body with a solid box and a pickup sensor.
                go->add_component<engine::Rigidbody>();
                go->add_component<engine::BoxCollider>()->size = {2.0f, 1.5f, 4.0f};
                auto* sensor = go->add_component<engine::SphereCollider>();
                sensor->radius = 1.5f;
                sensor->is_trigger = true;
                // The sensor is the car's second collider and uses up an index: the car at 50 also
                // takes 51, and the loop goes on at 52.
                ++i;
                movers.push_back(&go->transform());
            } else if (i % 3 == 0) {
                auto* box = go->add_component<engine::BoxCollider>();
                box->size = {1.0f, 2.0f, 1.0f};
                box->is_trigger = true;
                go->transform().set_euler_angles({0.0f, turn(rng), 0.0f});
            } else {
                auto* sphere = go->add_component<engine::SphereCollider>();
                sphere->radius = 0.5f;
                sphere->is_trigger = true;
                // Reached just by indices the car and box branches left over: 11 moves, while 21
                // became a box and 51 belongs to a car. The turned boxes therefore never move.
                if (i % 10 == 1) {
                    movers.push_back(&go->transform());
                }
            }
            counters.push_back(go->add_component<Counter>());
        }
        engine::PhysicsWorld& physics = eng.physics();
        eng.tick(1.0f / 60.0f); // start everything
        physics.step();
        // The untimed step above has already made calls. They are subtracted at the end, so that
        // only those from the timed passes are averaged: 1,000 before and 21,000 after 100
        // iterations give 200 per pass.
        long calls_before = 0;
        for (Counter* c : counters) {
            calls_before += c->calls;
        }
        for (auto _ : state) {
            if (moving) {
                for (engine::Transform* m : movers) {
                    m->translate({0.0f, 0.0f, 0.3f});
                    // A mover past the end re-enters at the start, which keeps the density of the
                    // road steady however many iterations run. On a 300 m road, one at 299.9 steps
                    // to 300.2 and lands at 0.2.
                    if (m->position().z > length) {
                        m->translate({0.0f, 0.0f, -length});
                    }
                }
            }
            physics.step();
        }
        long calls = 0;
        for (Counter* c : counters) {
            calls += c->calls;
        }
        // Read once after the loop, so these three figures are not averages over the iterations,
        // unlike calls/pass.
        const auto& pass = physics.last_pass();
        state.counters["colliders"] = static_cast<double>(pass.colliders);
        state.counters["bound_pairs"] = static_cast<double>(pass.bound_pairs);
        state.counters["contacts"] = static_cast<double>(pass.contacts);
        state.counters["calls/pass"] =
            benchmark::Counter(static_cast<double>(calls - calls_before) / static_cast<double>(state.iterations()));
    }
    engine::Log::set_console(true);
}
// Density is what the lengths vary: 500 colliders over 3000 m is one per 6 m, over 300 m one per
// 0.6 m, and 2000 over 3000 m one per 1.5 m.
BENCHMARK(BM_TriggerPass)
    ->Args({500, 0, 3000})
    ->Args({500, 1, 3000})
    ->Args({500, 0, 300})
    ->Args({500, 1, 300})
    ->Args({2000, 1, 3000})
    ->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    engine::Log::set_console(false);
    {
        engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> along(0.0f, 300.0f);
        std::uniform_real_distribution<float> across(-6.0f, 6.0f);
        for (int i = 0; i < 500; ++i) {
            auto* go = engine::GameObject::create("c");
            go->transform().set_position({across(rng), 0.0f, along(rng)});
            // These spheres are left solid, with no trigger flag, body or listener.
            go->add_component<engine::SphereCollider>()->radius = 0.5f;
        }
        eng.tick(1.0f / 60.0f);
        for (auto _ : state) {
            // The ray starts at z = -1, outside every sphere, since the nearest possible one
            // reaches only to -0.5. It runs down the road at the height of the centres, so a
            // sphere lies in its path when their x differ by less than 0.5. Drawing the random x
            // is part of the timed work.
            benchmark::DoNotOptimize(eng.physics().raycast({across(rng), 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}));
        }
    }
    engine::Log::set_console(true);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

} // namespace
