#pragma once
// UiSystem: the UI of a running engine: the sprite atlas and the fonts the canvases draw with,
// the size of the window they scale to, the per-frame pointer dispatch and layout pass, the
// pointer-over-UI test and the drawing of every canvas.
//
// Make one after the Engine and destroy it before (it adds a frame hook to the engine):
//
//     engine::ui::UiSystem ui(engine, {.assets_dir = "assets"});
//     ui.set_screen_size(window.size());             // whenever the window changes
//     engine.add_hook(FramePhase::Render, [&] { ...; ui.render(renderer); ... });
//
// Each frame, after LateUpdate: the pointers of the frame (touches, the mouse acting as touch 0,
// the hovering mouse) are dispatched against the layout that was on screen (see PointerEvents),
// then every enabled root canvas runs its layout pass (rebuilding only what changed). render()
// then draws the canvases in sort order. is_pointer_over_ui() can be asked at any point of a
// frame (the spray input asks in Update) and answers for what is on screen.
// Only one UiSystem lives at a time; UiSystem::current() reaches it. Main thread only.

#include "engine/render/text/FontLibrary.h"
#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Input;
} // namespace engine

namespace engine::render {
class Renderer;
}

namespace engine::ui {

class Canvas;
class Graphic;

class UiSystem {
public:
    struct Options {
        // Folder holding fonts/ (the build's assets folder); empty loads no fonts (texts draw
        // nothing, everything else works).
        std::filesystem::path assets_dir;
        // Fonts shared with others instead of the system's own (must outlive the system).
        render::FontLibrary* shared_fonts = nullptr;
        // Draws the stock sprites (UiSpriteLibrary) into the atlas; tests that only need solid
        // rectangles leave them out to start faster.
        bool build_sprites = true;
        // The data folder's cache (engine::Paths::data_dir() / "cache"): the stock sprites, and
        // other sprites painted from code (SpriteAtlas::add_painted), are kept there so a later
        // start takes them from the file. Empty paints them at every start.
        std::filesystem::path sprite_cache_dir{};
        int atlas_size = 2048;
    };

    explicit UiSystem(Engine& engine);
    UiSystem(Engine& engine, Options options);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    [[nodiscard]] static UiSystem& current();
    [[nodiscard]] static bool has_current();

    [[nodiscard]] render::SpriteAtlas& atlas() { return *atlas_; }
    [[nodiscard]] render::FontLibrary& fonts() { return *fonts_; }
    // Where sprites painted from code are kept (Options::sprite_cache_dir); empty: not kept.
    [[nodiscard]] const std::filesystem::path& sprite_cache_dir() const { return sprite_cache_dir_; }

    // The window's size in the pixels the Input reports (1080 x 1920 until told).
    void set_screen_size(glm::vec2 pixels);
    [[nodiscard]] glm::vec2 screen_size() const { return screen_size_; }
    // Drawable pixels a window pixel (2 on a high-density screen whose window is measured in
    // points); texts are rendered at the drawable's size. 1 until told.
    void set_pixel_ratio(float ratio) { pixel_ratio_ = ratio > 0.0f ? ratio : 1.0f; }
    [[nodiscard]] float pixel_ratio() const { return pixel_ratio_; }

    // [SECTION] frame work (the system's hook runs both; public for tools that drive it by hand)
    void process_input(const Input& input);
    void layout();
    // Draws every canvas, lowest sort order first, over what the renderer has drawn this frame.
    void render(render::Renderer& renderer) const;

    // [SECTION] queries (about what is on screen)
    // True when the pointer is over a raycast-target graphic of an enabled canvas whose canvas
    // groups block raycasts. pointer_id: kMousePointerId for the mouse (pressed or not), or a
    // touch's finger id (0 is also the mouse while its left button is down); a finger that is not
    // down is over nothing.
    [[nodiscard]] bool is_pointer_over_ui(int pointer_id = kMousePointerId) const;
    // The same for any finger now down.
    [[nodiscard]] bool is_any_touch_over_ui() const;
    // The topmost raycast-target graphic under a screen point (pixels, origin bottom-left).
    [[nodiscard]] Graphic* raycast(glm::vec2 screen) const;
    // Root canvases in drawing order, as of the last layout pass.
    [[nodiscard]] std::vector<Canvas*> canvases() const;

    // Pixels a finger must move before a drag begins.
    float drag_threshold = 10.0f;
    // Whether the hovering mouse highlights what it is over (desktop).
    bool hover_with_mouse = true;

    struct FrameStats {
        int canvases = 0;    // root canvases laid out
        int rebuilt = 0;     // of which rebuilt
        std::size_t quads = 0;
        std::size_t draw_commands = 0;
    };
    [[nodiscard]] const FrameStats& stats() const { return stats_; }

private:
    struct PointerState {
        glm::vec2 position{0.0f};
        glm::vec2 press_position{0.0f};
        Ref<GameObject> hover;
        Ref<GameObject> pressed;
        Ref<GameObject> drag;
        bool dragging = false;
        bool seen = false;
    };

    void update();
    void pointer_down(int id, glm::vec2 position);
    void pointer_move(int id, glm::vec2 position);
    void pointer_up(int id, glm::vec2 position, bool canceled);
    void set_hover(int id, Ref<GameObject>& hover, GameObject* now, const PointerEventData& e);
    [[nodiscard]] GameObject* object_at(glm::vec2 screen) const;
    [[nodiscard]] PointerEventData event_for(int id, const PointerState& s, GameObject* hit) const;

    Engine& engine_;
    std::unique_ptr<render::SpriteAtlas> atlas_;
    std::unique_ptr<render::FontLibrary> own_fonts_;
    render::FontLibrary* fonts_ = nullptr;
    std::filesystem::path sprite_cache_dir_;
    glm::vec2 screen_size_{1080.0f, 1920.0f};
    float pixel_ratio_ = 1.0f;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> mouse_hover_;
    std::vector<Ref<Canvas>> order_;
    std::vector<Canvas*> layout_roots_; // the layout pass's buffer
    FrameStats stats_;
    int hook_ = 0;
    UiSystem* previous_ = nullptr;
};

} // namespace engine::ui
