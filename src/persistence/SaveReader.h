#pragma once
// SaveReader: turns a parsed JSON tree into a GameData, member by member, forgiving and
// repairing as it goes. The rules, for every record at every depth (array elements included):
// - a member that is absent keeps the value a new record has; members the format does not name
//   are skipped;
// - a present array replaces the new record's list wholly;
// - a member of the wrong JSON type, or a number outside its field's range (an int field past
//   32 bits, a 64-bit field past 64 bits, a float field past the float range), counts as absent;
//   64-bit fields are read as integers only, never through a double;
// - values the game would misuse are brought into range: counters and indexes below 0 become 0
//   and above MaxCounter become MaxCounter (so the game can always count on from them), money
//   below 0 becomes 0 and money at or above 2147483647 becomes 2147483646 (also the level
//   rewards), volumes are clamped to 0..1 and percentages to 0..100, an enumeration value that
//   names nothing becomes the new record's value (in a list: the entry is dropped), and a
//   repeated entry of an "each at most once" list is dropped, keeping the first;
// - a member given twice in one object is read with its last value (the JSON reader's rule) and
//   counts as an issue;
// - the Version member is not read: a record read always carries the current format tag.
// Every wrong type and every repair is counted and logged as a warning naming the source and the
// field ("<source>: field <path>: ..."); past MaxLoggedIssues warnings in one read, the rest are
// told in one closing line with their number, so a hostile file cannot flood the log.

#include "persistence/GameData.h"

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Common::BaseLogic::Data {

class SaveReader {
public:
    // The largest balance the data manager allows.
    static constexpr std::int64_t MaxMoney = 2147483646;
    // The largest count or index a save holds. Far beyond any real play, and low enough that
    // the game's sums of two counters plus one (the level number) stay within an int.
    static constexpr int MaxCounter = 1000000000;
    // Issues logged one by one in a read; the rest are told by number.
    static constexpr int MaxLoggedIssues = 20;

    // source names the file (or other origin) in the log lines.
    explicit SaveReader(std::string_view source);

    // root must be a JSON object. duplicates are the places of members the text gives twice
    // (ExactJsonParser), each an issue.
    [[nodiscard]] GameData ReadGameData(const nlohmann::json& root, const std::vector<std::string>& duplicates = {});

    // Members of the wrong type plus values repaired.
    [[nodiscard]] int Issues() const { return _issues; }

private:
    class Impl;

    std::string _source;
    int _issues = 0;
};

} // namespace Common::BaseLogic::Data
