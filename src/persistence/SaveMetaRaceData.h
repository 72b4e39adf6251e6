#pragma once
// SaveMetaRaceData: the race meta game: races finished and won levels counted towards the next.

namespace Common::BaseLogic::Data {

struct SaveMetaRaceData {
    int IdLastLevel = 0;
    int CountCompleteToNextRace = 0;

    friend bool operator==(const SaveMetaRaceData&, const SaveMetaRaceData&) = default;
};

} // namespace Common::BaseLogic::Data
