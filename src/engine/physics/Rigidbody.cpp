/*
 * Counts the living bodies and bumps an epoch at each change; counted_ keeps a body that never
 * woke from lowering the count when it is destroyed.
 */
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
std::size_t live_bodies = 0;
std::uint64_t body_epoch = 0;
} // namespace

std::size_t Rigidbody::live_count() { return live_bodies; }

std::uint64_t Rigidbody::epoch() { return body_epoch; }

void Rigidbody::awake() {
    if (!counted_) {
        counted_ = true;
        ++live_bodies;
        ++body_epoch;
    }
}

void Rigidbody::on_destroy() {
    if (counted_) {
        counted_ = false;
        --live_bodies;
        ++body_epoch;
    }
}

} // namespace engine
