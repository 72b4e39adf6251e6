/*
 * Gives each resource its own id, counting up from 1, and reports that id to the single listener
 * on destruction.
 */
#include "engine/render/GpuResource.h"

#include <utility>

namespace engine::render {
namespace {

std::uint64_t next_id() {
    static std::uint64_t counter = 0;
    return ++counter;
}

GpuResource::ReleaseListener& listener() {
    static GpuResource::ReleaseListener l;
    return l;
}

} // namespace

void GpuResource::set_release_listener(ReleaseListener l) { listener() = std::move(l); }

GpuResource::GpuResource() : id_(next_id()) {}

GpuResource::GpuResource(const GpuResource&) : id_(next_id()) {}

// The target keeps its own id and only raises its revision, so its GPU copy is refreshed, not
// shared.
GpuResource& GpuResource::operator=(const GpuResource& other) {
    if (this != &other) touch();
    return *this;
}

GpuResource::~GpuResource() {
    if (listener()) listener()(id_);
}

} // namespace engine::render
