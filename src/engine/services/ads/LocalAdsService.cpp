/*
 * Plays the part of an ads network inside the game's own window. The advertisement objects and the
 * service share one Core, which records calls, queues events and holds the on-screen state; the
 * objects reach it through weak pointers and turn inert once it is gone. Requests post callbacks,
 * and frame(), hooked in after the update, delivers those that are due and then advances the
 * countdown of the open advertisement. Showing goes from begin_show() to open_now() on a later
 * frame, and closing ends in request_close(), which posts the closed event. Banners share one
 * strip, held by the banner shown last.
 */
#include "engine/services/ads/LocalAdsService.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

// Index
//   [SECTION] the core: settings, record, event queue
//   [SECTION] full-screen advertisements
//   [SECTION] banner
//   [SECTION] overlay
//   [SECTION] service

namespace engine::ads {

namespace {

// The names are more than labels: they key the load counters and the fill_for() lookup, and
// count_calls() compares against them. The banner code spells "banner" out itself, so the two must
// stay alike.
const char* format_name(AdFormat f) {
    switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    }
    return "";
}

// Declared early because Core stores pointers to both classes, while their bodies call into Core
// and must come after it.
class LocalFullScreenAd;
class LocalBannerAd;

} // namespace

// [SECTION] the core: settings, record, event queue

struct LocalAdsService::Core : std::enable_shared_from_this<LocalAdsService::Core> {
    explicit Core(Engine& e, LocalAdsSettings s) : engine(e), settings(std::move(s)) {}

    // Held by reference, so the engine must outlive the service, whose destructor still removes
    // its hooks from it.
    Engine& engine;
    LocalAdsSettings settings;
    std::vector<Call> calls;
    std::vector<std::string> devices;
    bool initialized = false;
    std::map<std::string, int, std::less<>> attempts; // loads so far, per format

    // An event is due only when both its frame and its time have come: the frame keeps it out of
    // the call that posted it, the time carries the load delay.
    struct Pending {
        std::int64_t frame;
        double time;
        std::function<void()> fire;
    };
    std::vector<Pending> pending;

    // The full-screen advertisement on screen, or about to open. Held until its closing has
    // been delivered, so that a game which lets go of it still hears that it closed.
    std::shared_ptr<LocalFullScreenAd> shown;
    // True between an accepted show() and its opening on a later frame. Checked along with `open`,
    // so two shows in the same frame cannot both open.
    bool opening_due = false;
    bool open = false;
    AdFormat open_format = AdFormat::Interstitial;
    // The outcome as it stood at show(); changing the settings afterwards does not alter an
    // advertisement already on its way.
    ShowOutcome open_outcome = ShowOutcome::Player;
    // Seconds until closing is allowed; frame() counts it down and stops at 0.
    float left = 0.0f;
    // Makes sure the reward is posted once per video, and switches the overlay from the skip
    // button to the close button.
    bool rewarded_given = false;

    Ref<GameObject> overlay_root;
    Ref<ui::Text> overlay_kind;
    Ref<ui::Text> overlay_unit;
    Ref<ui::Text> overlay_countdown;
    Ref<ui::Button> close;
    Ref<ui::Button> skip;

    // Weak, so that the strip does not keep alive a banner the game has let go of.
    std::weak_ptr<LocalBannerAd> strip_owner;
    Ref<GameObject> strip_root;
    Ref<ui::Image> strip_image;
    float strip_height = 0.0f;

    int hook = 0;
    int back_hook = 0;

    void record(std::string op, std::string format = {}, std::string unit = {}) {
        calls.push_back(Call{std::move(op), std::move(format), std::move(unit), engine.time().frame_count()});
    }
    // Runs `fire` in the events phase of a later frame, `delay` real seconds from now at the earliest.
    void post(float delay, std::function<void()> fire) {
        // At frame 10 and time 5.0, a delay of 0.5 gives frame 11 and time 5.5; a delay of 0 still
        // waits for frame 11.
        pending.push_back(Pending{engine.time().frame_count() + 1, engine.time().unscaled_time() + delay, std::move(fire)});
    }
    // Uses up one attempt number of the format and asks the settings whether that load is filled.
    // Numbers start at 0 and are shared by all objects of a format, so the third interstitial load
    // asks about 2 whichever object makes it.
    bool fills(std::string_view format) {
        auto it = attempts.find(format);
        if (it == attempts.end()) {
            it = attempts.emplace(std::string(format), 0).first;
        }
        return settings.fill_for(format).fills(it->second++);
    }

