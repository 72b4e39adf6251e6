#pragma once
// SkinsHoseConfig: the catalogue of the hose skins, read from assets/skins/SkinsHoseConfig.json.
// It holds the two lists the skin shop shows, the percentage a won level adds to the progress
// skin and the one price of a random shop skin.
//
//   shop skins  shown in the shop tab, bought for CostUnlock (or a video) as a random draw among
//               the shop skins still locked;
//   game skins  shown in the rewards tab, earned by play: one of them is the target, every won
//               level adds PercentUnlock to the progress towards it.
// A skin type stands in at most one of the two lists; a type in neither is never shown.
//
// The file:
//   { "percentUnlock": 25, "costUnlock": 500,
//     "shop": [ { "skin": "Skin1", "model": "SkinHoseModelConfig/Skin1",
//                 "icon": "SkinIcon/Skin1", "iconLock": "SkinIconLock/Skin1",
//                 "name": "skin_name_classic", "cost": 500, "isAds": false }, ... ],
//     "game": [ { "skin": "Skin7", "model": ..., "icon": ..., "iconLock": ..., "name": ... }, ... ] }
// "name" (a localization key of the skin's name), "cost" and "isAds" are optional; the per-skin
// cost and video flag are carried for the designers and read by no behaviour.
//
// Plain data, shared read-only once loaded.

#include "core/types/SkinTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Skins {

// One entry of the catalogue.
class SkinHoseInformationData {
public:
    TypeSkinHoseEnum _typeSkin = TypeSkinHoseEnum::Skin1;
    std::string _skinHoseModelConfigAssetReference; // address of the skin's SkinHoseModelConfig
    std::string _iconCharacterSprite;               // address of the unlocked icon (a SkinIcon)
    std::string _iconLockCharacterSprite;           // address of the locked icon (a SkinIcon)
    std::string _nameKey;                           // localization key of the skin's name; may be empty

    [[nodiscard]] TypeSkinHoseEnum TypeSkin() const { return _typeSkin; }
    [[nodiscard]] const std::string& SkinHoseModelConfigAssetReference() const { return _skinHoseModelConfigAssetReference; }
    [[nodiscard]] const std::string& IconCharacterSprite() const { return _iconCharacterSprite; }
    [[nodiscard]] const std::string& IconLockCharacterSprite() const { return _iconLockCharacterSprite; }
    [[nodiscard]] const std::string& NameKey() const { return _nameKey; }
};

// A skin earned by play.
class SkinHoseInformationGameData : public SkinHoseInformationData {};

// A skin of the shop tab.
class SkinHoseInformationShopData : public SkinHoseInformationData {
public:
    std::int64_t _cost = 0;
    bool _isAds = false;

    [[nodiscard]] std::int64_t Cost() const { return _cost; }
    [[nodiscard]] bool IsAds() const { return _isAds; }
};

class SkinsHoseConfig {
public:
    std::vector<SkinHoseInformationShopData> _skinInformationShopDataset;
    std::vector<SkinHoseInformationGameData> _skinInformationGameDataset;
    float _percentUnlock = 25.0f;
    std::int64_t _costUnlock = 500;

    [[nodiscard]] const std::vector<SkinHoseInformationShopData>& SkinInformationShopDataset() const {
        return _skinInformationShopDataset;
    }
    [[nodiscard]] const std::vector<SkinHoseInformationGameData>& SkinInformationGameDataset() const {
        return _skinInformationGameDataset;
    }
    [[nodiscard]] float PercentUnlock() const { return _percentUnlock; }
    [[nodiscard]] std::int64_t CostUnlock() const { return _costUnlock; }

    // The address the catalogue is registered under (RegisterSkinAssets).
    static constexpr std::string_view kAddress = "SkinsHoseConfig";
    // assets/skins/SkinsHoseConfig.json of the running game.
    [[nodiscard]] static std::filesystem::path DefaultPath();

    // Reads the JSON text of a catalogue. Every problem is logged with `file` and the field; a
    // broken entry is left out (a skin named twice keeps its first entry), a broken number keeps
    // its default. Empty only when the text is not a JSON object at all.
    [[nodiscard]] static std::optional<SkinsHoseConfig> Parse(std::string_view text, const std::string& file);
    // The same from a file; empty (logged) when it cannot be read.
    [[nodiscard]] static std::optional<SkinsHoseConfig> Load(const std::filesystem::path& path);
    // DefaultPath() as a shared asset; an empty catalogue (logged) when the file is broken.
    [[nodiscard]] static std::shared_ptr<const SkinsHoseConfig> LoadDefault();
};

// "Skin1" ... "Skin12" both ways.
[[nodiscard]] std::string_view SkinName(TypeSkinHoseEnum type);
[[nodiscard]] std::optional<TypeSkinHoseEnum> ParseSkinName(std::string_view name);

} // namespace Common::BaseLogic::Skins
