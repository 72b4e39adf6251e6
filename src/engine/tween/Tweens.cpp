#include "engine/tween/Tweens.h"

#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine::tween {
namespace {

struct Installed {
    Engine* engine;
    TweenManager* manager;
};

std::vector<Installed>& installed() {
    static std::vector<Installed> list;
    return list;
}

// The manager of one engine. It is kept alive by the engine's frame hook alone, so it goes when
// the engine drops its hooks (at the end of its destruction) and can never outlive it.
struct EngineTweens {
    explicit EngineTweens(Engine& e) : engine(&e) { installed().push_back({engine, &manager}); }
    ~EngineTweens() {
        std::erase_if(installed(), [this](const Installed& i) { return i.manager == &manager; });
    }
    EngineTweens(const EngineTweens&) = delete;
    EngineTweens& operator=(const EngineTweens&) = delete;

    Engine* engine;
    TweenManager manager;
};

} // namespace

TweenManager& tweens(Engine& engine) {
    for (const Installed& i : installed()) {
        if (i.engine == &engine) return *i.manager;
    }
    auto owned = std::make_shared<EngineTweens>(engine);
    TweenManager& manager = owned->manager;
    const Time& time = engine.time();
    engine.add_hook(FramePhase::AfterUpdate, [owned, &time] {
        owned->manager.update(time.delta_time(), time.unscaled_delta_time());
    });
    return manager;
}

TweenManager& tweens() {
    if (!Engine::has_current()) {
        throw std::logic_error("engine::tween::tweens(): no engine is running. Create an engine::Engine first, "
                               "or own a TweenManager and call its update() yourself.");
    }
    return tweens(Engine::current());
}

} // namespace engine::tween
