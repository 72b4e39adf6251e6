#pragma once
// CanvasGroup: opacity and input switches for a UI element and everything under it.
//
// alpha multiplies down the tree (a group at 0.5 under a group at 0.5 draws at 0.25), unless a
// group ignores its parents' groups. interactable = false turns off every button, toggle and
// slider below (they show their disabled tint); blocks_raycasts = false makes every graphic below
// transparent to pointers, so touches reach what lies behind and the pointer-over-UI test ignores
// it. A group at alpha 0 that still blocks raycasts still catches touches: fade a screen out and
// stop it blocking, as the screens' hide effects do.

#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class CanvasGroup : public UiBehaviour {
public:
    CanvasGroup() : UiBehaviour(Kind::Group) {}

    [[nodiscard]] float alpha() const { return alpha_; }
    void set_alpha(float alpha);
    [[nodiscard]] bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    [[nodiscard]] bool blocks_raycasts() const { return blocks_raycasts_; }
    void set_blocks_raycasts(bool on);
    [[nodiscard]] bool ignore_parent_groups() const { return ignore_parent_groups_; }
    void set_ignore_parent_groups(bool on);

    // Opacity 1, interactable and blocking / opacity 0, neither: the usual show and hide of a
    // piece of a screen.
    void show();
    void hide();

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_raycasts_ = true;
    bool ignore_parent_groups_ = false;
};

} // namespace engine::ui
