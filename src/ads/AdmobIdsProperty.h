#pragma once
// AdmobIdsProperty: the four advertisement unit identifiers of one platform (banner, regular
// interstitial, start interstitial, rewarded video), as the ads configuration gives them.

#include <string>

namespace Ads {

struct AdmobIdsProperty {
    std::string _bannerId;
    std::string _interId;
    std::string _startId;
    std::string _rewardId;

    [[nodiscard]] const std::string& BannerId() const { return _bannerId; }
    [[nodiscard]] const std::string& InterId() const { return _interId; }
    [[nodiscard]] const std::string& StartId() const { return _startId; }
    [[nodiscard]] const std::string& RewardId() const { return _rewardId; }
};

} // namespace Ads
