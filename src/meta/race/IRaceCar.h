#pragma once
// IRaceCar: what the race car's component implements so that the track knows it: the finish
// line answers to a collider whose object, or one of whose parents, carries a component that
// implements it. Nothing else of the car is asked for.

namespace Common::BaseLogic::MetaRace::LevelSystem {

class IRaceCar {
public:
    virtual ~IRaceCar() = default;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
