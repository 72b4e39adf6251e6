/*
 * Registers loaders for the catalogue, the models and the icons, and keeps painted icons so that
 * they need not be painted again. Registering only lists the model folder and stores callbacks.
 * When an icon is loaded, PaintedIcon looks first in a map in memory, then for a file in the data
 * folder's cache, and only then reads the model and paints it. CachedIconPicture offers the file
 * step alone, for pictures made from something other than a model file.
 */
#include "skins/SkinAssets.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "engine/services/Files.h"
#include "engine/services/Hash.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "skins/SkinHoseModelConfig.h"
#include "skins/SkinIcon.h"
#include "skins/SkinsHoseConfig.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Common::BaseLogic::Skins {

namespace {

std::filesystem::path FolderOr(std::filesystem::path folder) {
    return folder.empty() ? engine::Paths::assets_dir() / "skins" : std::move(folder);
}

// The error code makes a folder that cannot be opened a logged error and an empty list instead of
// an exception. Directory order is unspecified, so the names are sorted to give the same order on
// every machine.
std::vector<std::string> ModelNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "models", error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    if (error) engine::Log::error((folder / "models").string() + ": the hose models cannot be listed (" + error.message() + ")");
    std::sort(names.begin(), names.end());
    return names;
}

// Turns the reader's empty result into an exception, so the loaders that call this never go on
// with a missing description.
SkinModelDescription ReadModel(const engine::ResourceLocation& where) {
    auto description = SkinModelReader::Load(where.internal_id);
    if (!description) throw std::runtime_error(where.internal_id + " is not a usable hose model; see the lines above");
    return *description;
}

// Icons are painted on the CPU, which takes a while: each is painted once a run and kept, and
// kept on disk too (the data folder's cache, named after the model file, the lock and the painter's
// version), so a later start shows the shop without painting. A cache file that does not read back
// whole is painted over.
constexpr std::uint32_t kIconPainterVersion = 1;

} // namespace

std::optional<SkinIconPainter::Picture> ReadCachedIcon(const std::filesystem::path& file) {
    const auto read = engine::Files::read_file(file.string());
    // The two sizes take 8 bytes, so a shorter file must be turned away before they are copied
    // out.
    if (!read.ok || read.contents.size() < 8) return std::nullopt;
    std::uint32_t w = 0, h = 0;
    std::memcpy(&w, read.contents.data(), 4);
    std::memcpy(&h, read.contents.data() + 4, 4);
    // The length must match the sizes exactly: 256 by 256 needs 8 + 262144 = 262152 bytes. A cut
    // or overlong file, a zero side or a side above 4096 counts as no picture, and the callers
    // paint anew.
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || read.contents.size() != 8 + std::size_t{w} * h * 4) return std::nullopt;
    SkinIconPainter::Picture picture;
    picture.width = static_cast<int>(w);
    picture.height = static_cast<int>(h);
    picture.rgba.assign(read.contents.begin() + 8, read.contents.end());
    return picture;
}

void WriteCachedIcon(const std::filesystem::path& file, const SkinIconPainter::Picture& picture) {
    std::string bytes(8, '\0');
    const auto w = static_cast<std::uint32_t>(picture.width), h = static_cast<std::uint32_t>(picture.height);
    std::memcpy(bytes.data(), &w, 4);
    std::memcpy(bytes.data() + 4, &h, 4);
    bytes.append(reinterpret_cast<const char*>(picture.rgba.data()), picture.rgba.size());
    // The error is not looked at here: if the folder could not be made, the write below fails and
    // is logged.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto written = engine::Files::write_file_atomic(file.string(), bytes);
    if (!written.ok) engine::Log::warning("The skin icon cache " + file.string() + " could not be written: " + written.error);
}

SkinIconPainter::Picture CachedIconPicture(std::string_view prefix, std::string_view madeFrom, unsigned version,
                                           const std::function<SkinIconPainter::Picture()>& paint) {
    // The longest name fits: 100 characters of prefix, a dash, 16 hex digits, "-v", up to 10
    // digits of version and ".rgba" make 134. The precision in the format also bounds the read, as
    // a string_view need not end in a zero byte.
    char name[160];
    std::snprintf(name, sizeof name, "%.*s-%016llx-v%u.rgba", static_cast<int>(std::min<std::size_t>(prefix.size(), 100)),
                  prefix.data(), static_cast<unsigned long long>(engine::fnv1a64(madeFrom)), version);
    const std::filesystem::path cached = engine::Paths::data_dir() / "cache" / name;
    if (std::optional<SkinIconPainter::Picture> picture = ReadCachedIcon(cached)) return std::move(*picture);
    SkinIconPainter::Picture picture = paint();
    WriteCachedIcon(cached, picture);
    return picture;
}