    [[nodiscard]] glm::vec2 screen() const {
        return ui::UiSystem::has_current() ? ui::UiSystem::current().screen_size() : glm::vec2(1080.0f, 1920.0f);
    }
    // A positive setting wins. Otherwise a screen 1080 pixels wide gives 160 * 1080 / 360 = 480
    // dpi.
    [[nodiscard]] float dpi() const {
        if (settings.screen_dpi > 0.0f) return settings.screen_dpi;
        // A phone is about 360 density-independent units wide, whatever its pixels.
        return 160.0f * screen().x / 360.0f;
    }
    // The adaptive banner's height for the screen's width, in pixels.
    [[nodiscard]] float banner_pixels() const {
        // At 1080 pixels and 480 dpi the density is 3 and the width 360 units; 15% of that is 54,
        // within 50 to 90, so the banner is 162 pixels high. At 160 dpi the same screen is 1080
        // units wide, and 162 is cut to 90.
        const float density = dpi() / 160.0f;
        float dp = settings.banner_height_dp;
        if (!(dp > 0.0f)) {
            const float width_dp = screen().x / density;
            dp = std::clamp(std::round(width_dp * 0.15f), 50.0f, 90.0f);
        }
        return std::round(dp * density);
    }

    void frame();
    void begin_show(const std::shared_ptr<LocalFullScreenAd>& ad);
    void open_now(const std::shared_ptr<LocalFullScreenAd>& ad);
    void request_close();
    void press_close();
    void press_skip();
    void back_key();
    void build_overlay();
    void refresh_overlay();
    void show_strip(const std::shared_ptr<LocalBannerAd>& banner);
    void hide_strip(const LocalBannerAd* banner);
};

namespace {

// [SECTION] full-screen advertisements

class LocalFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    // Idle and Failed accept a load(), and Loaded alone accepts a show(). Nothing leads out of
    // Shown, so an object is accepted for showing at most once.
    enum class State { Idle, Loading, Loaded, Failed, Shown };

    LocalFullScreenAd(std::weak_ptr<LocalAdsService::Core> core, AdFormat format, std::string unit)
        : core_(std::move(core)), format_(format), unit_(std::move(unit)) {}

    [[nodiscard]] AdFormat format() const override { return format_; }
    [[nodiscard]] const std::string& unit_id() const override { return unit_; }
    [[nodiscard]] bool is_loaded() const override { return state_ == State::Loaded; }

    void load(const AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        // Recorded before the state is tested, so a load that does nothing still appears in the
        // calls.
        core->record("load", format_name(format_), unit_);
        if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Shown) return;
        state_ = State::Loading;
        // Decided now and not when the event comes, so attempt numbers follow the order of the
        // load() calls.
        const bool fill = core->fills(format_name(format_));
        // The queue holds the advertisement weakly: if the game drops it while it loads, the
        // callback finds nothing and no event goes out.
        std::weak_ptr<LocalFullScreenAd> self = weak_from_this();
        core->post(core->settings.load_delay_seconds, [self, fill] {
            auto ad = self.lock();
            if (!ad || ad->state_ != State::Loading) return;
            if (fill) {
                // The state changes before the event, so a `loaded` handler can call show() at
                // once, and a failure handler can call load() again.
                ad->state_ = State::Loaded;
                ad->loaded.emit();
            } else {
                ad->state_ = State::Failed;
                ad->failed_to_load.emit(AdError{3, "No fill (local ads)"});
            }
        });
    }

    bool show() override {
        auto core = core_.lock();
        if (!core) return false;
        core->record("show", format_name(format_), unit_);
        if (state_ != State::Loaded) return false;
        // Set whatever the outcome will be, so a second show() returns false. A failure from here
        // on arrives as an event, not through the return value.
        state_ = State::Shown;
        core->begin_show(shared_from_this());
        return true;
    }

