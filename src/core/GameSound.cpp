#include "core/GameSound.h"

#include "engine/services/Log.h"

namespace Common::BaseLogic {

// The sound service is attached in the next step of the build; until then these calls are
// harmless no-ops that report "no sound".
int GameSound::PlayMusic(const std::string&, float, bool, bool, float, float) { return -1; }
int GameSound::PlaySound(const std::string&, float) { return -1; }
int GameSound::PlayLoop(const std::string&, float) { return -1; }
void GameSound::Stop(int) {}
void GameSound::SetSoundVolume(float) {}
void GameSound::SetMusicVolume(float) {}

} // namespace Common::BaseLogic