namespace {

// The map lives for the whole run and is keyed by path and lock state, so a model file edited
// meanwhile keeps its old icon until the next start. The entry is made before the painting: if
// ReadModel throws, it stays null and the next load tries again.
std::shared_ptr<const SkinIcon> PaintedIcon(const engine::ResourceLocation& where, bool locked) {
    static std::map<std::pair<std::string, bool>, std::shared_ptr<const SkinIcon>> painted;
    auto& icon = painted[{where.internal_id, locked}];
    if (icon) return icon;
    const auto source = engine::Files::read_file(where.internal_id);
    char name[64];
    // The name hashes the file's contents, not its path, so an edited model gets a new cache file
    // and two identical models share one. The path stands in only when the file cannot be read.
    // Raise kIconPainterVersion when the painting changes, or the old pictures are read back.
    std::snprintf(name, sizeof name, "icon-%016llx-%s-v%u.rgba",
                  static_cast<unsigned long long>(engine::fnv1a64(source.ok ? source.contents : where.internal_id)),
                  locked ? "locked" : "open", static_cast<unsigned>(kIconPainterVersion));
    const std::filesystem::path cached = engine::Paths::data_dir() / "cache" / name;
    std::optional<SkinIconPainter::Picture> picture = ReadCachedIcon(cached);
    if (!picture) {
        picture = SkinIconPainter::Paint(ReadModel(where), locked);
        WriteCachedIcon(cached, *picture);
    }
    icon = SkinIconPainter::FromPicture(*picture);
    return icon;
}

} // namespace

std::vector<std::string> RegisterSkinAssets(engine::Addressables& assets, std::filesystem::path folder) {
    folder = FolderOr(std::move(folder));
    const std::string catalogue = (folder / "SkinsHoseConfig.json").string();
    assets.add<SkinsHoseConfig>(
        std::string(SkinsHoseConfig::kAddress),
        [](const engine::ResourceLocation& where) -> std::shared_ptr<const SkinsHoseConfig> {
            auto config = SkinsHoseConfig::Load(where.internal_id);
            return config ? std::make_shared<const SkinsHoseConfig>(std::move(*config)) : nullptr;
        },
        {}, "skins", catalogue);
    const std::vector<std::string> names = ModelNames(folder);
    for (const std::string& name : names) {
        // One model file serves three addresses: Red.json gives SkinHoseModelConfig/Red,
        // SkinIcon/Red and SkinIconLock/Red. The loaders capture nothing and get the path back as
        // internal_id.
        const std::string file = (folder / "models" / (name + ".json")).string();
        assets.add<SkinHoseModelConfig>(
            std::string(kModelAddressPrefix) + name,
            [](const engine::ResourceLocation& where) { return SkinHoseModelConfig::Build(ReadModel(where)); }, {"skins"},
            "skins", file);
        assets.add<SkinIcon>(
            std::string(kIconAddressPrefix) + name,
            [](const engine::ResourceLocation& where) { return PaintedIcon(where, false); },
            {"skin_icons"}, "skins", file);
        assets.add<SkinIcon>(
            std::string(kLockIconAddressPrefix) + name,
            [](const engine::ResourceLocation& where) { return PaintedIcon(where, true); },
            {"skin_icons"}, "skins", file);
    }
    return names;
}

void UnregisterSkinAssets(engine::Addressables& assets, std::filesystem::path folder) {
    folder = FolderOr(std::move(folder));
    assets.remove(SkinsHoseConfig::kAddress);
    // The names come from the folder as it is now, so it must be the folder used for registering,
    // with the same model files, for each address to be removed.
    for (const std::string& name : ModelNames(folder)) {
        for (std::string_view prefix : {kModelAddressPrefix, kIconAddressPrefix, kLockIconAddressPrefix}) {
            assets.remove(std::string(prefix) + name);
        }
    }
}

} // namespace Common::BaseLogic::Skins