private:
    std::weak_ptr<LocalAdsService::Core> core_;
    AdFormat format_;
    std::string unit_;
    State state_ = State::Idle;
};

// [SECTION] banner

class LocalBannerAd final : public BannerAd, public std::enable_shared_from_this<LocalBannerAd> {
public:
    LocalBannerAd(std::weak_ptr<LocalAdsService::Core> core, std::string unit) : core_(std::move(core)), unit_(std::move(unit)) {}
    // Weak pointers to this banner have already expired here, so hide_strip() finds no owner if
    // this one had the strip, and hides it. A strip held by another living banner stays.
    ~LocalBannerAd() override {
        if (auto core = core_.lock()) core->hide_strip(this);
    }

    [[nodiscard]] const std::string& unit_id() const override { return unit_; }
    [[nodiscard]] bool is_loaded() const override { return loaded_state_ && !destroyed_; }
    [[nodiscard]] bool visible() const override { return is_loaded() && !hidden_; }
    [[nodiscard]] float height_in_pixels() const override { return is_loaded() ? height_ : 0.0f; }

    void load(const AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        core->record("load", "banner", unit_);
        // A loaded banner may load again; if that load is not filled, it stays loaded with its old
        // height.
        if (destroyed_ || loading_) return;
        loading_ = true;
        const bool fill = core->fills("banner");
        std::weak_ptr<LocalBannerAd> self = weak_from_this();
        core->post(core->settings.load_delay_seconds, [self, fill] {
            auto banner = self.lock();
            if (!banner || banner->destroyed_) return;
            banner->loading_ = false;
            // Fetched again through the banner's weak pointer: a shared Core captured in the
            // callback would sit in the Core's own queue and keep it alive.
            auto c = banner->core_.lock();
            if (!c) return;
            if (fill) {
                banner->loaded_state_ = true;
                // The height is fixed at load time, so a change of screen size counts only after
                // another load.
                banner->height_ = c->banner_pixels();
                if (!banner->hidden_) c->show_strip(banner);
                banner->loaded.emit();
            } else {
                banner->failed_to_load.emit(AdError{3, "No fill (local ads)"});
            }
        });
    }
    void show() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->record("banner_show", "banner", unit_);
        // Before the load has finished this only clears the flag, and the load callback then puts
        // up the strip.
        hidden_ = false;
        if (loaded_state_) core->show_strip(shared_from_this());
    }
    void hide() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->record("banner_hide", "banner", unit_);
        hidden_ = true;
        core->hide_strip(this);
    }
    void destroy() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->record("banner_destroy", "banner", unit_);
        // Nothing sets this back. A load still under way is dropped by its callback, and the
        // height reads 0 from here on.
        destroyed_ = true;
        core->hide_strip(this);
    }

    [[nodiscard]] float height() const { return height_; }

private:
    std::weak_ptr<LocalAdsService::Core> core_;
    std::string unit_;
    bool loading_ = false;
    bool loaded_state_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    float height_ = 0.0f;
};

} // namespace

// [SECTION] overlay

