#pragma once
// Transform: position, rotation and scale of a game object, and its place in the hierarchy.
//
// Conventions of the game: left-handed, Y up, +Z forward; rotations are unit quaternions; Euler
// angles are in degrees and applied Z first, then X, then Y. World values are computed on demand
// from the parent chain and cached until something above changes. Children keep their sibling
// order; UI drawing and hit tests follow it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    virtual ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& game_object() const { return *owner_; }
    // True for the UI's rect transforms (engine::ui::RectTransform), which the per-frame UI code
    // tells apart without a dynamic_cast.
    [[nodiscard]] bool is_rect() const { return rect_; }

    // [SECTION] local placement, relative to the parent
    [[nodiscard]] const glm::vec3& local_position() const { return local_position_; }
    [[nodiscard]] const glm::quat& local_rotation() const { return local_rotation_; }
    [[nodiscard]] const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_position(const glm::vec3& p);
    void set_local_rotation(const glm::quat& q);
    void set_local_scale(const glm::vec3& s);
    [[nodiscard]] glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);

    // [SECTION] world placement
    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::quat rotation() const;
    [[nodiscard]] glm::vec3 lossy_scale() const;
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& q);
    [[nodiscard]] glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);

    [[nodiscard]] const glm::mat4& local_to_world() const;
    [[nodiscard]] glm::mat4 world_to_local() const { return glm::inverse(local_to_world()); }
    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    [[nodiscard]] glm::vec3 transform_point(const glm::vec3& p) const;
    [[nodiscard]] glm::vec3 transform_direction(const glm::vec3& d) const { return rotation() * d; }
    [[nodiscard]] glm::vec3 inverse_transform_point(const glm::vec3& p) const;
    [[nodiscard]] glm::vec3 inverse_transform_direction(const glm::vec3& d) const;

    void translate(const glm::vec3& delta_world) { set_position(position() + delta_world); }
    // Rotates about the object's own axes by Euler degrees.
    void rotate(const glm::vec3& degrees);
    // Points +Z at the target; `up` as a hint.
    void look_at(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    // [SECTION] hierarchy
    [[nodiscard]] Transform* parent() const { return parent_; }
    // world_position_stays keeps the world placement (otherwise the local values are kept).
    // Refuses (and logs) a parent that is this transform or one of its descendants.
    void set_parent(Transform* parent, bool world_position_stays = true);
    [[nodiscard]] std::size_t child_count() const { return children_.size(); }
    [[nodiscard]] Transform* child(std::size_t index) const { return children_.at(index); }
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    [[nodiscard]] Transform* root();
    [[nodiscard]] bool is_child_of(const Transform* ancestor) const;
    // Finds a descendant by name, or by a path of names separated by '/'.
    [[nodiscard]] Transform* find(std::string_view path) const;

    // Incremented whenever the world placement of this transform may have changed.
    [[nodiscard]] std::uint64_t version() const { return version_; }

protected:
    struct RectKind {};
    Transform(GameObject& owner, RectKind) : owner_(&owner), rect_(true) {}
    virtual void on_hierarchy_changed() {}
    void mark_dirty();

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
    bool rect_ = false;
};

// Euler helpers of the game's convention (degrees, Z then X then Y).
glm::quat quat_from_euler(const glm::vec3& degrees);
glm::vec3 euler_from_quat(const glm::quat& q);

} // namespace engine
