#pragma once
// IRewardListener: told of a pending reward, shown on top of the balance until it is paid in.

#include <cstdint>

namespace Common::BaseLogic::UI {

class IRewardListener {
public:
    virtual ~IRewardListener() = default;
    virtual void OnMoneyRewardChange(std::int64_t newMoney) = 0;
};

} // namespace Common::BaseLogic::UI
