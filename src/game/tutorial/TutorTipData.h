#pragma once
// TutorTipData: one tutorial tip as a scene describes it: the text (a localization key), a
// bubble or a dialog, where the bubble hangs, its arrow, the screen element to highlight through
// the mask's hole, how the tip closes, the finger, and whether the game holds still meanwhile.
//
// A scene's tips are data: a JSON file under assets/tutorial/, named after the scene
// ("game_meta_garage.json"), holds them in order under "tips"; ReadTutorTips reads them. Every
// field may be left out and keeps the default below:
//
//     { "tips": [ { "message": "tutor_garage_car", "tipType": "OnlyText",
//                   "anchorType": "TopCenter", "anchoredPosition": [0, -480],
//                   "arrowDirection": "Bottom", "isNeedActionOnClick": true,
//                   "isNeedFinger": true, "fingerMove": [40, -60, 0], "fingerZAngle": 20,
//                   "isNeedPause": false } ] }
//
// Positions are canvas units (the 1080-wide reference of the screens), y up. The mask target is
// no part of the file: the scene that shows a tip sets it (a button of its screen) or shows the
// tip at a world object's screen point.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/tutorial/TutorTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DataIssues;
}

namespace Common::BaseLogic::Game::Tutorial {

struct TutorTipData {
    std::string _message;                      // localization key of the text; empty for no text
    TipType _tipType = TipType::OnlyText;
    AnchorTipType _anchorType = AnchorTipType::None;           // None: the middle of the screen
    glm::vec2 _anchoredPosition{0.0f};         // the bubble's place from its anchor
    ArrowDirectionType _arrowDirection = ArrowDirectionType::Left;
    engine::Ref<engine::GameObject> _maskTargetRectTransform; // the UI element to highlight; may be empty
    bool _isNeedActionOnClick = false;         // closes only through a tap inside the hole
    bool _isNeedFinger = false;
    // Without a mask target: where the fingertip is, from the screen's bottom-left corner; with
    // one: the fingertip's offset from the target's pivot.
    glm::vec3 _fingerMove{0.0f};
    float _fingerZAngle = 0.0f;                // degrees, counter-clockwise
    bool _isNeedPause = false;                 // the game's time stands still while it shows
};

// The tips of a tip file's text, in order. An entry that is not an object leaves an empty place
// (its index still names it, so the tips after it keep theirs); a field of the wrong kind or an
// unknown name is reported and keeps its default. `file` names the file in the messages.
[[nodiscard]] std::vector<std::optional<TutorTipData>> ReadTutorTips(std::string_view text, const std::string& file,
                                                                     engine::DataIssues& issues);

// The names the files use for the kinds (the enumerations' own names).
[[nodiscard]] std::string_view TipTypeName(TipType type);
[[nodiscard]] std::string_view AnchorName(AnchorTipType anchor);
[[nodiscard]] std::string_view ArrowName(ArrowDirectionType direction);

} // namespace Common::BaseLogic::Game::Tutorial
