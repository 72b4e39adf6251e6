#pragma once
// Template: a recipe for a tree of game objects, registered by name (the game's "built-in
// resources"). Instantiating runs the recipe on a new root object named "<name>(Clone)" inside a
// world batch, so every awake of the copy runs after the whole copy exists.
//
//     Templates::add("Firework", [](GameObject& root) { root.add_component<EffectObject>(); });
//     GameObject* fx = Templates::find("Firework")->instantiate();

#include "engine/object/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    [[nodiscard]] const std::string& name() const { return name_; }

    // A new copy under `parent` (or at the top level). The copy's root takes the placement given.
    GameObject* instantiate(GameObject* parent = nullptr) const;
    GameObject* instantiate(const glm::vec3& position, const glm::quat& rotation, GameObject* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

using TemplatePtr = std::shared_ptr<const Template>;

// The registry of named templates. Names are unique; adding a name again replaces the recipe.
class Templates {
public:
    static TemplatePtr add(std::string name, Template::Builder builder);
    // nullptr when no template has that name.
    [[nodiscard]] static TemplatePtr find(std::string_view name);
    static void remove(std::string_view name);
    static void clear();
};

} // namespace engine
