#pragma once
// ColorUpgradePart: one colour upgrade of a car's show model. Its renderers are every renderer
// drawn in the body colour, whichever part they belong to (the body, and the painted pieces of
// every bumper, wheel set and spoiler, shown or not), so a colour reaches all of them at once and
// a part switched on later already wears it. The model's colour parts share one renderer list.
// The colour itself comes from the upgrade catalogue (UpgradeCarConfig), not from the part.

#include "engine/render/SceneComponents.h"
#include "meta/car/BaseUpgradePart.h"

#include <glm/glm.hpp>

#include <vector>

namespace Common::BaseLogic::MetaCar {

class ColorUpgradePart : public BaseUpgradePart {
public:
    std::vector<engine::Ref<engine::render::MeshRenderer>> _meshRenderers;

    [[nodiscard]] const std::vector<engine::Ref<engine::render::MeshRenderer>>& MeshRenderers() const { return _meshRenderers; }

    // Every renderer that still lives takes the colour; returns how many did.
    int ApplyColor(const glm::vec4& color) const;
};

} // namespace Common::BaseLogic::MetaCar
