#pragma once
// SdlWindow: the desktop window of the game: a portrait window (540 x 960 by default, resizable)
// with an OpenGL ES 3.0 context, its events turned into engine Input, and the buffer swap.
//
// Create it after SDL_Init(SDL_INIT_VIDEO) (SdlBackend does both); valid until destroyed. poll() feeds the events of a
// frame into the Input and reports whether the window was asked to close.

#include "engine/input/Input.h"

#include <glm/vec2.hpp>

#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    struct Options {
        std::string title = "Car Wash";
        int width = 540;
        int height = 960;
        bool vsync = true;
        bool hidden = false;
        // Samples per pixel of multisampling; 0 for none. Where the driver cannot, the window
        // opens without it.
        int msaa = 0;
    };

    // Throws std::runtime_error with SDL's message when the window or the context can't be made.
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Feeds this frame's events into `input`; returns false when the window should close.
    bool poll(Input& input);
    void swap();
    void clear(float r, float g, float b);

    [[nodiscard]] glm::ivec2 size() const;          // window size in screen units
    [[nodiscard]] glm::ivec2 drawable_size() const; // framebuffer size in pixels
    [[nodiscard]] SDL_Window* handle() const { return window_; }
    [[nodiscard]] const std::string& gl_description() const { return gl_description_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string gl_description_;
};

} // namespace engine
