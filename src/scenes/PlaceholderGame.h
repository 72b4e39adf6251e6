#pragma once
// PlaceholderGame: the stand-in game object of a game scene whose game is not built yet. It
// logs its start and, after a short while in a side game, returns to the wash game, so every
// scene route of the game can be walked.

#include "core/GameTypes.h"
#include "engine/object/Component.h"

#include <string>

namespace Common::BaseLogic::Scenes {

class PlaceholderGame : public engine::Component, public IGame {
public:
    explicit PlaceholderGame(std::string sceneName, bool returnsToWash)
        : _sceneName(std::move(sceneName)), _returnsToWash(returnsToWash) {}
    void StartGame() override;
    [[nodiscard]] bool Started() const { return _started; }

private:
    std::string _sceneName;
    bool _returnsToWash;
    bool _started = false;
};


} // namespace Common::BaseLogic::Scenes
