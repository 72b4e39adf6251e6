#pragma once
// SdlBackend: the backend of the desktop (and, unchanged, the phone): SDL started, a window with
// an OpenGL ES 3 context, the GL ES renderer, the SDL_mixer sound (silent when no audio device
// opens), haptics as log lines, the desktop's URL opener, SDL's events and a real clock.
//
// create() returns null, having logged why, when SDL, the window or GL ES cannot start (no
// display: run under Xvfb). Destroy it after everything that holds GPU resources (the engine):
// its destructor closes the window and quits SDL.

#include "engine/backend/sdl/GlesRenderer.h"
#include "engine/backend/sdl/RealClock.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/runtime/Backend.h"

#include <memory>

namespace engine {

class SdlBackend : public Backend {
public:
    using Options = SdlWindow::Options;

    [[nodiscard]] static std::unique_ptr<SdlBackend> create(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    [[nodiscard]] std::unique_ptr<SoundService> make_sound() override;
    [[nodiscard]] std::unique_ptr<Haptics> make_haptics() override;
    [[nodiscard]] std::unique_ptr<Browser> make_browser() override;

    [[nodiscard]] render::GlesRenderer& renderer() override { return *renderer_; }
    [[nodiscard]] RealClock& clock() override { return clock_; }
    [[nodiscard]] glm::ivec2 window_size() const override { return window_->size(); }
    [[nodiscard]] glm::ivec2 drawable_size() const override { return window_->drawable_size(); }

    bool poll(Input& input) override { return window_->poll(input); }
    void present() override { window_->swap(); }
    [[nodiscard]] std::string description() const override { return window_->gl_description(); }

    [[nodiscard]] SdlWindow& window() { return *window_; }

private:
    SdlBackend() = default;

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<render::GlesRenderer> renderer_;
    RealClock clock_;
};

} // namespace engine
