/*
 * Numbers objects from 1 and clears the shared life flag on destruction.
 */
#include "engine/object/Object.h"

namespace engine {
namespace {
std::uint64_t next_instance_id = 1;
}

Object::Object() : id_(next_instance_id++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() { life_->alive = false; }

} // namespace engine
