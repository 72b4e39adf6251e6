#pragma once
// JetMarker: shows where the water meets the vehicle. While the jet sprays and hits, a small
// bright ring sits on the surface at the hit; while the finger is down but the water does not
// reach yet (it is still shooting out), a faint ring shows where it will land; with the finger up,
// or when the jet would meet nothing, there is no ring. The ring faces the camera and keeps about
// the same size on screen. Presentation only: it reads the jet and casts its full reach against
// the vehicle's surfaces; it never paints and never changes the aim.
//
// The wash bay makes it with its ring (WashBay::Build); a bay made without drawing has the marker
// without a ring, and its state still follows the jet.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/paint/JetPainter.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class GameObject;
}
namespace engine::render {
class MeshRenderer;
}

namespace Common::BaseLogic::Game {

class WashController;
class WashObject;

class JetMarker : public engine::Component {
public:
    enum class Look { Hidden, Faint, Hit };

    // The ring's radius as a share of its distance from the camera (about 3 % of the view's height).
    static constexpr float kScreenSize = 0.028f;
    // Opacity of the faint ring against the bright one.
    static constexpr float kFaintOpacity = 0.35f;
    // The ring stands this far in front of the surface, towards the camera, in metres.
    static constexpr float kLift = 0.03f;

    // `ring` is the ring's object (its renderers are faded), or null; `camera` what it faces.
    void Configure(WashObject* jet, WashController* wash, engine::GameObject* ring, engine::GameObject* camera);

    // [SECTION] state, for tests and tools
    [[nodiscard]] Look CurrentLook() const { return _look; }
    // Where the ring is (valid unless hidden), world space.
    [[nodiscard]] const glm::vec3& Position() const { return _position; }

protected:
    void late_update() override;

private:
    void Show(Look look, const glm::vec3& at);

    engine::Ref<WashObject> _jet;
    engine::Ref<WashController> _wash;
    engine::Ref<engine::GameObject> _ring;
    engine::Ref<engine::GameObject> _camera;
    std::vector<engine::Ref<engine::render::MeshRenderer>> _renderers;
    std::vector<float> _opacity; // each renderer's own opacity
    std::vector<engine::paint::PaintTarget> _targets;
    engine::paint::JetPainter _probe;
    Look _look = Look::Hidden;
    glm::vec3 _position{0.0f};
};

} // namespace Common::BaseLogic::Game