void LocalAdsService::Core::begin_show(const std::shared_ptr<LocalFullScreenAd>& ad) {
    // Results are posted and not emitted here, because show() has to return before its handlers
    // run.
    std::weak_ptr<LocalFullScreenAd> weak = ad;
    const ShowOutcome outcome = settings.outcome;
    // Tested before the outcome, so a second show() is reported as a clash whatever the settings
    // ask for.
    if (open || opening_due) {
        post(0.0f, [weak] {
            if (auto a = weak.lock()) a->failed_to_show.emit(AdError{1, "Another advertisement is open (local ads)"});
        });
        return;
    }
    if (outcome == ShowOutcome::FailShow) {
        post(0.0f, [weak] {
            if (auto a = weak.lock()) a->failed_to_show.emit(AdError{2, "The advertisement failed to show (local ads)"});
        });
        return;
    }
    if (outcome == ShowOutcome::Silent) {
        return; // accepted, and then never a word
    }
    opening_due = true;
    // Both this and the callback hold the advertisement, so it opens even if the game lets go of
    // it right after show(). The callback uses `this` directly and relies on the service's
    // destructor emptying the queue.
    shown = ad;
    post(0.0f, [this, ad, outcome] {
        opening_due = false;
        open_outcome = outcome;
        open_now(ad);
    });
}

void LocalAdsService::Core::open_now(const std::shared_ptr<LocalFullScreenAd>& ad) {
    // Runs from the event loop in frame(), which goes on to the countdown in the same call, so the
    // opening frame's time is already taken off `left`. The overlay must be built before its texts
    // are set, and `opening` goes last so that handlers find the advertisement open.
    open = true;
    open_format = ad->format();
    rewarded_given = false;
    left = open_format == AdFormat::Rewarded ? settings.rewarded_seconds : settings.interstitial_seconds;
    build_overlay();
    if (auto* k = overlay_kind.get()) k->set_text(open_format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial");
    if (auto* u = overlay_unit.get()) u->set_text(ad->unit_id());
    if (auto* root = overlay_root.get()) root->set_active(true);
    refresh_overlay();
    ad->opening.emit();
}

// Clearing `open` at once makes a second request do nothing, so `closed` is posted once. The
// callback takes over the reference from `shown`: the advertisement lives until the event is
// delivered, while the slot is free for another show().
void LocalAdsService::Core::request_close() {
    if (!open) return;
    open = false;
    if (auto* root = overlay_root.get()) root->set_active(false);
    std::shared_ptr<LocalFullScreenAd> ad = std::move(shown);
    shown.reset();
    post(0.0f, [ad] {
        if (ad) ad->closed.emit();
    });
}

// A press before the countdown has ended is ignored and not recorded.
void LocalAdsService::Core::press_close() {
    if (open && left <= 0.0f) {
        record("press_close", format_name(open_format));
        request_close();
    }
}

// Closing this way leaves the reward ungiven: frame() stops early once `open` is false, so it
// never reaches the step that posts it.
void LocalAdsService::Core::press_skip() {
    if (open && open_format == AdFormat::Rewarded && !rewarded_given) {
        record("press_skip", "rewarded");
        request_close();
    }
}

// The back key belongs to a full-screen advertisement from its show to its closing, as it
// belongs to the advertisement's own window on a phone: it closes the advertisement once closing
// is allowed (an interstitial after its countdown, a rewarded video once it has earned its
// reward) and is ignored before. It never reaches the game under it.
void LocalAdsService::Core::back_key() {
    // With no advertisement up or about to open, the press is left for the game. Otherwise it is
    // taken before the countdown is looked at, so an early press is swallowed and recorded too.
    if (!open && !opening_due) return;
    if (!engine.input().take_back_press()) return;
    record("back_key", format_name(open_format));
    // Goes through press_close(), so an accepted back key is recorded as "back_key" followed by
    // "press_close".
    if (open && left <= 0.0f && (open_format != AdFormat::Rewarded || rewarded_given)) press_close();
}

void LocalAdsService::Core::build_overlay() {
    // Built at the first opening and afterwards only switched on and off; it is built again if its
    // root is no longer valid.
    if (overlay_root.valid()) return;
    ui::Canvas* canvas = ui::WidgetFactory::canvas("LocalAdsOverlay", kOverlaySortOrder);
    GameObject* root = &canvas->game_object();
    dont_destroy_on_load(root);
    ui::WidgetFactory::dim(root)->set_color({0.02f, 0.03f, 0.08f, 0.94f});
    ui::Image* card = ui::WidgetFactory::card(root, {900, 1100});
    GameObject* face = &card->game_object();
    auto line = [&](std::string_view text, float size, float y, const glm::vec4& color) {
        ui::Text* t = ui::WidgetFactory::label(face, text, size, color, false);
        // The box is 1.6 times the text size high: 64 gives 102.4.
        ui::rect_of(&t->game_object())->place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, y}, {820, size * 1.6f});
        t->set_raycast_target(false);
        return t;
    };
    line("SAMPLE ADVERTISEMENT", 64, -70, ui::Palette::kRed);
    line("This is a stand-in: no real advertisement is shown on this computer.", 34, -180, ui::Palette::kInk)
        ->set_wrap(true);
    overlay_kind = line("", 56, -330, ui::Palette::kInk);
    overlay_unit = line("", 30, -420, ui::Palette::kInk);
    overlay_countdown = line("", 48, -560, ui::Palette::kBlue);

    auto close_parts = ui::WidgetFactory::button(face, "CLOSE", ui::Palette::kGreen, {360, 140});
    ui::rect_of(&close_parts.button->game_object())->place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 70}, {360, 140});
    // One button at a time in the same place: skip while a rewarded video runs, then close.
    auto skip_parts = ui::WidgetFactory::button(face, "SKIP", ui::Palette::kOrange, {360, 140});
    ui::rect_of(&skip_parts.button->game_object())->place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 70}, {360, 140});
    close = close_parts.button;
    skip = skip_parts.button;
    // The buttons may outlive the service by a frame (their objects go at the end of it).
    std::weak_ptr<Core> weak = weak_from_this();
    close_parts.button->on_click.set([weak] {
        if (auto c = weak.lock()) c->press_close();
    });
    skip_parts.button->on_click.set([weak] {
        if (auto c = weak.lock()) c->press_skip();
    });
    overlay_root = root;
}

