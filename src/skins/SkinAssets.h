#pragma once
// SkinAssets: the addresses of the hose skins' content, registered with the addressable assets:
//
//   "SkinsHoseConfig"                 the catalogue (SkinsHoseConfig), skins/SkinsHoseConfig.json
//   "SkinHoseModelConfig/<Name>"      a skin's models (SkinHoseModelConfig), skins/models/<Name>.json
//   "SkinIcon/<Name>"                 its icon (SkinIcon), painted from the same file
//   "SkinIconLock/<Name>"             its locked icon (SkinIcon)
// for every model file in the skins folder (<Name> is the file's name without ".json"). The files
// are read when an address is loaded, not here; a broken one fails that load, with a log line
// naming the file and the field.
//
//     Skins::RegisterSkinAssets(engine.assets());   // once, before the scenes are built
//     auto config = co_await engine.assets().load_asset_async<Skins::SkinsHoseConfig>("SkinsHoseConfig");

#include "skins/SkinIcon.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Addressables;
}

namespace Common::BaseLogic::Skins {

inline constexpr std::string_view kModelAddressPrefix = "SkinHoseModelConfig/";
inline constexpr std::string_view kIconAddressPrefix = "SkinIcon/";
inline constexpr std::string_view kLockIconAddressPrefix = "SkinIconLock/";

// Registers the addresses above for the skins folder (the running game's assets/skins when
// empty). Returns the names of the model files found, sorted.
// The icon cache's files: width and height (32 bits each, this machine's order), then the RGBA
// bytes. Reading gives nothing for a missing file or one that does not hold a whole picture.
[[nodiscard]] std::optional<SkinIconPainter::Picture> ReadCachedIcon(const std::filesystem::path& file);
void WriteCachedIcon(const std::filesystem::path& file, const SkinIconPainter::Picture& picture);

// A picture kept in the data folder's cache as "<prefix>-<hash of madeFrom>-v<version>.rgba":
// read back when the file holds a whole picture, otherwise painted by `paint` and written (a
// file that cannot be written is logged; the picture is used all the same).
[[nodiscard]] SkinIconPainter::Picture CachedIconPicture(std::string_view prefix, std::string_view madeFrom, unsigned version,
                                                         const std::function<SkinIconPainter::Picture()>& paint);

std::vector<std::string> RegisterSkinAssets(engine::Addressables& assets, std::filesystem::path folder = {});
// Forgets them again.
void UnregisterSkinAssets(engine::Addressables& assets, std::filesystem::path folder = {});

} // namespace Common::BaseLogic::Skins
