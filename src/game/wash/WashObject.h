#pragma once
// WashObject: the water jet at the hose's nozzle. It reaches from its start point (the nozzle) to
// its end point, which it pushes out when the water goes on (EnablePrepare, over _speedActivate
// seconds) and pulls back to the nozzle when it goes off (DisablePrepare, in half that time); the
// wash controller aims it. Pressing again while the jet retracts extends it from where it is.
//
// While the jet has length and the wash controller lets it paint (PaintFrame, once a frame), its
// painter erases dirt where the water first meets the vehicle; the jet's stream is drawn from the
// nozzle to that point (or to its end when it meets nothing), water particles fly along it and a
// splash sprays where it hits.
//
// Scene set-up (WashBay builds it; fields are set once through Setup, before the first frame):
//   the jet object (this) under the hose, its start point, the turned water part with the end
//   point as its child (extended position along the water part's forward), the stream mesh, the
//   effects started with the water (_effects), the splash object (_hitEffectsTransform) with the
//   systems stopped when the water stops (_hitEffects).

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/paint/JetPainter.h"
#include "engine/render/SceneComponents.h"

#include <optional>
#include <span>
#include <vector>

namespace Common::BaseLogic::Game {

class WashObject : public engine::Component {
public:
    struct Setup {
        engine::GameObject* hitEffectsTransform = nullptr;
        std::vector<engine::render::ParticleRenderer*> hitEffects;
        std::vector<engine::render::ParticleRenderer*> effects;
        engine::GameObject* startWashPoint = nullptr;
        engine::GameObject* endWashPoint = nullptr;
        engine::render::MeshRenderer* stream = nullptr;  // drawn between the nozzle and the hit
        float speedActivate = 0.25f;  // seconds to extend; retracting takes half
        float streamRadius = 0.025f;  // metres
        engine::paint::JetPainterSettings painter;
    };
    void Configure(const Setup& setup);

    // Stores the end point's local position as the extended one.
    void Init();
    // Water on: splash on, the started effects play, the end point extends.
    void EnablePrepare();
    // Water off: splash off, its systems stop, the end point retracts to the nozzle.
    void DisablePrepare();
    void OnUpdate() {}

    // One frame of painting on `targets` with the jet as it stands now; ends the stroke when the
    // jet has no length. Call once a frame while the painting object is active.
    engine::paint::PaintFrameStats PaintFrame(std::span<const engine::paint::PaintTarget> targets);
    // Ends the stroke (no painting this frame).
    void StopPainting();

    // [SECTION] state
    [[nodiscard]] bool IsSpraying() const { return _spraying; }
    // The jet as it stands: from the nozzle towards the end point, its current length.
    [[nodiscard]] engine::paint::Jet CurrentJet() const;
    // Where the water met the vehicle in the last painted frame; none after a miss.
    [[nodiscard]] const std::optional<engine::paint::JetHit>& LastHit() const { return _painter.last_hit(); }
    [[nodiscard]] const glm::vec3& StartPosition() const { return _startPosition; }
    [[nodiscard]] float SpeedActivate() const { return _speedActivate; }
    [[nodiscard]] engine::GameObject* EndWashPoint() const { return _endWashPoint.get(); }
    [[nodiscard]] engine::GameObject* HitEffectsTransform() const { return _hitEffectsTransform.get(); }

protected:
    void late_update() override;

private:
    engine::Ref<engine::GameObject> _hitEffectsTransform;
    std::vector<engine::Ref<engine::render::ParticleRenderer>> _hitEffects;
    std::vector<engine::Ref<engine::render::ParticleRenderer>> _effects;
    engine::Ref<engine::GameObject> _startWashPoint;
    engine::Ref<engine::GameObject> _endWashPoint;
    engine::Ref<engine::render::MeshRenderer> _stream;
    float _speedActivate = 0.25f;
    float _streamRadius = 0.025f;
    glm::vec3 _startPosition{0.0f};
    bool _spraying = false;
    bool _paintedThisFrame = false;
    engine::paint::JetPainter _painter;
};

} // namespace Common::BaseLogic::Game
