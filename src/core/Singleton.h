#pragma once
// Singleton<T>: base of the game's manager components (game manager, data manager, screen
// manager, analytics sender, ...). T is the derived class, which names itself with
//     static constexpr std::string_view kFullName = "Common.BaseLogic.GameManager";
// and may ask for a template to be instantiated on demand with
//     static constexpr std::string_view kPrefabName = "";   // empty: the template named kFullName
//
// Instance() returns the stored instance while it lives; otherwise it looks, in order, for an
// active component of type T in the loaded scenes, for an object named kFullName (or
// kFullName + "(Clone)"), for the prefab template, and finally makes a new object named kFullName
// carrying a new T. A destroyed instance counts as absent, so after a scene change the next
// Instance() finds or makes the one of the new scene.

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/services/Log.h"
#include "engine/util/Event.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Common::BaseLogic {

template <class T>
class Singleton : public engine::Component {
public:
    // The instance, found or made as described above.
    static T& Instance();
    static void SetInstance(T* instance) { _instance = engine::Ref<T>(instance); }
    // True while a stored instance exists and lives. Use it to touch a manager only if it exists.
    [[nodiscard]] static bool IsAwake() { return _instance.valid(); }
    // Instance(), with its object activated and, when a parent is given, moved under it keeping
    // its world position.
    static T& Activate(engine::GameObject* parent);

    void CloseWindowAndDestroy() { engine::destroy(&game_object()); }

    // Raised when a singleton of this type is enabled (true) or disabled (false).
    static engine::Event<bool, const std::type_info&>& onActivated() {
        static engine::Event<bool, const std::type_info&> e;
        return e;
    }
    static engine::Event<bool>& OnActivated() {
        static engine::Event<bool> e;
        return e;
    }

protected:
    // Moves this object under the top-level object of that name (made when missing), keeping its
    // local placement. A null name does nothing.
    void SetParent(const char* parentGOName);

    void on_enable() override { RaiseActivated(true); }
    void on_disable() override { RaiseActivated(false); }
    void on_application_quit() override { _instance.reset(); }

private:
    static void RaiseActivated(bool enable) {
        if (!onActivated().empty()) {
            onActivated().emit(enable, typeid(T));
        }
        if (!OnActivated().empty()) {
            OnActivated().emit(enable);
        }
    }
    static T* FromPrefab();

    static inline engine::Ref<T> _instance;
};

template <class T>
T& Singleton<T>::Instance() {
    if (T* live = _instance.get()) {
        return *live;
    }
    engine::World& world = engine::World::current();
    if (T* found = world.find_object_of_type<T>()) {
        _instance = engine::Ref<T>(found);
        std::size_t count = world.find_objects_of_type<T>().size();
        if (count > 1) {
            engine::Log::error("Too many (" + std::to_string(count) + ") prefab singletons of type: " + std::string(T::kFullName));
        }
        return *found;
    }
    const std::string full(T::kFullName);
    engine::GameObject* go = engine::GameObject::find(full);
    if (!go) {
        go = engine::GameObject::find(full + "(Clone)");
    }
    if (!go) {
        if (T* made = FromPrefab()) {
            _instance = engine::Ref<T>(made);
            return *made;
        }
    }
    if (!go) {
        go = engine::GameObject::create(full);
    }
    T* component = go->get_component<T>();
    if (!component) {
        component = go->add_component<T>();
    }
    _instance = engine::Ref<T>(component);
    return *component;
}

template <class T>
T* Singleton<T>::FromPrefab() {
    if constexpr (requires { T::kPrefabName; }) {
        std::string name(T::kPrefabName);
        if (name.empty()) {
            name = std::string(T::kFullName);
        }
        try {
            if (auto tmpl = engine::Templates::find(name)) {
                engine::GameObject* go = tmpl->instantiate();
                if (T* c = go->get_component<T>()) {
                    return c;
                }
                return go->add_component<T>();
            }
        } catch (const std::exception& e) {
            engine::Log::warning("Singleton template '" + name + "' failed to instantiate: " + e.what());
        }
    }
    return nullptr;
}

template <class T>
T& Singleton<T>::Activate(engine::GameObject* parent) {
    T& instance = Instance();
    instance.game_object().set_active(true);
    if (parent) {
        instance.transform().set_parent(&parent->transform(), true);
    }
    return instance;
}

template <class T>
void Singleton<T>::SetParent(const char* parentGOName) {
    if (!parentGOName) {
        return;
    }
    engine::World& world = engine::World::current();
    engine::GameObject* parent = world.find_root(parentGOName);
    if (!parent) {
        parent = engine::GameObject::create(parentGOName);
    }
    transform().set_parent(&parent->transform(), false);
}

} // namespace Common::BaseLogic
