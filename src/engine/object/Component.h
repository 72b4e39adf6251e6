#pragma once
// Component: behaviour attached to a game object, with the usual lifecycle.
//
// Order of calls for one component:
//   awake()      once, when it is added to an object active in the hierarchy (or when its object
//                first becomes active); during a scene build or an instantiation, after the
//                whole batch of objects has been made
//   on_enable()  after awake, and whenever it becomes enabled and active again
//   start()      once, before its first update, at the start phase of the next frame
//   update() / fixed_update() / late_update()   while enabled and active in the hierarchy
//   on_disable() whenever it stops being enabled and active
//   on_destroy() once, at the end of the frame of its destroy() (only when it was awoken)
//   on_application_quit()   when the application quits, before everything is torn down
// An exception thrown from any of these is logged with the component's object name; the frame
// goes on.

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    // A tag a family of components sets in its base class, so that per-frame code can tell its
    // members apart without a dynamic_cast (a failed one walks the whole class hierarchy).
    enum class Family : std::uint8_t { Other, Ui };

    Component() = default;
    ~Component() override;

    [[nodiscard]] Family family() const { return family_; }

    [[nodiscard]] GameObject& game_object() const { return *game_object_; }
    [[nodiscard]] Transform& transform() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    [[nodiscard]] bool is_active_and_enabled() const;

    // The name of the game object (handy in log lines).
    [[nodiscard]] const std::string& name() const;

    // Shortcuts of the frame's services, for component code.
    void destroy_self();

protected:
    explicit Component(Family family) : family_(family) {}

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_quit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* game_object_ = nullptr;
    std::size_t world_index_ = 0;
    std::uint64_t type_lists_ = 0; // bit n: listed in the world's list of type slot n (n < 64)
    Family family_ = Family::Other;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enable_called_ = false; // on_enable delivered and on_disable not yet
};

} // namespace engine
