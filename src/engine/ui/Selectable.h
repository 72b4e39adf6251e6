#pragma once
// Selectable: base of the controls a finger works (Button, Toggle, Slider). It follows the
// pointers over it and pressing it, and shows its state on a target graphic (by default the
// graphic on its own object) with a colour tint (normal, highlighted under the mouse, pressed,
// disabled) and a small press scale of its own element. A press shows at once; other changes
// ease (most of the way in fade_duration seconds of real time, so they work while the game's
// time is stopped).
//
// A control is interactable when its own flag is set and every canvas group above it is
// interactable; a control that is not still catches the pointers over it (so they do not fall
// through to the game) but does nothing and shows its disabled tint.

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui {

class Graphic;

class Selectable : public UiBehaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    Selectable() : UiBehaviour(Kind::Selectable) {}

    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct Colors {
        glm::vec4 normal{1.0f};
        glm::vec4 highlighted{0.95f, 0.95f, 0.95f, 1.0f};
        glm::vec4 pressed{0.80f, 0.80f, 0.80f, 1.0f};
        glm::vec4 disabled{0.62f, 0.62f, 0.62f, 0.75f};
        float fade_duration = 0.08f; // seconds of real time
    };

    [[nodiscard]] bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    // Its own flag and every canvas group above it.
    [[nodiscard]] bool is_interactable() const { return interactable_ && group_interactable_; }

    [[nodiscard]] Graphic* target_graphic() const { return target_.get(); }
    void set_target_graphic(Graphic* graphic);
    [[nodiscard]] Transition transition() const { return transition_; }
    void set_transition(Transition t);
    [[nodiscard]] const Colors& colors() const { return colors_; }
    void set_colors(const Colors& colors);
    // Scale of the control's element while pressed (1 for none).
    [[nodiscard]] float press_scale() const { return press_scale_; }
    void set_press_scale(float scale) { press_scale_ = scale; }

    [[nodiscard]] State state() const;
    [[nodiscard]] bool is_pressed() const { return press_pointer_set_; }
    [[nodiscard]] bool is_hovered() const { return !hovering_.empty(); }

    // Set by the canvas's layout pass from the canvas groups above.
    void set_group_interactable(bool on) { group_interactable_ = on; }

    void on_pointer_enter(const PointerEventData& e) override;
    void on_pointer_exit(const PointerEventData& e) override;
    void on_pointer_down(const PointerEventData& e) override;
    void on_pointer_up(const PointerEventData& e) override;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
    // Moves the look to the state now (no easing).
    void snap_visuals();

private:
    [[nodiscard]] glm::vec4 tint_for(State s) const;
    void apply_visuals(float blend);

    bool interactable_ = true;
    bool group_interactable_ = true;
    Ref<Graphic> target_;
    Transition transition_ = Transition::ColorTint;
    Colors colors_{};
    float press_scale_ = 1.0f;

    std::vector<int> hovering_; // pointer ids over it
    int press_pointer_ = 0;
    bool press_pointer_set_ = false;
    glm::vec4 tint_{1.0f};
    float scale_ = 1.0f;
};

} // namespace engine::ui
