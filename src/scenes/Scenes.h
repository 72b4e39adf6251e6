#pragma once
// Registers every scene of the game with the engine, in build order. The first registered scene
// is the one a run starts in.

namespace engine {
class Engine;
}

namespace Common::BaseLogic::Scenes {

void RegisterAll(engine::Engine& engine);
// The name of the scene a run starts in.
const char* FirstScene();
// Development: the first wash level of the run plays level `level` (1 is the first configured).
void SetStartLevel(int level);
// Development: the boot of the run resets the save to the default profile and clears the stored
// settings (the first-run flows come back). Ignored by release builds.
void SetClearProfile(bool clear);
// Whether the wash game can start with the installed assets: its vehicle catalogue is read
// (once a run) and must hold a usable vehicle. When it cannot, the run is stopped
// (Application::fail) with a message naming the file, and this returns false.
bool CheckWashContent();

} // namespace Common::BaseLogic::Scenes
