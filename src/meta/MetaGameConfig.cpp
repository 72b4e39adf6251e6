#include "meta/MetaGameConfig.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <utility>

namespace Common::BaseLogic::Meta {

std::shared_ptr<const MetaGameConfig> MetaGameConfig::Load() {
    return std::make_shared<const MetaGameConfig>(LoadFile(engine::Paths::assets_dir() / kFile));
}

MetaGameConfig MetaGameConfig::LoadFile(const std::filesystem::path& file) {
    const auto read = engine::Files::read_file(file.string());
    if (!read.ok) {
        engine::Log::error(file.string() + ": cannot read the side-game thresholds (" + read.error +
                           "); using the defaults");
        return {};
    }
    return Parse(read.contents, file.string());
}

MetaGameConfig MetaGameConfig::Parse(std::string_view json, const std::string& origin) {
    MetaGameConfig config;
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::error(origin + ": not a JSON object; using the default side-game thresholds");
        return config;
    }
    const std::pair<const char*, int*> fields[] = {
        {"countToNextStage", &config._countToNextStage},
        {"minLevelUnlockMetaGarage", &config._minLevelUnlockMetaGarage},
        {"indexStageTutor", &config._indexStageTutor},
        {"maxStageMetaGarage", &config._maxStageMetaGarage},
        {"countToNextCategoryCar", &config._countToNextCategoryCar},
        {"minIndexStageUnlockCar", &config._minIndexStageUnlockCar},
        {"maxCategoryMetaCar", &config.maxCategoryMetaCar},
        {"countToNextToNextRace", &config._countToNextToNextRace},
    };
    for (const auto& [name, field] : fields) {
        const auto it = doc.find(name);
        if (it == doc.end()) continue;
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
            it->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            engine::Log::error(origin + ": field " + name + " must be a whole number of 0 or more; keeping " +
                               std::to_string(*field));
            continue;
        }
        *field = static_cast<int>(it->get<std::int64_t>());
    }
    return config;
}

} // namespace Common::BaseLogic::Meta
