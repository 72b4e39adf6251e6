/*
 * Opens an SDL window with an OpenGL ES 3.0 context and translates SDL's event queue into calls on
 * Input. The constructor leaves the context current on the calling thread, which clear() and
 * swap() rely on. poll() drains the queue, converting mouse and finger positions to drawable
 * pixels with the origin at the bottom left, so both kinds of pointer share one coordinate space.
 * The few GL functions used here are looked up through SDL at run time.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_opengles2.h>

#include <stdexcept>

namespace engine {

namespace {
bool map_key(SDL_Keycode code, Key& out) {
    switch (code) {
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_AC_BACK: out = Key::Back; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_RETURN: out = Key::Enter; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_p: out = Key::P; return true;
    case SDLK_r: out = Key::R; return true;
    case SDLK_m: out = Key::M; return true;
    case SDLK_f: out = Key::F; return true;
    default: break;
    }
    // SDL numbers F1 to F12 consecutively, and the cast relies on Key doing the same: SDLK_F3 is
    // SDLK_F1 + 2 and becomes Key::F1 + 2.
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    return false;
}
} // namespace

SdlWindow::SdlWindow(const Options& options) {
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    if (options.msaa > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaa);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_ && options.msaa > 0) {
        Log::info(std::string("No multisampled window (") + SDL_GetError() + "); opening one without");
        // Attributes persist between calls, so multisampling has to be switched off here or the
        // second attempt would ask for the same thing again.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    }
    if (!window_) {
        throw std::runtime_error(std::string("Couldn't open the game window: ") + SDL_GetError() +
                                 ". Is a display available (DISPLAY set, or run under Xvfb)?");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Copied before the window is destroyed, since later SDL calls may replace the message.
        // The window is released by hand because the destructor doesn't run for an object whose
        // constructor throws.
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        throw std::runtime_error("Couldn't create an OpenGL ES 3.0 context: " + error +
                                 ". Install the Mesa drivers (libgl1-mesa-dri, libegl1).");
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Log::info("Vertical sync is not available; the frame rate is limited by the game instead");
    }
    auto get_string = reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string) {
        auto str = [&](GLenum e) {
            const GLubyte* s = get_string(e);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
        };
        gl_description_ = str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
    }
}

SdlWindow::~SdlWindow() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

glm::ivec2 SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

bool SdlWindow::poll(Input& input) {
    bool keep_open = true;
    glm::ivec2 win = size();
    glm::ivec2 px = drawable_size();
    // Pixels per window unit, above 1 on a high-density display; 1 is used when the window has no
    // size, avoiding a division by zero. With a 540 x 960 window on 1080 x 1920 pixels both
    // factors are 2, and a mouse at (270, 240) becomes (540, 1920 - 480) = (540, 1440).
    float sx = win.x > 0 ? static_cast<float>(px.x) / static_cast<float>(win.x) : 1.0f;
    float sy = win.y > 0 ? static_cast<float>(px.y) / static_cast<float>(win.y) : 1.0f;
    // Window coordinates have their origin at the top left; the game's at the bottom left.
    auto to_game = [&](float x, float y) { return glm::vec2(x * sx, static_cast<float>(px.y) - y * sy); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: keep_open = false; break;
        case SDL_MOUSEMOTION:
            // SDL can also synthesise mouse events from touches; those are dropped, as the finger
            // events below already deliver the same contact.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.set_mouse_position(to_game(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                input.set_mouse_position(to_game(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                input.set_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come normalised to the window, from the top left, so they are
            // scaled straight to pixels: y = 0.25 on 1920 pixels gives 0.75 * 1920 = 1440.
            glm::vec2 p(e.tfinger.x * static_cast<float>(px.x), (1.0f - e.tfinger.y) * static_cast<float>(px.y));
            // The mask keeps the id within a non-negative int, so a finger can't collide with the
            // -1 that Input reserves for the mouse.
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) {
                input.touch_down(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.touch_move(id, p);
            } else {
                input.touch_up(id, p);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (map_key(e.key.keysym.sym, k)) {
                input.set_key(k, e.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus may not arrive here, so
                // everything held is dropped instead of staying stuck down.
                input.reset();
            }
            break;
        default: break;
        }
    }
    return keep_open;
}

void SdlWindow::clear(float r, float g, float b) {
    using ClearColor = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
    using Clear = void (*)(GLbitfield);
    using Viewport = void (*)(GLint, GLint, GLsizei, GLsizei);
    // Looked up on the first call and kept for the rest of the process, so a context has to be
    // current by then.
    static auto clear_color = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    static auto clear_fn = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    static auto viewport = reinterpret_cast<Viewport>(SDL_GL_GetProcAddress("glViewport"));
    if (!clear_color || !clear_fn || !viewport) {
        return;
    }
    glm::ivec2 px = drawable_size();
    viewport(0, 0, px.x, px.y);
    clear_color(r, g, b, 1.0f);
    clear_fn(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

} // namespace engine
