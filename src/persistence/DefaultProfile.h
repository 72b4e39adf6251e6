#pragma once
// DefaultProfile: the save data a new player starts with, a data asset kept as the plain JSON of
// a GameData (not Base64: it is meant to be read and edited) in
// assets/profiles/DefaultProfile.json. The boot hands it to the data manager, which sets its
// language from the device and copies it whenever the save is reset.
//
// The asset is read with the save file's rules (see SaveReader): a missing member takes the new
// record's value, and every wrong member is logged with the file and the field.

#include "persistence/GameData.h"
#include "persistence/SaveSerializer.h"

#include <optional>
#include <string>

namespace Common::BaseLogic::Data {

struct DefaultProfileLoadResult;

struct DefaultProfile {
    // Where the asset lives, under the assets folder.
    static constexpr const char* AssetPath = "profiles/DefaultProfile.json";

    GameData profileData;

    using LoadResult = DefaultProfileLoadResult;

    // Reads and checks the asset at path. Failure (missing file, not JSON, not a GameData) is
    // logged as an error and returned; the caller then starts from a new GameData.
    [[nodiscard]] static LoadResult Load(const std::string& path);
};

struct [[nodiscard]] DefaultProfileLoadResult {
    bool ok = false;
    std::string error; // names the file; empty when ok
    int issues = 0;    // members logged as wrong or repaired
    std::optional<DefaultProfile> profile;
};

} // namespace Common::BaseLogic::Data
