#pragma once
// Backend: what a machine gives a running engine: the renderer its frames are drawn with, the
// sound, haptics and browser services, the input of each frame, the clock and the screen. Two
// backends exist, equal siblings with the same layout: the SDL one (backend/sdl: a window with
// GL ES 3, the mixer, SDL's events, a real clock) and the headless one (backend/headless: the
// null renderer, silent sound, no events, a fixed clock). The platform runner (engine/platform)
// drives either the same way; nothing above it knows which one runs.
//
// Per frame, in this order: clock().begin_frame(), poll() (the frame's events into the Input),
// the engine's tick (which draws through renderer() in its Render phase), present(),
// clock().end_frame(). The make_ functions are called once, before the first frame.

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/Browser.h"
#include "engine/services/Haptics.h"
#include "engine/services/sound/SoundService.h"
#include "engine/time/FrameClock.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine {

class Backend {
public:
    virtual ~Backend() = default;

    [[nodiscard]] virtual std::unique_ptr<SoundService> make_sound() = 0;
    [[nodiscard]] virtual std::unique_ptr<Haptics> make_haptics() = 0;
    [[nodiscard]] virtual std::unique_ptr<Browser> make_browser() = 0;

    [[nodiscard]] virtual render::Renderer& renderer() = 0;
    [[nodiscard]] virtual FrameClock& clock() = 0;
    // The screen in the pixels Input reports, and the drawable's pixels (more on a high-density
    // screen whose window is measured in points).
    [[nodiscard]] virtual glm::ivec2 window_size() const = 0;
    [[nodiscard]] virtual glm::ivec2 drawable_size() const = 0;

    // Feeds this frame's events into `input`; false once the window was asked to close.
    virtual bool poll(Input& input) = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // A short description for the log ("null renderer", the GL version...).
    [[nodiscard]] virtual std::string description() const = 0;
};

} // namespace engine
