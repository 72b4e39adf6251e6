#pragma once
// TutorController: the tutorial tips of a scene, by index. The garage and car games keep one on
// their game object and fetch the tip they are at by its index; a place without a tip (past the
// list, or an entry of the tip file that could not be read) answers none, and the caller then
// shows no tutorial.
//
//     auto* tutor = game.add_component<TutorController>();
//     tutor->Load(TutorController::TipsPath("game_meta_garage"));   // assets/tutorial/<scene>.json
//     if (const TutorTipData* tip = tutor->GetTutorTip(0)) screen->ShowTipThen(*tip, point, next);

#include "engine/object/Component.h"
#include "game/tutorial/TutorTipData.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Common::BaseLogic::Game::Tutorial {

class TutorController : public engine::Component {
public:
    // The scene's tips in order; an empty place holds no tip.
    std::vector<std::optional<TutorTipData>> _tutorTipDataset;

    // The tip at `index`, or null when there is none there (also for a negative index). The
    // pointer is valid until the list changes.
    [[nodiscard]] const TutorTipData* GetTutorTip(int index) const;
    [[nodiscard]] int Count() const { return static_cast<int>(_tutorTipDataset.size()); }

    // Reads the tips of a tip file. A missing or broken file is reported (with the file and the
    // field) and leaves no tips; a broken entry leaves its place empty. Returns whether the file
    // was read without errors.
    bool Load(const std::filesystem::path& file);
    // The tip file of a scene: <assets>/tutorial/<scene>.json.
    [[nodiscard]] static std::filesystem::path TipsPath(std::string_view scene);
};

} // namespace Common::BaseLogic::Game::Tutorial
