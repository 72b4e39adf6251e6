/*
 * Starts SDL, then the window with its GL context, then the renderer that draws through it, and
 * hands out the platform's sound, haptics and browser services on request. A start-up step that
 * fails logs its reason and yields null.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/backend/sdl/MixerSoundService.h"
#include "engine/services/Log.h"

#include <SDL.h>

#include <exception>

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::create(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::error(std::string("Couldn't start SDL: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    try {
        backend->window_ = std::make_unique<SdlWindow>(options);
    } catch (const std::exception& e) {
        Log::error(e.what());
        return nullptr; // the destructor quits SDL
    }
    Log::info("Window open: " + backend->window_->gl_description());
    backend->renderer_ = render::GlesRenderer::create();
    if (!backend->renderer_) {
        Log::error("Couldn't start drawing with OpenGL ES 3; see the lines above");
        return nullptr;
    }
    return backend;
}

SdlBackend::~SdlBackend() {
    // Reset by hand, because the members would otherwise be destroyed after this body, when
    // SDL_Quit has already run. The renderer goes first, while the window's GL context still
    // exists.
    renderer_.reset();
    window_.reset();
    SDL_Quit();
}

std::unique_ptr<SoundService> SdlBackend::make_sound() { return std::make_unique<MixerSoundService>(); }
std::unique_ptr<Haptics> SdlBackend::make_haptics() { return std::make_unique<LogHaptics>(); }
std::unique_ptr<Browser> SdlBackend::make_browser() {
#if defined(__EMSCRIPTEN__)
    return std::make_unique<WebBrowser>(); // a new tab of the browser the page runs in
#else
    return std::make_unique<DesktopBrowser>();
#endif
}

} // namespace engine
