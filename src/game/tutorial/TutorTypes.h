#pragma once
// The kinds a tutorial tip is described with: what it shows (a text bubble or a dialog), which
// way its arrow points, and where its bubble hangs on the screen.
//
// AnchorPoint gives the point of the screen an anchor names, as fractions of the screen (0,0 the
// bottom-left corner, 1,1 the top-right); the bubble takes it as its anchors and its pivot, so a
// bubble anchored TopLeft hangs from the top-left corner. None and any value outside 1 to 9 give
// the middle of the screen.

#include <glm/vec2.hpp>

#include <cstdint>

namespace Common::BaseLogic::Game::Tutorial {

enum class TipType : std::int32_t { OnlyText = 0, Dialog = 1 };

enum class ArrowDirectionType : std::int32_t { Left = 0, Top = 1, Bottom = 2, Right = 3 };

enum class AnchorTipType : std::int32_t {
    None = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    MiddleLeft = 4,
    MiddleCenter = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomCenter = 8,
    BottomRight = 9,
};

[[nodiscard]] constexpr glm::vec2 AnchorPoint(AnchorTipType anchor) {
    switch (anchor) {
    case AnchorTipType::TopLeft: return {0.0f, 1.0f};
    case AnchorTipType::TopCenter: return {0.5f, 1.0f};
    case AnchorTipType::TopRight: return {1.0f, 1.0f};
    case AnchorTipType::MiddleLeft: return {0.0f, 0.5f};
    case AnchorTipType::MiddleCenter: return {0.5f, 0.5f};
    case AnchorTipType::MiddleRight: return {1.0f, 0.5f};
    case AnchorTipType::BottomLeft: return {0.0f, 0.0f};
    case AnchorTipType::BottomCenter: return {0.5f, 0.0f};
    case AnchorTipType::BottomRight: return {1.0f, 0.0f};
    default: return {0.5f, 0.5f};
    }
}

} // namespace Common::BaseLogic::Game::Tutorial
