#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
std::size_t live_bodies = 0;
}

std::size_t Rigidbody::live_count() { return live_bodies; }

void Rigidbody::awake() {
    if (!counted_) {
        counted_ = true;
        ++live_bodies;
    }
}

void Rigidbody::on_destroy() {
    if (counted_) {
        counted_ = false;
        --live_bodies;
    }
}

} // namespace engine
