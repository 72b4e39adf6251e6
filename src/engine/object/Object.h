#pragma once
// Object: identity and liveness shared by game objects and components.
//
// Every object carries a small shared life token. Ref<T> keeps the token, so a reference reads
// empty as soon as its object has been destroyed, however long the reference itself lives.
// Objects cannot be copied: a copy of a live object would be a second owner of one identity.

#include <cstdint>
#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] std::uint64_t instance_id() const { return id_; }
    // False once the object has been destroyed (after the end of the frame of its Destroy).
    [[nodiscard]] bool alive() const { return life_->alive; }
    // True from the call of destroy() on; the object is still usable until the end of the frame.
    [[nodiscard]] bool destroy_requested() const { return destroy_requested_; }

    [[nodiscard]] const std::shared_ptr<LifeToken>& life_token() const { return life_; }

protected:
    friend class World;
    void mark_dead() { life_->alive = false; }

    bool destroy_requested_ = false;

private:
    std::uint64_t id_;
    std::shared_ptr<LifeToken> life_;
};

} // namespace engine