void LocalAdsService::Core::refresh_overlay() {
    const bool rewarded = open_format == AdFormat::Rewarded;
    // Exactly one of the two buttons is active. An interstitial has the close button from the
    // start, but it cannot be pressed while `left` is above 0.
    const bool skipping = rewarded && !rewarded_given;
    if (auto* c = close.get()) {
        c->set_interactable(left <= 0.0f);
        c->game_object().set_active(!skipping);
    }
    if (auto* s = skip.get()) {
        s->game_object().set_active(skipping);
    }
    if (auto* t = overlay_countdown.get()) {
        // Rounded up, so 4.2 reads as 5 and 0.2 still as 1; the wait is not shown as over too
        // early.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
        std::string text;
        if (rewarded) {
            text = rewarded_given ? "Reward earned! You may close the video." : "Reward in " + std::to_string(seconds) + " s";
        } else {
            text = left > 0.0f ? "Close in " + std::to_string(seconds) + " s" : "You may close the advertisement.";
        }
        // This runs on each frame of an open advertisement, while the text changes about once a
        // second, so it is set only when it differs.
        if (t->text() != text) t->set_text(text);
    }
}

void LocalAdsService::Core::show_strip(const std::shared_ptr<LocalBannerAd>& banner) {
    // Takes the strip over from any earlier banner, whose hide() then no longer affects it.
    strip_owner = banner;
    strip_height = banner->height();
    if (!strip_root.valid()) {
        ui::Canvas* canvas = ui::WidgetFactory::canvas("LocalAdsBanner", kBannerSortOrder);
        // Canvas units are pixels here: the strip is as tall as the network says, in pixels.
        canvas->set_scale_mode(ui::Canvas::ScaleMode::ConstantPixelSize);
        canvas->set_scale_factor(1.0f);
        GameObject* root = &canvas->game_object();
        dont_destroy_on_load(root);
        GameObject* bar = ui::create_ui_object("Strip", root);
        ui::Image* image = bar->add_component<ui::Image>();
        image->set_color({0.97f, 0.97f, 0.92f, 1.0f});
        ui::Text* t = ui::WidgetFactory::label(bar, "Sample banner advertisement", 18, ui::Palette::kInk, false);
        t->set_best_fit(true, 8.0f);
        t->set_raycast_target(false);
        strip_root = root;
        strip_image = image;
    }
    if (auto* img = strip_image.get()) {
        // The anchors span the bottom edge from left to right, so a width delta of 0 means full
        // width, and the pivot makes the strip grow upwards. Done on each show because the height
        // may differ between banners.
        auto* rect = ui::rect_of(&img->game_object());
        rect->set_anchors({0.0f, 0.0f}, {1.0f, 0.0f});
        rect->set_pivot({0.5f, 0.0f});
        rect->set_anchored_position({0.0f, 0.0f});
        rect->set_size_delta({0.0f, strip_height});
    }
    if (auto* root = strip_root.get()) root->set_active(true);
}

