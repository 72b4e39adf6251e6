/*
 * Fills the two stock style records, which share their sprites and differ in text colours and in
 * typeStyle, from which PolicyWindow::SetStyle picks the card's tint.
 */
#include "policy/PolicyViewStyle.h"

namespace PolicyPopup {

PolicyViewStyle PolicyViewStyle::Dark() {
    // hypertextColor is not set here or in Light(), so both keep the struct's default blue.
    PolicyViewStyle s;
    s.typeStyle = PolicyTypeStyleEnum::Dark;
    s.windowImageSprite = "card";
    s.headerTextColor = {1.0f, 1.0f, 1.0f, 1.0f};
    s.mainTextColor = {0.86f, 0.89f, 0.95f, 1.0f};
    s.okButtonSprite = "button_pill";
    s.okTextColor = {1.0f, 1.0f, 1.0f, 1.0f};
    return s;
}

PolicyViewStyle PolicyViewStyle::Light() {
    PolicyViewStyle s;
    s.typeStyle = PolicyTypeStyleEnum::Light;
    s.windowImageSprite = "card";
    s.headerTextColor = {0.20f, 0.26f, 0.40f, 1.0f};
    s.mainTextColor = {0.20f, 0.26f, 0.40f, 1.0f};
    s.okButtonSprite = "button_pill";
    s.okTextColor = {1.0f, 1.0f, 1.0f, 1.0f};
    return s;
}

} // namespace PolicyPopup
