/*
 * Keeps a list of named scene builders and replaces the active scene at a fixed point of the
 * frame. load_scene() only records a name and load_scene_async() only queues an operation;
 * process_switch(), which Engine::tick() calls after rendering, acts on them. load_first() is the
 * exception and switches at once. All paths end in switch_to(), which tears down the old scene and
 * builds the new one.
 */
#include "engine/scene/SceneManager.h"

#include "engine/object/World.h"
#include "engine/services/Log.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {}

// A known name gets its builder replaced in place and keeps its build index; a new one takes the
// next index, so registration order matters.
void SceneManager::register_scene(std::string name, Builder builder) {
    for (auto& e : entries_) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    entries_.push_back(Entry{std::move(name), std::move(builder)});
}

bool SceneManager::has_scene(std::string_view name) const { return find(name) != nullptr; }

std::string SceneManager::scene_name(int build_index) const {
    if (build_index < 0 || build_index >= scene_count()) {
        // Callers read an empty name as a bad index, so registered names must not be empty.
        return {};
    }
    return entries_[static_cast<std::size_t>(build_index)].name;
}

// The pointer goes into entries_, so it is valid only until a new scene is registered.
const SceneManager::Entry* SceneManager::find(std::string_view name) const {
    for (auto& e : entries_) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

bool SceneManager::load_scene(std::string_view name) {
    if (!find(name)) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered. Register it in the scene list at start-up.");
        return false;
    }
    // Overwrites an earlier request: the last one before process_switch() wins.
    pending_ = std::string(name);
    return true;
}

bool SceneManager::load_scene(int build_index) {
    std::string name = scene_name(build_index);
    if (name.empty()) {
        Log::error("Scene with build index " + std::to_string(build_index) + " couldn't be loaded: there are " +
                   std::to_string(scene_count()) + " scenes in the build.");
        return false;
    }
    return load_scene(name);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::load_scene_async(std::string_view name) {
    if (!find(name)) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered. Register it in the scene list at start-up.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = std::string(name);
    // Shared with the caller, who can hold back activation or set on_completed while it is queued.
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::load_scene_async(int build_index) {
    std::string name = scene_name(build_index);
    if (name.empty()) {
        Log::error("Scene with build index " + std::to_string(build_index) + " couldn't be loaded asynchronously: there are " +
                   std::to_string(scene_count()) + " scenes in the build.");
        return nullptr;
    }
    return load_scene_async(name);
}

bool SceneManager::load_first(std::string_view name) {
    if (!find(name)) {
        Log::error("The first scene '" + std::string(name) + "' is not registered.");
        return false;
    }
    switch_to(std::string(name));
    return true;
}

void SceneManager::advance_async_loads() {
    for (auto& op : async_) {
        if (op->progress_ < 0.9f) {
            ++op->frames_;
            // Progress goes 0.3, 0.6, 0.9 over three calls, then waits at 0.9, the value
            // process_switch() takes as ready.
            op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->frames_));
        }
    }
}

void SceneManager::process_switch() {
    // An async load that is ready (and allowed) switches; otherwise a sync request does.
    std::shared_ptr<AsyncSceneLoad> ready;
    for (auto it = async_.begin(); it != async_.end(); ++it) {
        if ((*it)->progress_ >= 0.9f && (*it)->allow_scene_activation) {
            ready = *it;
            // Erasing invalidates the iterator, so the loop must stop here; one operation at most
            // completes per call.
            async_.erase(it);
            break;
        }
    }
    if (!pending_.empty()) {
        std::string name = std::move(pending_);
        // Emptied before the switch, so a load_scene() made by the builder or a handler is kept
        // for the next call.
        pending_.clear();
        switch_to(name);
    } else if (ready) {
        switch_to(ready->name_);
    }
    if (ready) {
        ready->progress_ = 1.0f;
        ready->done_ = true;
        if (ready->on_completed) {
            // Moved out first, so the callback can safely assign on_completed again. It runs after
            // the switch.
            auto cb = std::move(ready->on_completed);
            cb();
        }
    }
}

void SceneManager::switch_to(const std::string& name) {
    const Entry* entry = find(name);
    if (!entry) {
        return;
    }
    // Id 0 means no scene is active yet, so there is nothing to unload.
    if (active_.id != 0) {
        // Announced before destruction, while the scene's objects still exist.
        scene_unloading.emit(active_);
        world_.destroy_scene(active_.id);
    }
    Scene scene;
    scene.id = next_id_++;
    scene.name = entry->name;
    // The entry's offset in the list: the third registered scene gets 2.
    scene.build_index = static_cast<int>(entry - entries_.data());
    active_ = scene;
    world_.set_active_scene(scene.id);
    Builder builder = entry->builder; // the builder may register scenes
    {
        // The batch covers only the builder and closes before scene_loaded is emitted.
        WorldBatch batch(world_);
        if (builder) {
            try {
                builder(active_);
            } catch (const std::exception& e) {
                // The scene stays active with whatever was built before the exception, and
                // scene_loaded is still emitted.
                Log::error("Building scene '" + name + "' failed: " + e.what());
            }
        }
    }
    // A copy, because a handler may switch scenes and overwrite active_ during the emit.
    Scene loaded = active_;
    scene_loaded.emit(loaded);
}

} // namespace engine