void LocalAdsService::Core::hide_strip(const LocalBannerAd* banner) {
    auto owner = strip_owner.lock();
    // Only the owner may take the strip down. An expired owner counts as none, which is how a
    // banner being destroyed gets its strip hidden.
    if (owner && owner.get() != banner) return;
    strip_owner.reset();
    strip_height = 0.0f;
    if (auto* root = strip_root.get()) root->set_active(false);
}

void LocalAdsService::Core::frame() {
    const std::int64_t now_frame = engine.time().frame_count();
    const double now = engine.time().unscaled_time();
    // Due events are taken out first: a handler may post more (due on a later frame).
    std::vector<Pending> due;
    // The predicate is true for events that are not due, which moves the due ones to the tail. The
    // stable form keeps both groups in posting order, which the events of one advertisement depend
    // on. The 1e-9 absorbs rounding in the time sums.
    auto split = std::stable_partition(pending.begin(), pending.end(),
                                       [&](const Pending& p) { return !(p.frame <= now_frame && p.time <= now + 1e-9); });
    std::move(split, pending.end(), std::back_inserter(due));
    pending.erase(split, pending.end());
    for (auto& p : due) {
        // Each handler is guarded separately, so one that throws a std::exception does not cost
        // the others their events.
        try {
            p.fire();
        } catch (const std::exception& e) {
            Log::error(std::string("Local ads: an advertisement event handler failed: ") + e.what());
        }
    }

    if (!open) return;
    // An advertisement opened by the loop above is closed in the same call: `opening` has gone
    // out, and `closed` follows on a later frame.
    if (open_outcome == ShowOutcome::Skip) {
        request_close();
        return;
    }
    // Counts unscaled time, so scaling the game's time does not stretch or stop the countdown.
    left = std::max(0.0f, left - engine.time().unscaled_delta_time());
    if (left <= 0.0f && open_format == AdFormat::Rewarded && !rewarded_given) {
        rewarded_given = true;
        // Posted before any close can be, since the close is allowed only from here on; with equal
        // due times the queue's order then delivers the reward before `closed`.
        post(0.0f, [ad = shown] {
            if (ad) ad->reward_earned.emit(AdReward{});
        });
    }
    refresh_overlay();
    // Placed after the reward step, so a video that finishes by itself earns its reward first.
    if (open_outcome == ShowOutcome::Finish && left <= 0.0f) {
        request_close();
    }
}

// [SECTION] service

LocalAdsService::LocalAdsService(Engine& engine, LocalAdsSettings settings)
    : core_(std::make_shared<Core>(engine, std::move(settings))) {
    // The hooks hold a plain pointer to the Core, so they must be removed before the service lets
    // go of it.
    core_->hook = engine.add_hook(FramePhase::AfterUpdate, [core = core_.get()] { core->frame(); });
    core_->back_hook = engine.add_hook(FramePhase::AfterInput, [core = core_.get()] { core->back_key(); });
}

LocalAdsService::~LocalAdsService() {
    // Hooks go first, so no frame can run on this Core again. Clearing the queue drops undelivered
    // events, whose callbacks may hold plain pointers to it.
    core_->engine.remove_hook(core_->hook);
    core_->engine.remove_hook(core_->back_hook);
    core_->pending.clear();
    if (World::has_current()) {
        engine::destroy(core_->overlay_root.get());
        engine::destroy(core_->strip_root.get());
    }
}

