#pragma once
// GameData: the root of the save data, held whole in memory by the data manager and stored whole
// in one file per profile (see SaveSerializer for the file's form). A GameData made from scratch
// is a new player: full volumes, vibration on, English, and a new PlayerData.

#include "persistence/PlayerData.h"
#include "persistence/TypeLanguageEnum.h"

#include <string>

namespace Common::BaseLogic::Data {

struct GameData {
    // The format tag written into every file; reading never takes it from a file.
    static constexpr const char* CurrentVersion = "1.0";

    std::string Version = CurrentVersion;
    float SoundValue = 1.0f; // sound-effect volume, 0 to 1
    float MusicValue = 1.0f; // music volume, 0 to 1
    bool Vibration = true;
    Data::PlayerData PlayerData; // qualified: the member is named after its type
    TypeLanguageEnum TypeLanguage = TypeLanguageEnum::English;

    friend bool operator==(const GameData&, const GameData&) = default;
};

} // namespace Common::BaseLogic::Data
