/*
 * Loads a tip file into a list and hands out its entries by index; Load replaces the whole list,
 * so pointers from GetTutorTip must not be kept across it.
 */
#include "game/tutorial/TutorController.h"

#include "engine/services/DataReader.h"
#include "engine/services/Files.h"
#include "engine/services/Paths.h"

#include <string>

namespace Common::BaseLogic::Game::Tutorial {

const TutorTipData* TutorController::GetTutorTip(int index) const {
    // Checked before the cast, which would turn -1 into a huge index; with 3 places, 0 to 2 pass.
    if (index < 0 || index >= Count()) return nullptr;
    const auto& place = _tutorTipDataset[static_cast<std::size_t>(index)];
    return place ? &*place : nullptr;
}

bool TutorController::Load(const std::filesystem::path& file) {
    // Cleared before the read, so a failed one leaves no earlier tips.
    _tutorTipDataset.clear();
    engine::DataIssues issues;
    const std::string name = file.string();
    // A tip file holds a few tips; a big one is not a tip file.
    const engine::FileReadResult read = engine::Files::read_file(name, 256u * 1024u);
    if (!read.ok) {
        issues.error(name + ": " +
                     (read.not_found ? std::string("no such file; the scene's tutorial needs its tip list there")
                                     : read.error));
        return false;
    }
    _tutorTipDataset = ReadTutorTips(read.contents, name, issues);
    // Even when this is false, what ReadTutorTips returned stays in the list.
    return !issues.has_errors();
}

std::filesystem::path TutorController::TipsPath(std::string_view scene) {
    return engine::Paths::assets_dir() / "tutorial" / (std::string(scene) + ".json");
}

} // namespace Common::BaseLogic::Game::Tutorial
