#include "skins/SkinAssets.h"

#include <map>
#include <utility>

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

SkinModelDescription ReadModel(const engine::ResourceLocation& where) {
    auto description = SkinModelReader::ReadFile(where.internal_id);
    if (!description) throw std::runtime_error(where.internal_id + " is not a usable hose model; see the lines above");
    return *description;
}

// Icons are painted on the CPU, which takes a while; each is painted once a run and kept, so the
// shop of every later level shows them at once.
std::shared_ptr<const SkinIcon> PaintedIcon(const engine::ResourceLocation& where, bool locked) {
    static std::map<std::pair<std::string, bool>, std::shared_ptr<const SkinIcon>> painted;
    auto& icon = painted[{where.internal_id, locked}];
    if (!icon) icon = SkinIconPainter::MakeIcon(ReadModel(where), locked);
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
    for (const std::string& name : ModelNames(folder)) {
        for (std::string_view prefix : {kModelAddressPrefix, kIconAddressPrefix, kLockIconAddressPrefix}) {
            assets.remove(std::string(prefix) + name);
        }
    }
}

} // namespace Common::BaseLogic::Skins
