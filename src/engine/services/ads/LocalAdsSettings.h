#pragma once
// LocalAdsSettings: how the desktop stand-in for the ads network behaves, so that a person at the
// desktop and a test can make every path of the game's advertising happen: whether a load fills
// (always, never, or fail a number of times and then fill), how long a load takes, and how a
// shown advertisement ends (the player's buttons, or by itself: watched to the end, skipped, a
// failed show, or silence).
//
// The file is assets/ads/local_ads.json; every field is optional:
//   { "fill": "always" | "never" | "fail:N",
//     "interstitial_fill": ..., "rewarded_fill": ..., "banner_fill": ...,   (override "fill")
//     "load_delay_seconds": 0.5,            real seconds a load takes (at least one frame)
//     "outcome": "player" | "finish" | "skip" | "fail_show" | "silent",
//     "interstitial_seconds": 3,            real seconds before an interstitial can be closed
//     "rewarded_seconds": 10,               real seconds of a rewarded video
//     "banner_height_dp": 0,                0: the adaptive height for the screen's width
//     "screen_dpi": 0 }                     0: taken from the window's width (360 dp wide)
// The --ads-fill flag overrides "fill" (and the per-format fills).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

struct FillRule {
    enum class Mode { Always, Never, FailThenFill };
    Mode mode = Mode::Always;
    int failures = 0; // FailThenFill: loads that fail before the first fill (per format)

    // "always", "never" or "fail:N" (N >= 0); nullopt for anything else.
    [[nodiscard]] static std::optional<FillRule> parse(std::string_view text);
    [[nodiscard]] std::string to_string() const;
    // Whether the load numbered `attempt` (0 first) of a format fills.
    [[nodiscard]] bool fills(int attempt) const;
};

// How a shown full-screen advertisement ends.
enum class ShowOutcome {
    Player,   // it waits for the overlay's buttons (close; skip for rewarded videos)
    Finish,   // it runs its time, earns the reward (rewarded) and closes itself
    Skip,     // it closes itself on its first frame, without a reward
    FailShow, // showing fails: failed_to_show instead of opening
    Silent,   // showing is accepted and then nothing is ever reported
};

struct LocalAdsSettings {
    FillRule fill;
    std::optional<FillRule> interstitial_fill;
    std::optional<FillRule> rewarded_fill;
    std::optional<FillRule> banner_fill;
    float load_delay_seconds = 0.5f;
    ShowOutcome outcome = ShowOutcome::Player;
    float interstitial_seconds = 3.0f;
    float rewarded_seconds = 10.0f;
    float banner_height_dp = 0.0f;
    float screen_dpi = 0.0f;

    // The fill of one format ("interstitial", "rewarded", "banner").
    [[nodiscard]] const FillRule& fill_for(std::string_view format) const;
    // Sets the fill of every format (the command-line flag).
    void set_fill_everywhere(const FillRule& rule);

    [[nodiscard]] static std::optional<ShowOutcome> parse_outcome(std::string_view text);

    // Reads a settings file. A missing file gives the defaults silently; a broken file or field
    // is reported (naming the file and the field) into `errors` and left at its default.
    [[nodiscard]] static LocalAdsSettings load_file(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
    // The same from JSON text; `source` names it in the errors.
    [[nodiscard]] static LocalAdsSettings parse(std::string_view json_text, std::string_view source,
                                                std::vector<std::string>* errors = nullptr);
};

} // namespace engine::ads
