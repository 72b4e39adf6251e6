#pragma once
// PickupAnimator: the motion of a money pickup: the coin (_target) turns about the up axis and
// bobs while it waits; when the bool parameter "isDeath" is set it pops: it rises and shrinks
// away within _popSeconds. Parameters are set by name, as the pickup does with its death key;
// names it does not know are kept and read back but move nothing. Game time drives it.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace Common::BaseLogic::MetaRace::LevelSystem {

class PickupAnimator : public engine::Component {
public:
    static constexpr std::string_view kDeath = "isDeath";

    engine::Ref<engine::GameObject> _target;
    float _spinDegreesPerSecond = 140.0f;
    float _bobHeight = 0.15f;   // metres up and down
    float _bobPerSecond = 0.8f; // bobs a second
    float _popHeight = 1.6f;    // metres the coin rises when collected
    float _popSeconds = 0.35f;

    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;

protected:
    void awake() override;
    void update() override;

private:
    std::map<std::string, bool, std::less<>> _bools;
    glm::vec3 _restPosition{0.0f};
    glm::vec3 _restScale{1.0f};
    float _clock = 0.0f;
    float _popClock = 0.0f;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
