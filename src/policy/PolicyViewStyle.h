#pragma once
// The look of the privacy-policy window: which layout (landscape or portrait) and which style
// (dark or light) it uses. A PolicyViewStyle is a data record the scene fills; the window applies
// it when it is set as the window's style.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace PolicyPopup {

enum class PolicyViewOrientation : std::int32_t { Landscape = 0, Portrait = 1 };

enum class PolicyTypeStyleEnum : std::int32_t { Dark = 0, Light = 1 };

struct PolicyViewStyle {
    PolicyTypeStyleEnum typeStyle = PolicyTypeStyleEnum::Dark;
    std::string windowImageSprite;  // a sprite of the UI atlas; empty keeps the layout's
    glm::vec4 headerTextColor{1.0f};
    glm::vec4 mainTextColor{1.0f};
    glm::vec4 hypertextColor{0.0f, 0.6f, 1.0f, 1.0f}; // links without a colour of their own
    std::string okButtonSprite;     // empty keeps the layout's
    glm::vec4 okTextColor{1.0f};

    // The two stock styles: light text on a dark window, dark text on a light one.
    [[nodiscard]] static PolicyViewStyle Dark();
    [[nodiscard]] static PolicyViewStyle Light();
};

} // namespace PolicyPopup
