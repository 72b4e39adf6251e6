#pragma once
// SceneManager: the scenes of the game, by name and by build index, and switching between them.
//
// A scene is a builder function that makes the scene's objects; the build index is the order of
// registration. A load (sync or async) switches at the end of a frame: the objects of the old
// scene are destroyed (persistent ones stay), the new scene is built inside one world batch, and
// scene_loaded is raised. Components see their start() in the next frame, as usual.
//
// Async loads report progress over a couple of frames and switch at the end of the frame in
// which they complete (when activation is allowed), so the caller can show a loading bar.

#include "engine/util/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct Scene {
    int id = 0;
    std::string name;
    int build_index = -1;
};

class AsyncSceneLoad {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool is_done() const { return done_; }
    [[nodiscard]] bool failed() const { return failed_; }
    // While false, the load stops at 0.9 and waits.
    bool allow_scene_activation = true;
    // Called once, when the new scene has been built (or the load failed).
    std::function<void()> on_completed;

private:
    friend class SceneManager;
    std::string name_;
    int frames_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(const Scene&)>;

    explicit SceneManager(World& world);

    void register_scene(std::string name, Builder builder);
    [[nodiscard]] bool has_scene(std::string_view name) const;
    [[nodiscard]] int scene_count() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] std::string scene_name(int build_index) const;

    // Switch to the scene at the end of this frame. An unknown scene is logged and ignored.
    // Returns false when the scene is unknown.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    // Starts an asynchronous load; nullptr (and a log line) for an unknown scene.
    std::shared_ptr<AsyncSceneLoad> load_scene_async(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> load_scene_async(int build_index);

    [[nodiscard]] const Scene& active_scene() const { return active_; }
    [[nodiscard]] bool switch_pending() const { return !pending_.empty() || !async_.empty(); }

    // Builds the first scene at once (start-up), without waiting for a frame end.
    bool load_first(std::string_view name);

    // Frame phases: advances async loads (after updates), performs a pending switch (end of frame).
    void advance_async_loads();
    void process_switch();

    Event<const Scene&> scene_loaded;
    // Raised just before the old scene's objects are destroyed.
    Event<const Scene&> scene_unloading;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    const Entry* find(std::string_view name) const;
    void switch_to(const std::string& name);

    World& world_;
    std::vector<Entry> entries_;
    Scene active_;
    int next_id_ = 1;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> async_;
};

} // namespace engine
