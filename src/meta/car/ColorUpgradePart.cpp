/*
 * Overwrites base_color in the material of each listed renderer that still lives, leaving its
 * other material values as they were.
 */
#include "meta/car/ColorUpgradePart.h"

namespace Common::BaseLogic::MetaCar {

int ColorUpgradePart::ApplyColor(const glm::vec4& color) const {
    int painted = 0;
    for (const auto& ref : _meshRenderers) {
        if (auto* renderer = ref.get()) {
            renderer->material.base_color = color;
            ++painted;
        }
    }
    return painted;
}

} // namespace Common::BaseLogic::MetaCar
