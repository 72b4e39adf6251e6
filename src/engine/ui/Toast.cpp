/*
 * Shows a short message on one shared pill that fades in, holds and fades out. show() gets or
 * creates the toast through instance(), and show_message() sets the text, the pill's size and the
 * starting point. From then on update() advances elapsed_, a single clock over all three stages,
 * and picks the phase from it; apply() passes the phase on to the panel's opacity and active flag.
 */
#include "engine/ui/Toast.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Returned by reference so that instance() can store a new toast in the same static.
Ref<Toast>& the_toast() {
    static Ref<Toast> toast;
    return toast;
}

constexpr float kMaxWidth = 900.0f;
// Totals for both sides together: 56 across is 28 left and 28 right, which is why build() halves
// them.
constexpr glm::vec2 kPadding{56.0f, 30.0f};

} // namespace

Toast& Toast::instance() {
    Ref<Toast>& ref = the_toast();
    // A toast already marked for destruction counts as gone, and a new one takes its place.
    if (Toast* t = ref.get(); t && !t->destroy_requested()) return *t;
    GameObject* root = create_ui_object("Toast");
    dont_destroy_on_load(root);
    Canvas* canvas = root->add_component<Canvas>();
    canvas->set_sort_order(kSortOrder);
    Toast* toast = root->add_component<Toast>();
    toast->build();
    ref = Ref<Toast>(toast);
    return *toast;
}

void Toast::show(std::string_view message, float seconds) { instance().show_message(message, seconds); }

// Must run before the first show_message(), which reaches the label and the panel through the
// references stored here.
void Toast::build() {
    GameObject* panel = create_ui_object("ToastPanel", &game_object());
    rect_of(panel)->place({0.5f, 0.31f}, {0.5f, 0.5f}, {0, 0}, {600, 110});
    auto* bg = panel->add_component<Image>();
    bg->set_sprite("pill");
    bg->set_type(Image::Type::Sliced);
    bg->set_color({0.09f, 0.11f, 0.17f, 0.88f});
    // The image, the group and the label all refuse raycasts, so a toast does not take presses
    // meant for controls below it.
    bg->set_raycast_target(false);
    auto* group = panel->add_component<CanvasGroup>();
    group->set_blocks_raycasts(false);
    group->set_interactable(false);
    GameObject* label = create_ui_object("ToastText", panel);
    rect_of(label)->stretch({kPadding.x * 0.5f, kPadding.y * 0.5f, kPadding.x * 0.5f, kPadding.y * 0.5f});
    auto* text = label->add_component<Text>();
    text->set_font_size(40);
    text->set_bold(true);
    text->set_color({1, 1, 1, 1});
    text->set_raycast_target(false);
    // Lets a message too long for the pill shrink from 40 down to 24.
    text->set_best_fit(true, 24);
    group_ = Ref<CanvasGroup>(group);
    text_ = Ref<Text>(text);
    panel_ = Ref<GameObject>(panel);
    apply();
}

void Toast::show_message(std::string_view message, float seconds) {
    message_ = std::string(message);
    hold_ = std::max(0.0f, seconds);
    switch (phase_) {
    case Phase::Hidden: elapsed_ = 0.0f; break;
    case Phase::FadingIn: break;
    // A message that arrives while another is fully shown swaps the text and starts the hold again
    // without a new fade in.
    case Phase::Showing: elapsed_ = fade_in; break;
    case Phase::FadingOut: elapsed_ = fade_in * opacity(); break;
    }
    phase_ = elapsed_ >= fade_in ? Phase::Showing : Phase::FadingIn;
    if (Text* t = text_.get()) {
        // Must come before preferred_size(), which measures the text now set.
        t->set_text(message_);
        // The pill hugs the text, up to a width that wraps long messages.
        const glm::vec2 want = t->preferred_size();
        if (RectTransform* rt = rect_of(panel_.get())) {
            // A text of 300 by 48 gives 356 by 78, raised to the least height of 100. One 1000
            // wide is capped at 900 and gets two lines: 48 * 2 + 30 = 126. If nothing could be
            // measured, the pill is 675 by 110.
            const float w = want.x > 0.0f ? std::min(kMaxWidth, want.x + kPadding.x) : kMaxWidth * 0.75f;
            const float lines = want.x + kPadding.x > kMaxWidth ? 2.0f : 1.0f;
            const float h = want.y > 0.0f ? want.y * lines + kPadding.y : 110.0f;
            rt->set_size_delta({w, std::max(100.0f, h)});
        }
    }
    apply();
}

void Toast::hide_now() {
    phase_ = Phase::Hidden;
    elapsed_ = 0.0f;
    apply();
}

float Toast::opacity() const {
    switch (phase_) {
    case Phase::Hidden: return 0.0f;
    // A fade time of zero skips the division and shows the toast at once.
    case Phase::FadingIn: return fade_in > 0.0f ? std::clamp(elapsed_ / fade_in, 0.0f, 1.0f) : 1.0f;
    case Phase::Showing: return 1.0f;
    case Phase::FadingOut: {
        // Time since the fade out began: with fade_in 0.2, hold_ 2 and fade_out 0.4, an elapsed_
        // of 2.3 gives t = 0.1 and opacity 0.75.
        const float t = elapsed_ - fade_in - hold_;
        return fade_out > 0.0f ? std::clamp(1.0f - t / fade_out, 0.0f, 1.0f) : 0.0f;
    }
    }
    return 0.0f;
}

void Toast::update() {
    if (phase_ == Phase::Hidden) return;
    // Unscaled time keeps the toast moving while the game's time is stopped.
    elapsed_ += Engine::current().time().unscaled_delta_time();
    // Tested from the latest limit down, so one long frame can skip phases and go straight to
    // Hidden.
    if (elapsed_ >= fade_in + hold_ + fade_out) phase_ = Phase::Hidden;
    else if (elapsed_ >= fade_in + hold_) phase_ = Phase::FadingOut;
    else if (elapsed_ >= fade_in) phase_ = Phase::Showing;
    apply();
}

void Toast::apply() {
    if (CanvasGroup* g = group_.get()) g->set_alpha(opacity());
    // Only the panel is switched, and only on a change; the root that carries this component stays
    // active.
    if (GameObject* p = panel_.get(); p && p->active_self() != (phase_ != Phase::Hidden)) p->set_active(phase_ != Phase::Hidden);
}

} // namespace engine::ui