// Changes apply when a value is next read: the delay at a load, the outcome at a show, the
// countdown length at an opening.
LocalAdsSettings& LocalAdsService::settings() { return core_->settings; }

void LocalAdsService::initialize(std::function<void()> on_complete) {
    core_->record("initialize");
    // The flag turns true when the event is delivered, just before the callback, and not when
    // initialize() returns. An empty callback is allowed.
    core_->post(0.0f, [core = core_.get(), done = std::move(on_complete)] {
        core->initialized = true;
        if (done) done();
    });
}

void LocalAdsService::initialize_mediation(std::string_view network) { core_->record("mediation", {}, std::string(network)); }

void LocalAdsService::set_test_device_ids(std::vector<std::string> ids) {
    // Records the number of devices in the unit field, so two ids appear as "2"; it has to be read
    // before the list is moved away.
    core_->record("test_devices", {}, std::to_string(ids.size()));
    core_->devices = std::move(ids);
}

std::shared_ptr<FullScreenAd> LocalAdsService::create_interstitial(std::string unit_id) {
    // Records a copy of the id, because the line below moves it into the new object.
    core_->record("create", "interstitial", unit_id);
    return std::make_shared<LocalFullScreenAd>(core_, AdFormat::Interstitial, std::move(unit_id));
}

std::shared_ptr<FullScreenAd> LocalAdsService::create_rewarded(std::string unit_id) {
    core_->record("create", "rewarded", unit_id);
    return std::make_shared<LocalFullScreenAd>(core_, AdFormat::Rewarded, std::move(unit_id));
}

std::shared_ptr<BannerAd> LocalAdsService::create_bottom_banner(std::string unit_id) {
    core_->record("create", "banner", unit_id);
    return std::make_shared<LocalBannerAd>(core_, std::move(unit_id));
}

bool LocalAdsService::is_full_screen_open() const { return core_->open; }
float LocalAdsService::screen_dpi() const { return core_->dpi(); }

// Refers to the live list, which grows with further calls, so references to its elements may not
// last.
const std::vector<LocalAdsService::Call>& LocalAdsService::calls() const { return core_->calls; }

// The operation must match exactly, while an empty format or unit id matches anything: "load" with
// "banner" counts the loads of all banners.
int LocalAdsService::count_calls(std::string_view op, std::string_view format, std::string_view unit_id) const {
    return static_cast<int>(std::count_if(core_->calls.begin(), core_->calls.end(), [&](const Call& c) {
        return c.op == op && (format.empty() || c.format == format) && (unit_id.empty() || c.unit_id == unit_id);
    }));
}

void LocalAdsService::clear_calls() { core_->calls.clear(); }
const std::vector<std::string>& LocalAdsService::test_device_ids() const { return core_->devices; }
bool LocalAdsService::initialized() const { return core_->initialized; }
// Keeps the format of the last opened advertisement after it has closed, and is Interstitial
// before the first.
AdFormat LocalAdsService::open_format() const { return core_->open_format; }
float LocalAdsService::seconds_left() const { return core_->open ? core_->left : 0.0f; }
GameObject* LocalAdsService::overlay() const { return core_->overlay_root.get(); }
ui::Button* LocalAdsService::close_button() const { return core_->close.get(); }
ui::Button* LocalAdsService::skip_button() const { return core_->skip.get(); }
void LocalAdsService::press_close() { core_->press_close(); }
void LocalAdsService::press_skip() { core_->press_skip(); }
GameObject* LocalAdsService::banner_strip() const { return core_->strip_root.get(); }
// Reports 0 while the strip is hidden or not yet built, so it tells what is on screen and not what
// a banner has loaded.
float LocalAdsService::banner_strip_height() const {
    auto* root = core_->strip_root.get();
    return root && root->active_self() ? core_->strip_height : 0.0f;
}
glm::vec2 LocalAdsService::screen_size() const { return core_->screen(); }

} // namespace engine::ads
