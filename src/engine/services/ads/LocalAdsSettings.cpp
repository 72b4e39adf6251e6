/*
 * Turns JSON text into a LocalAdsSettings and answers, per format and attempt, whether a load
 * fills. load_file hands a file's text to parse, which starts from a default object and overwrites
 * one field at a time, so a bad value costs that field alone. FillRule::parse and parse_outcome
 * translate the text values and return nullopt for unknown ones, which parse turns into error
 * messages. Afterwards fill_for picks the rule of a format and FillRule::fills applies it to an
 * attempt number that the caller counts.
 */
#include "engine/services/ads/LocalAdsSettings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine::ads {

using Json = nlohmann::json;

std::optional<FillRule> FillRule::parse(std::string_view text) {
    if (text == "always") {
        return FillRule{Mode::Always, 0};
    }
    if (text == "never") {
        return FillRule{Mode::Never, 0};
    }
    constexpr std::string_view kFail = "fail:";
    // The whole rest of the text must be one number that fits an int. "fail:2" gives 2 failures,
    // while "fail:" has no digits, "fail:2x" leaves a character unread, "fail:-1" parses but is
    // below 0, and an overflowing number sets ec; these four end in nullopt.
    if (text.starts_with(kFail)) {
        auto digits = text.substr(kFail.size());
        int n = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() && n >= 0) {
            return FillRule{Mode::FailThenFill, n};
        }
    }
    return std::nullopt;
}

std::string FillRule::to_string() const {
    switch (mode) {
    case Mode::Always: return "always";
    case Mode::Never: return "never";
    case Mode::FailThenFill: return "fail:" + std::to_string(failures);
    }
    return "always";
}

bool FillRule::fills(int attempt) const {
    switch (mode) {
    case Mode::Always: return true;
    case Mode::Never: return false;
    // Attempts count from 0, so with "fail:2" attempts 0 and 1 fail and attempt 2 and later ones
    // fill. "fail:0" fills from the start.
    case Mode::FailThenFill: return attempt >= failures;
    }
    return true;
}

// A format's own rule wins over the general one; an unknown format name also gets the general one.
// The reference points into this object, so it must not outlive it or a reset of the override.
const FillRule& LocalAdsSettings::fill_for(std::string_view format) const {
    if (format == "interstitial" && interstitial_fill) return *interstitial_fill;
    if (format == "rewarded" && rewarded_fill) return *rewarded_fill;
    if (format == "banner" && banner_fill) return *banner_fill;
    return fill;
}

// The overrides have to go as well, since fill_for would still prefer them to the new rule.
void LocalAdsSettings::set_fill_everywhere(const FillRule& rule) {
    fill = rule;
    interstitial_fill.reset();
    rewarded_fill.reset();
    banner_fill.reset();
}

std::optional<ShowOutcome> LocalAdsSettings::parse_outcome(std::string_view text) {
    if (text == "player") return ShowOutcome::Player;
    if (text == "finish") return ShowOutcome::Finish;
    if (text == "skip") return ShowOutcome::Skip;
    if (text == "fail_show") return ShowOutcome::FailShow;
    if (text == "silent") return ShowOutcome::Silent;
    return std::nullopt;
}

LocalAdsSettings LocalAdsSettings::load_file(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // No error is recorded here, unlike for a file that opens but is empty: its text reaches
        // parse and is reported as not being a JSON object.
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), errors);
}

LocalAdsSettings LocalAdsSettings::parse(std::string_view json_text, std::string_view source, std::vector<std::string>* errors) {
    LocalAdsSettings s;
    auto report = [&](const std::string& field, const std::string& what) {
        if (errors) {
            errors->push_back(std::string(source) + ": field '" + field + "' " + what);
        }
    };
    // With exceptions turned off, broken JSON comes back as a discarded value, so both it and a
    // valid non-object such as a list take the default path below.
    Json root = Json::parse(json_text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (errors) {
            errors->push_back(std::string(source) + ": not a JSON object; the local ads run with their defaults");
        }
        return s;
    }
    auto read_fill = [&](const char* field, auto assign) {
        auto it = root.find(field);
        if (it == root.end()) return;
        // A value that is not a string becomes nullopt before get is called, so it is reported
        // like an unknown word instead of throwing.
        std::optional<FillRule> rule = it->is_string() ? FillRule::parse(it->get<std::string>()) : std::nullopt;
        if (!rule) {
            report(field, "must be \"always\", \"never\" or \"fail:N\"; it is left at its default");
            return;
        }
        assign(*rule);
    };
    read_fill("fill", [&](const FillRule& r) { s.fill = r; });
    read_fill("interstitial_fill", [&](const FillRule& r) { s.interstitial_fill = r; });
    read_fill("rewarded_fill", [&](const FillRule& r) { s.rewarded_fill = r; });
    read_fill("banner_fill", [&](const FillRule& r) { s.banner_fill = r; });

    auto read_seconds = [&](const char* field, float& out) {
        auto it = root.find(field);
        if (it == root.end()) return;
        // The type test must come first, because get<double> throws on a string. Zero is accepted,
        // and the same check serves the height and the dpi.
        if (!it->is_number() || it->get<double>() < 0.0) {
            report(field, "must be a number of 0 or more; it is left at its default");
            return;
        }
        out = it->get<float>();
    };
    read_seconds("load_delay_seconds", s.load_delay_seconds);
    read_seconds("interstitial_seconds", s.interstitial_seconds);
    read_seconds("rewarded_seconds", s.rewarded_seconds);
    read_seconds("banner_height_dp", s.banner_height_dp);
    read_seconds("screen_dpi", s.screen_dpi);

    if (auto it = root.find("outcome"); it != root.end()) {
        std::optional<ShowOutcome> o = it->is_string() ? parse_outcome(it->get<std::string>()) : std::nullopt;
        if (o) {
            s.outcome = *o;
        } else {
            report("outcome", "must be one of player, finish, skip, fail_show, silent; it is left at player");
        }
    }
    return s;
}

} // namespace engine::ads
