/*
 * Overwrites the environment's sky, fog, light and ambient values with a location's look, and
 * finds settings by a linear search whose result points into _levelSettings, so growing that
 * vector can invalidate it.
 */
#include "meta/race/LevelObjectsConfig.h"

namespace Common::BaseLogic::MetaRace::LevelSystem {

void LocationLook::Apply(engine::render::Environment& environment) const {
    environment.sky = sky;
    environment.fog = fog;
    environment.light = light;
    environment.ambient = ambient;
    environment.ground_ambient = groundAmbient;
}

const LevelSettings* LevelObjectsConfig::Find(TypeLocationEnum type) const {
    for (const auto& settings : _levelSettings) {
        if (settings._typeLocation == type) return &settings;
    }
    return nullptr;
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
