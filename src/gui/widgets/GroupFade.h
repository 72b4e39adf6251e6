#pragma once
// GroupFade: a canvas group's opacity glides to a value; a running fade of the group is stopped
// first, and the fade ends with the group (it is owned by it). The screens' panels, hints and
// bars fade through it.

namespace engine::ui {
class CanvasGroup;
}

namespace Common::BaseLogic::UI {

// Fades `group` (nothing when null) to `alpha` over `seconds` of game time.
void FadeGroup(engine::ui::CanvasGroup* group, float alpha, float seconds);

} // namespace Common::BaseLogic::UI
