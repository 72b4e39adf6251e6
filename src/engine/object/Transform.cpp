/*
 * Stores placement relative to the parent and derives world values from the parent chain. Setters
 * change local values and mark the subtree dirty; local_to_world() later rebuilds the matrices
 * that are needed, parents first. World setters convert into the parent's space and then use the
 * local setters. Parent and child links are kept in step here, and hierarchy changes are reported
 * to the owner and to a virtual hook.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"
#include "engine/services/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Maps an angle into 0 up to 360. fmod keeps the sign, so -90 becomes 270; a tiny negative such as
// -0.00005 would land just under 360 and is snapped to 0.
float wrap_degrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    if (r >= 360.0f - 1e-4f) {
        r = 0.0f;
    }
    return r;
}
} // namespace

glm::quat quat_from_euler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 euler_from_quat(const glm::quat& q) {
    // R = Ry * Rx * Rz; with R[row][col]: R[1][2] = -sin x, R[1][0] = cos x sin z,
    // R[1][1] = cos x cos z, R[0][2] = sin y cos x, R[2][2] = cos y cos x.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // column-major: m[col][row]
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x, y, z;
    // With x near 90 or -90 degrees, cos x vanishes and y and z turn about the same axis, so only
    // their combination can be recovered. It all goes into y: (90, 30, 10) reads back as about
    // (90, 20, 0).
    if (std::abs(sx) > 0.99999f) {
        x = std::asin(sx);
        z = 0.0f;
        y = std::atan2(-R(2, 0), R(0, 0));
    } else {
        x = std::asin(sx);
        z = std::atan2(R(1, 0), R(1, 1));
        y = std::atan2(R(0, 2), R(2, 2));
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

Transform::~Transform() = default;

void Transform::mark_dirty() {
    // Children are marked through the walk; a transform already dirty has dirty children.
    ++version_;
    // When this transform is already dirty, the walk stops at dirty children, so repeated setter
    // calls do not cross the whole subtree again.
    if (dirty_) {
        for (Transform* c : children_) {
            if (!c->dirty_) {
                c->mark_dirty();
            }
        }
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) {
        c->mark_dirty();
    }
}

void Transform::set_local_position(const glm::vec3& p) {
    local_position_ = p;
    mark_dirty();
}

void Transform::set_local_rotation(const glm::quat& q) {
    // Matrix conversion expects a unit quaternion; any other length would add scale to the world
    // matrix.
    local_rotation_ = glm::normalize(q);
    mark_dirty();
}

void Transform::set_local_scale(const glm::vec3& s) {
    local_scale_ = s;
    mark_dirty();
}

glm::vec3 Transform::local_euler_angles() const { return euler_from_quat(local_rotation_); }

void Transform::set_local_euler_angles(const glm::vec3& degrees) { set_local_rotation(quat_from_euler(degrees)); }

const glm::mat4& Transform::local_to_world() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2 and position (1, 0,
        // 0), local point (1, 0, 0) ends at (3, 0, 0) under no parent or rotation. The recursive
        // call also refreshes dirty ancestors.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                          glm::scale(glm::mat4(1.0f), local_scale_);
        world_ = parent_ ? parent_->local_to_world() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(local_to_world()[3]); }

// Multiplies quaternions up the chain on each call instead of extracting them from the matrix,
// where scale would distort the result.
glm::quat Transform::rotation() const {
    glm::quat q = local_rotation_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        q = p->local_rotation_ * q;
    }
    return q;
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniformly scaled parent.
glm::vec3 Transform::lossy_scale() const {
    glm::vec3 s = local_scale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s *= p->local_scale_;
    }
    return s;
}

void Transform::set_position(const glm::vec3& p) {
    if (parent_) {
        // Inverts the parent's world matrix, so no scale above may have a zero axis.
        set_local_position(parent_->inverse_transform_point(p));
    } else {
        set_local_position(p);
    }
}

void Transform::set_rotation(const glm::quat& q) {
    if (parent_) {
        // World rotation is parent times local, so the parent's inverse goes on the left.
        set_local_rotation(glm::inverse(parent_->rotation()) * q);
    } else {
        set_local_rotation(q);
    }
}

glm::vec3 Transform::euler_angles() const { return euler_from_quat(rotation()); }

void Transform::set_euler_angles(const glm::vec3& degrees) { set_rotation(quat_from_euler(degrees)); }

glm::vec3 Transform::transform_point(const glm::vec3& p) const { return glm::vec3(local_to_world() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::inverse_transform_point(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(local_to_world()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverse_transform_direction(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

// Multiplying on the right turns about the object's own axes; on the left it would use the
// parent's.
void Transform::rotate(const glm::vec3& degrees) { set_local_rotation(local_rotation_ * quat_from_euler(degrees)); }

void Transform::look_at(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    dir = glm::normalize(dir);
    glm::vec3 up_hint = up;
    // An up hint parallel to the direction would make the cross product vanish. Looking straight
    // up with the default hint gives a dot of 1, and since dir.y is not below 0.9, Z becomes the
    // hint.
    if (std::abs(glm::dot(dir, glm::normalize(up_hint))) > 0.9999f) {
        up_hint = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    // Left-handed basis: right = up x forward, up = forward x right.
    glm::vec3 right = glm::normalize(glm::cross(up_hint, dir));
    glm::vec3 new_up = glm::cross(dir, right);
    glm::mat3 basis(right, new_up, dir);
    set_rotation(glm::quat_cast(basis));
}

void Transform::set_parent(Transform* parent, bool world_position_stays) {
    if (parent == parent_) {
        return;
    }
    // A cycle would make the loops that climb parent links run forever.
    if (parent == this || (parent && parent->is_child_of(this))) {
        Log::error("Transform::set_parent: '" + owner_->name() + "' cannot become a child of itself or of its own descendant");
        return;
    }
    // World values must be read before relinking, because they depend on the old parent chain.
    glm::vec3 world_pos{};
    glm::quat world_rot{};
    glm::vec3 world_scale{};
    if (world_position_stays) {
        world_pos = position();
        world_rot = rotation();
        world_scale = lossy_scale();
    }
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (world_position_stays) {
        glm::vec3 parent_scale = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        // Undoes the new parent's scale: world scale 4 under parent scale 2 gives local 2. A zero
        // parent axis gives 0 instead of a division by zero.
        local_scale_ = glm::vec3(parent_scale.x != 0 ? world_scale.x / parent_scale.x : 0.0f,
                                 parent_scale.y != 0 ? world_scale.y / parent_scale.y : 0.0f,
                                 parent_scale.z != 0 ? world_scale.z / parent_scale.z : 0.0f);
        set_rotation(world_rot);
        set_position(world_pos);
    }
    // Needed when the local values are kept, since no setter has run but the world placement may
    // differ.
    mark_dirty();
    owner_->on_parent_changed();
    on_hierarchy_changed();
}

int Transform::sibling_index() const {
    if (!parent_) {
        return owner_->root_index();
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::set_sibling_index(int index) {
    if (!parent_) {
        owner_->set_root_index(index);
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after this transform has been taken out: moving A to 1 in A, B, C
    // gives B, A, C. Out-of-range values go to the nearest end, which is how set_as_last_sibling()
    // works with its huge index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    on_hierarchy_changed();
}

void Transform::set_as_last_sibling() { set_sibling_index(1 << 30); }
void Transform::set_as_first_sibling() { set_sibling_index(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

bool Transform::is_child_of(const Transform* ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// Each name in the path matches direct children only. If several children share a name, the next
// one is tried when the rest of the path fails under the first.
Transform* Transform::find(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* c : children_) {
        if (c->owner_->name() == head) {
            if (rest.empty()) {
                return c;
            }
            if (Transform* found = c->find(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace engine
