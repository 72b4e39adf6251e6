/*
 * Carries the paint state of a built vehicle over to the jet painter and the renderer. Painting
 * changes the surfaces' masks in memory; SyncDrawing() copies those changes and the tints into the
 * textures and materials that AddToDrawList() then hands out, so it has to run first in a frame.
 * MakeDirty() touches only the paint side and leaves the textures to the next SyncDrawing().
 */
#include "game/vehicles/VehicleModel.h"

#include <algorithm>
#include <cstring>

namespace Common::BaseLogic::Game::Content {

std::vector<const WashSurfaceData*> VehicleStepData::CountedSurfaces() const {
    // The pointers lead into this step, so they dangle once the step is moved or its second list
    // grows.
    std::vector<const WashSurfaceData*> out{&MainWashObjectDataPaint};
    for (const WashSurfaceData& s : SecondWashObjectDataPaint) out.push_back(&s);
    return out;
}

VehicleSurface* VehicleModel::FindSurface(const std::string& name) {
    for (VehicleSurface& s : Surfaces) {
        if (s.Name == name) return &s;
    }
    return nullptr;
}

const VehicleSurface* VehicleModel::FindSurface(const std::string& name) const {
    return const_cast<VehicleModel*>(this)->FindSurface(name);
}

std::vector<engine::paint::PaintTarget> VehicleModel::PaintTargets(const glm::mat4& objectToWorld) const {
    std::vector<engine::paint::PaintTarget> targets;
    targets.reserve(Surfaces.size());
    for (const VehicleSurface& s : Surfaces) targets.push_back({s.Paint.get(), objectToWorld});
    return targets;
}

void VehicleModel::SyncDrawing() {
    for (std::size_t i = 0; i < Surfaces.size(); ++i) {
        VehicleSurface& s = Surfaces[i];
        if (!s.Mask || !s.Paint) continue;
        if (const auto rect = s.Paint->take_dirty_rect()) {
            const std::span<const std::uint8_t> mask = s.Paint->mask();
            std::span<std::uint8_t> pixels = s.Mask->pixels();
            const auto width = static_cast<std::size_t>(s.Paint->width());
            for (int y = rect->y; y < rect->y + rect->height; ++y) {
                // Both buffers are indexed with the paint surface's width, one byte per texel, so
                // the texture must have the same layout. With width 256, a rectangle at x 10, y 2
                // starts at byte 522.
                const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(rect->x);
                std::memcpy(pixels.data() + at, mask.data() + at, static_cast<std::size_t>(rect->width));
            }
            s.Mask->mark_dirty(rect->x, rect->y, rect->width, rect->height);
        }
    }
    for (VehicleDrawPart& part : DrawParts) {
        // The -1 of a plain part would turn into a huge index in the cast below.
        if (part.Surface < 0) continue;
        part.Material.tint = Surfaces[static_cast<std::size_t>(part.Surface)].Paint->tint();
    }
}

void VehicleModel::AddToDrawList(engine::render::DrawList& list, const glm::mat4& objectToWorld) const {
    for (const VehicleDrawPart& part : DrawParts) {
        if (part.Mesh && !part.Mesh->empty()) list.add(*part.Mesh, part.Material, objectToWorld);
    }
}

void VehicleModel::MakeDirty() {
    for (VehicleSurface& s : Surfaces) {
        s.Paint->replace();
        s.Paint->fill_uneven(s.StartDirt);
        s.Paint->set_enabled(true);
    }
}

} // namespace Common::BaseLogic::Game::Content
