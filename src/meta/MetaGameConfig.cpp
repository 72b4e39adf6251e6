/*
 * Turns the side-game threshold file into a config that can be used whatever state the file is in.
 * LoadDefault picks the path, Load fetches the text and Parse fills the fields; a failure in
 * either of the last two is reported and ends in a config of defaults. The issue list is local to
 * each call, so a caller cannot tell defaults from values that were read.
 */
#include "meta/MetaGameConfig.h"

#include "engine/services/DataReader.h"
#include "engine/services/Files.h"
#include "engine/services/Paths.h"

#include <limits>
#include <utility>

namespace Common::BaseLogic::Meta {

std::shared_ptr<const MetaGameConfig> MetaGameConfig::LoadDefault() {
    return std::make_shared<const MetaGameConfig>(Load(engine::Paths::assets_dir() / kFile));
}

MetaGameConfig MetaGameConfig::Load(const std::filesystem::path& file) {
    const auto read = engine::Files::read_file(file.string());
    if (!read.ok) {
        engine::DataIssues issues;
        engine::DataReader(file.string(), issues)
            .error("", "cannot read the side-game thresholds (" + read.error + "); using the defaults");
        return {};
    }
    return Parse(read.contents, file.string());
}

MetaGameConfig MetaGameConfig::Parse(std::string_view json, const std::string& origin) {
    MetaGameConfig config;
    engine::DataIssues issues;
    engine::DataReader r(origin, issues);
    const auto doc = r.parse_object(json, "of side-game thresholds; using the defaults");
    if (!doc) return config;
    // Each JSON name points at the field it fills. A new threshold needs a row here and its name
    // in the list below, or it is reported as unknown although it is read.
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
    r.unknown_keys(*doc, "", {"countToNextStage", "minLevelUnlockMetaGarage", "indexStageTutor", "maxStageMetaGarage",
                              "countToNextCategoryCar", "minIndexStageUnlockCar", "maxCategoryMetaCar",
                              "countToNextToNextRace"});
    for (const auto& [name, field] : fields) {
        // The field already holds its default, so a missing value needs no branch here.
        r.whole(*doc, "", name, *field, 0, std::numeric_limits<int>::max());
    }
    return config;
}

} // namespace Common::BaseLogic::Meta
