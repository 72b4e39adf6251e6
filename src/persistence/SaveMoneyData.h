#pragma once
// SaveMoneyData: the player's money, kept by the data manager at 0 or above and below
// 2147483647.

#include <cstdint>

namespace Common::BaseLogic::Data {

struct SaveMoneyData {
    std::int64_t Money = 0;

    friend bool operator==(const SaveMoneyData&, const SaveMoneyData&) = default;
};

} // namespace Common::BaseLogic::Data
