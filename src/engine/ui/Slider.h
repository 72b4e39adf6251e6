#pragma once
// Slider: a value between min_value and max_value set by pressing and dragging along a track.
// A press jumps the value to the pointer (a press on the handle keeps the handle under the
// finger instead), a drag follows it, and on_value_changed is called with every new value.
// The fill rect (anchored from the track's start to the value) and the handle rect (anchored at
// the value) are moved to show it; both are laid out inside their parents, which span the track.
// set_value() notifies like a drag; set_value_without_notify() only moves it.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> on_value_changed;

    [[nodiscard]] float min_value() const { return min_; }
    [[nodiscard]] float max_value() const { return max_; }
    void set_range(float min_value, float max_value);
    [[nodiscard]] bool whole_numbers() const { return whole_; }
    void set_whole_numbers(bool on);
    [[nodiscard]] Direction direction() const { return direction_; }
    void set_direction(Direction d);

    [[nodiscard]] float value() const { return value_; }
    void set_value(float value);
    void set_value_without_notify(float value);
    // 0 at min_value, 1 at max_value.
    [[nodiscard]] float normalized_value() const;
    void set_normalized_value(float t);

    void set_fill_rect(RectTransform* fill);
    void set_handle_rect(RectTransform* handle);

    [[nodiscard]] bool drag_immediately() const override { return true; }
    void on_pointer_down(const PointerEventData& e) override;
    void on_begin_drag(const PointerEventData& e) override;
    void on_drag(const PointerEventData& e) override;
    void on_end_drag(const PointerEventData& e) override;

protected:
    void awake() override;

private:
    [[nodiscard]] float clamp_value(float v) const;
    void set(float value, bool notify);
    void update_visuals();
    // The rect the pointer is measured along: the handle's parent, else the fill's, else own.
    [[nodiscard]] RectTransform* track() const;
    // The pointer's place along the track, 0..1 in the slider's direction.
    [[nodiscard]] float along(const PointerEventData& e) const;
    [[nodiscard]] bool vertical() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }
    [[nodiscard]] bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<GameObject> fill_;
    Ref<GameObject> handle_;
    float grab_offset_ = 0.0f; // along the track, 0..1, when pressed on the handle
};

} // namespace engine::ui
