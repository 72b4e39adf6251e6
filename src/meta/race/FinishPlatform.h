#pragma once
// FinishPlatform: the end of the track: floor pieces like the road's, the finish line with its
// trigger, and a marker (_endWorldPositionTransform) beyond the platform where the rows of
// scenery end. Crossing the line with the race car (a collider whose object or a parent carries
// an IRaceCar) calls OnFinishAction, once per contact that begins.
//
// Calling order: Init(onFinishAction, start), SetSize(size), then Path() / PathWorld().

#include "meta/race/BasePlatform.h"
#include "meta/race/FloorRoadPlatform.h"
#include "meta/race/TriggerEventReceiver.h"

#include <functional>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class FinishPlatform : public BasePlatform {
public:
    std::function<void()> OnFinishAction;
    std::vector<engine::Ref<FloorRoadPlatform>> _floorTransforms;
    engine::Ref<engine::GameObject> _endWorldPositionTransform;
    engine::Ref<TriggerEventReceiver> _triggerEventReceiver;
    glm::vec3 _positionEndWorld{0.0f};

    // Stores the callback, places the platform (BasePlatform::Init) and listens to the finish
    // line. Calling it again replaces the callback; the line is listened to once.
    void Init(std::function<void()> onFinishAction, const glm::vec3& startPosition);
    // Every floor gets the width scale max(1, size.x); size.y is ignored.
    void SetSize(const glm::vec2& size) override { SizeFloors(_floorTransforms, size.x); }
    // One point a metre from the platform's start to its end.
    [[nodiscard]] std::vector<glm::vec3> Path() const override { return Sample(_positionStart, _positionEnd); }
    // One point a metre from the platform's start to the scenery end marker (to its own end
    // when the template has no marker).
    [[nodiscard]] std::vector<glm::vec3> PathWorld() const;

private:
    using BasePlatform::Init;
    void OnLineEnter(engine::Collider& other);

    int _lineHandler = 0;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
