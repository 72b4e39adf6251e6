#pragma once
// tweens(): the tween manager of the running engine, ticked by the frame loop.
//
// Made on first use and ticked once a frame in the engine's AfterUpdate phase (after the
// components' update, before routines and late update). Ordinary tweens take the frame's game
// time (Time::delta_time(): scaled by the time scale, 0 while the game is frozen); real-time
// tweens take Time::unscaled_delta_time() and keep playing at time scale 0.
//
// It lives as long as its engine. When the engine is destroyed, objects are torn down first
// (their on_destroy may still kill tweens), then every tween ends without running callbacks.
//
//     using namespace engine::tween;
//     tweens().to([g] { return g->alpha(); }, [g](float a) { g->set_alpha(a); }, 1.0f, 0.2f)
//         .set_owner(*g)   // kill_target(g) reaches it; it ends silently once g is destroyed
//         .on_complete([this] { end_effect(); });
//
// Main thread only. Tests that need no engine own a TweenManager and tick it by hand.

namespace engine {
class Engine;
}

namespace engine::tween {

class TweenManager;

// The tween manager of the running engine (Engine::current()). Throws std::logic_error when no
// engine runs.
[[nodiscard]] TweenManager& tweens();
// The tween manager of a given engine, made and hooked into its frame loop on first use.
[[nodiscard]] TweenManager& tweens(Engine& engine);

} // namespace engine::tween
