#pragma once
// Toast: a short message shown over everything near the bottom of the screen: it fades in, stays,
// and fades out ("Not enough money!"). It is the desktop form of the phone's system toast.
//
// Toast::show("...") makes the toast on first use: a canvas of its own (sort order kSortOrder)
// that survives scene loads, with a dark pill and a white label. It never blocks touches. A new
// message while one is shown replaces it and stays for its own time (fading back in from where
// the old one was). Timing runs on real time (the game's time may be stopped), measured from the
// toast's first update after show(); needs a running UiSystem for its text.

#include "engine/ui/UiBehaviour.h"

#include <string>
#include <string_view>

namespace engine::ui {

class CanvasGroup;
class Text;

class Toast : public UiBehaviour {
public:
    enum class Phase { Hidden, FadingIn, Showing, FadingOut };
    static constexpr int kSortOrder = 30000;

    // Shows a message on the game's toast for `seconds` (the fades come on top).
    static void show(std::string_view message, float seconds = 2.0f);
    // The game's toast, made when first asked for.
    [[nodiscard]] static Toast& instance();

    void show_message(std::string_view message, float seconds = 2.0f);
    void hide_now();

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] float opacity() const;
    [[nodiscard]] const std::string& message() const { return message_; }
    // Seconds since the message started fading in.
    [[nodiscard]] float elapsed() const { return elapsed_; }

    float fade_in = 0.2f;
    float fade_out = 0.35f;

    // Builds the pill and label under the toast's object (done by instance()).
    void build();

protected:
    void update() override;

private:
    void apply();

    Phase phase_ = Phase::Hidden;
    std::string message_;
    float hold_ = 2.0f;
    float elapsed_ = 0.0f;
    Ref<CanvasGroup> group_;
    Ref<Text> text_;
    Ref<GameObject> panel_;
};

} // namespace engine::ui
