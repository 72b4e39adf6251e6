#pragma once
// LevelObjectsConfig: what each race location looks like beyond its platforms: its sky and
// light, and the kinds of scenery that line the route, each with the route length it takes up,
// the gap left after it and how far beside the road it stands. One LevelSettings a location;
// RaceContent fills them from the location files (assets/race/locations/*.json).

#include "engine/object/Template.h"
#include "engine/render/Environment.h"
#include "meta/race/TypeLocationEnum.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

// One kind of scenery along the route.
struct ObjectsInformation {
    engine::TemplatePtr _worldObject; // makes a WorldObject (an ObjectLevel for roadside scenery)
    float _size = 0.0f;               // route length the object takes up, metres
    glm::vec2 _offsetZ{0.0f};         // lower and upper bound of the gap after it, metres
    glm::vec2 _offsetX{0.0f};         // lower and upper bound of its distance from the route's middle,
                                      // in units of the road's width scale

    [[nodiscard]] const engine::TemplatePtr& WorldObject() const { return _worldObject; }
    [[nodiscard]] float Size() const { return _size; }
    [[nodiscard]] const glm::vec2& OffsetZ() const { return _offsetZ; }
    [[nodiscard]] const glm::vec2& OffsetX() const { return _offsetX; }
};

// The sky, fog and light of a location; when a location has one it replaces the scene's.
struct LocationLook {
    engine::render::Sky sky;
    engine::render::Fog fog;
    engine::render::DirectionalLight light;
    glm::vec3 ambient{0.45f, 0.50f, 0.58f};
    glm::vec3 groundAmbient{0.30f, 0.28f, 0.26f};

    // Puts the look into the scene's drawing environment.
    void Apply(engine::render::Environment& environment) const;
};

struct LevelSettings {
    TypeLocationEnum _typeLocation = TypeLocationEnum::Loc1;
    std::optional<LocationLook> _skyboxMaterial;
    std::vector<LevelSystem::ObjectsInformation> _objectsInformation;
    // Localization key of the location's name ("race_location_city").
    std::string _nameKey;

    [[nodiscard]] TypeLocationEnum TypeLocation() const { return _typeLocation; }
    [[nodiscard]] const std::optional<LocationLook>& SkyboxMaterial() const { return _skyboxMaterial; }
    [[nodiscard]] const std::vector<LevelSystem::ObjectsInformation>& ObjectsInformation() const {
        return _objectsInformation;
    }
    [[nodiscard]] const std::string& NameKey() const { return _nameKey; }
};

struct LevelObjectsConfig {
    std::vector<LevelSystem::LevelSettings> _levelSettings;

    [[nodiscard]] const std::vector<LevelSystem::LevelSettings>& LevelSettings() const { return _levelSettings; }
    // The first settings of the location, or null.
    [[nodiscard]] const LevelSystem::LevelSettings* Find(TypeLocationEnum type) const;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
