#pragma once
// ScreenTexts: how the wash game's screens get their words. A TextLookup answers the text of a
// localization key; the screens hold one (set by their templates) and fall back to the shared
// localization source when it is empty.
//
// NumberedText builds a text such as the level label or the win title from a dictionary text with
// the placeholder "{0}": the placeholder is replaced literally by the number, never through a
// format call, so a translation with stray braces or without the placeholder cannot throw. It
// never answers an empty text: a key the dictionary lacks gives the number alone.
//
//     const std::string title = NumberedText(SharedTexts(), kTitleWinLevelKey, levelNumber);
//     win->Init(title, nullptr, [this] { CheckMetaGame(); }, reward);

#include <functional>
#include <string>
#include <string_view>

namespace Common::BaseLogic::Game {

using TextLookup = std::function<std::string(std::string_view key)>;

// The keys of the dictionary texts the wash game's screens and their caller use.
inline constexpr std::string_view kLevelTextKey = "level_text";         // "Level {0}"
inline constexpr std::string_view kTitleWinLevelKey = "title_win_level"; // "Level {0} complete!"
inline constexpr std::string_view kHintWashKey = "hint_hold_to_wash";
inline constexpr std::string_view kEarnedKey = "win_earned";
inline constexpr std::string_view kMultiplierKey = "win_multiplier";     // "x{0}"
inline constexpr std::string_view kBonusHintKey = "win_bonus_hint";
inline constexpr std::string_view kGetBonusKey = "button_get_bonus";
inline constexpr std::string_view kContinueKey = "button_continue";
inline constexpr std::string_view kVideoFailedKey = "video_failed";
inline constexpr std::string_view kVideoSkippedKey = "video_skipped";

// The shared localization source (ZephLocalizationManager) as a lookup.
[[nodiscard]] TextLookup SharedTexts();
// `texts` when it is set, else SharedTexts().
[[nodiscard]] TextLookup OrSharedTexts(TextLookup texts);
// The text of `key` with every "{0}" replaced by `number`; the number alone when the key has no
// text. An empty lookup reads the shared source.
[[nodiscard]] std::string NumberedText(const TextLookup& texts, std::string_view key, long long number);
// The same for a text already looked up.
[[nodiscard]] std::string NumberedText(std::string_view text, long long number);

} // namespace Common::BaseLogic::Game
