#pragma once
// Toggle: an on/off switch. A click flips it and calls on_value_changed with the new value;
// set_is_on() from code does the same when the value changes (as a user change would),
// set_is_on_without_notify() only moves it. It shows its value with any of: a graphic faded in
// when on (a check mark), a graphic faded in when off, a knob slid from the left end of its
// parent (off) to the right end (on), and a track whose colour blends from off to on. The look
// eases over switch_duration seconds of real time.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class Toggle : public Selectable, public PointerClickHandler {
public:
    UiEvent<bool> on_value_changed;

    [[nodiscard]] bool is_on() const { return on_; }
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on);
    void toggle() { set_is_on(!on_); }

    void set_graphic(Graphic* on_graphic);
    void set_off_graphic(Graphic* off_graphic);
    void set_knob(RectTransform* knob);
    void set_track(Graphic* track, const glm::vec4& off_color, const glm::vec4& on_color);
    [[nodiscard]] Graphic* graphic() const { return on_graphic_.get(); }
    float switch_duration = 0.12f;
    // Gap between the knob and the track's end, canvas units.
    float knob_margin = 0.0f;

    // 0 when the look shows off, 1 when it shows on; in between while it eases.
    [[nodiscard]] float shown() const { return shown_; }

    void on_pointer_click(const PointerEventData& e) override;

protected:
    void awake() override;
    void update() override;

private:
    void sync(bool snap);

    bool on_ = false;
    float shown_ = 0.0f;
    Ref<Graphic> on_graphic_;
    Ref<Graphic> off_graphic_;
    Ref<GameObject> knob_;
    Ref<Graphic> track_;
    glm::vec4 track_off_{1.0f};
    glm::vec4 track_on_{1.0f};
};

} // namespace engine::ui
