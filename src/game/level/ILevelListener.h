#pragma once
// ILevelListener: what objects that follow a wash level are told: the overall progress of the
// level (0 to 1, with the number of steps already washed) and every change of the level's stage.
// The level controller calls both synchronously, in the order the listeners were added.

#include "core/types/LevelTypes.h"

namespace Common::BaseLogic::Game::LevelSystem {

class ILevelListener {
public:
    virtual ~ILevelListener() = default;
    virtual void OnProgressChange(float currentProgress, int countComplete) = 0;
    virtual void OnLevelStageChange(LevelStageEnum currentLevelStage) = 0;
};

} // namespace Common::BaseLogic::Game::LevelSystem
