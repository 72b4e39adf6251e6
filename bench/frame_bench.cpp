// One headless frame of a scene with 10,000 objects and 1,000 items registered with the update
// dispatcher, in the Game state: the cost the engine and dispatcher add to every frame.

#include "core/GameManager.h"
#include "core/UpdaterController.h"
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Common::BaseLogic;

class Spinner : public engine::Component, public IUpdatable {
public:
    engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override { angle += 0.5f; }
    void OnManualUpdate() override { angle -= 0.1f; }
    float angle = 0.0f;
};

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::set_console(false);
    {
        engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
        auto* game = engine::GameObject::create("Game");
        auto* dispatcher = game->add_component<UpdaterController>();
        dispatcher->Init();
        const int objects = static_cast<int>(state.range(0));
        const int updatables = static_cast<int>(state.range(1));
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < objects; ++i) {
            // Small trees of ten, as scenes have.
            auto* go = engine::GameObject::create("obj", (i % 10 == 0) ? nullptr : parent);
            if (i % 10 == 0) {
                parent = go;
            }
            if (i < updatables) {
                dispatcher->AddUpdatable(go->add_component<Spinner>());
            }
        }
        GameManager::Instance().SetStateGame(StateGameEnum::Game);
        eng.tick(1.0f / 60.0f);
        for (auto _ : state) {
            eng.tick(1.0f / 60.0f);
        }
    }
    engine::Log::set_console(true);
}
BENCHMARK(BM_HeadlessFrame)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

} // namespace
