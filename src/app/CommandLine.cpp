/*
 * Turns the argument list into an Options value, or into an error text at the first argument it
 * can't accept. parse walks the list once, and flags that need a value take the next argument
 * through a small lambda that moves the index on. Numbers go through strict helpers that refuse
 * leftover characters, and rules that span several flags are checked after the walk. usage gives
 * the help text to print beside an error.
 */
#include "app/CommandLine.h"

#include "engine/services/ads/LocalAdsSettings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Common::BaseLogic::App {

namespace {
// Succeeds only when the whole text is a number that fits T: "12x" stops at the x, empty text has
// no digits, and a value too large for T sets an error code. Spaces and a leading plus are refused
// too.
template <class T>
bool parse_number(const std::string& text, T& out) {
    auto* begin = text.data();
    auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// The empty text needs its own test, because strtof stops at its start, which is also its end.
// strtof also accepts "inf" and "nan" and writes out even on failure, so the caller must check
// both the result and the range.
bool parse_float(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}
} // namespace

// The arguments must not include the program's name, which would be refused as an unknown option.
// After an error the options hold whatever was read so far, so check error before using them. When
// a flag is repeated, a single value is replaced by the later one, while taps, drags and shots add
// up.
ParseResult parse(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so in "--frames -5" the -5 reaches the
        // range check. It advances the loop's own index, which keeps the value from being read as
        // an option; with nothing left it sets the error and returns null.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            auto* v = value("a number of frames");
            if (!v) return r;
            if (!parse_number(*v, o.frames) || o.frames < 0) {
                r.error = "--frames takes a whole number of frames, not '" + *v + "'";
                return r;
            }
        } else if (a == "--frame-time") {
            auto* v = value("seconds");
            if (!v) return r;
            // The negated comparison refuses NaN along with zero and negatives; exactly 1 is
            // accepted.
            if (!parse_float(*v, o.frame_time) || !(o.frame_time > 0.0f) || o.frame_time > 1.0f) {
                r.error = "--frame-time takes seconds between 0 and 1, not '" + *v + "'";
                return r;
            }
        } else if (a == "--data-dir") {
            auto* v = value("a folder");
            if (!v) return r;
            if (v->empty()) {
                // An empty name would quietly mean the user's own data folder.
                r.error = "--data-dir needs the name of a folder, not an empty text";
                return r;
            }
            o.data_dir = *v;
        } else if (a == "--assets-dir") {
            auto* v = value("a folder");
            if (!v) return r;
            o.assets_dir = *v;
        } else if (a == "--language") {
            auto* v = value("a language code such as EN or RU");
            if (!v) return r;
            o.language = *v;
        } else if (a == "--ads-panel") {
            o.ads_panel = true;
        } else if (a == "--drag") {
            auto* v = value("X0,Y0,X1,Y1@FROM-TO");
            if (!v) return r;
            ScriptedDrag d;
            int parsed = 0;
            char tail = 0;
            long long from = 0, to = 0;
            // The final %c is there to catch leftover text: "10,20,30,40@5-9" fills six fields,
            // while "10,20,30,40@5-9x" fills seven and is refused.
            parsed = std::sscanf(v->c_str(), "%d,%d,%d,%d@%lld-%lld%c", &d.x0, &d.y0, &d.x1, &d.y1, &from, &to, &tail);
            // A drag may start and end on the same frame, but can't end before it starts.
            if (parsed != 6 || d.x0 < 0 || d.y0 < 0 || d.x1 < 0 || d.y1 < 0 || from < 0 || to < from) {
                r.error = "--drag takes X0,Y0,X1,Y1@FROM-TO (window pixels from the top-left, frames), not '" + *v + "'";
                return r;
            }
            d.from = from;
            d.to = to;
            o.drags.push_back(d);
        } else if (a == "--level") {
            auto* v = value("a level number");
            if (!v) return r;
            // Zero is refused because Options uses it to mean that the save's level is kept.
            if (!parse_number(*v, o.level) || o.level < 1) {
                r.error = "--level takes a level number from 1, not '" + *v + "'";
                return r;
            }
        } else if (a == "--clear-profile") {
            o.clear_profile = true;
        } else if (a == "--exit-at-menu") {
            o.exit_at_menu = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-shots") {
            auto* v = value("a folder");
            if (!v) return r;
            o.autoplay_shots = *v;
        } else if (a == "--levels") {
            auto* v = value("a number of levels");
            if (!v) return r;
            if (!parse_number(*v, o.autoplay_levels) || o.autoplay_levels < 0) {
                r.error = "--levels takes a whole number of levels (0: without end), not '" + *v + "'";
                return r;
            }
        } else if (a == "--tap") {
            auto* v = value("X,Y@FRAME");
            if (!v) return r;
            auto comma = v->find(',');
            auto at = v->find('@');
            ScriptedTap t;
            // For "100,200@30" the comma is at 3 and the @ at 7, so x is the first three
            // characters, y the three from 4, and the frame starts at 8. The position tests come
            // first: an @ before the comma would make the length at - comma - 1 wrap around.
            if (comma == std::string::npos || at == std::string::npos || at < comma ||
                !parse_number(v->substr(0, comma), t.x) || !parse_number(v->substr(comma + 1, at - comma - 1), t.y) ||
                !parse_number(v->substr(at + 1), t.frame) || t.x < 0 || t.y < 0 || t.frame < 0) {
                r.error = "--tap takes X,Y@FRAME (window pixels from the top-left, a frame number), not '" + *v + "'";
                return r;
            }
            o.taps.push_back(t);
        } else if (a == "--screenshot") {
            auto* v = value("PATH@FRAME");
            if (!v) return r;
            auto at = v->rfind('@');
            ScriptedShot shot;
            if (at == std::string::npos || at == 0 || !parse_number(v->substr(at + 1), shot.frame) || shot.frame < 0) {
                r.error = "--screenshot takes PATH@FRAME, not '" + *v + "'";
                return r;
            }
            shot.path = v->substr(0, at);
            o.shots.push_back(shot);
        } else if (a == "--analytics-status") {
            auto* v = value("a status name such as Available");
            if (!v) return r;
            o.analytics_status = *v;
        } else if (a == "--ads-fill") {
            auto* v = value("always, never or fail:N");
            if (!v) return r;
            // Parsed here only to refuse a bad rule early; the text is what is stored, and
            // make_ads in the runner parses it again.
            if (!engine::ads::FillRule::parse(*v)) {
                r.error = "--ads-fill takes always, never or fail:N (N loads fail, then they fill), not '" + *v + "'";
                return r;
            }
            o.ads_fill = *v;
        } else if (a == "--seed") {
            auto* v = value("a number");
            if (!v) return r;
            // Read into a local first, so o.seed stays empty unless a seed was really given. The
            // unsigned type makes "-1" fail.
            unsigned s = 0;
            if (!parse_number(*v, s)) {
                r.error = "--seed takes a whole number, not '" + *v + "'";
                return r;
            }
            o.seed = s;
        } else if (a == "--size") {
            auto* v = value("WIDTHxHEIGHT");
            if (!v) return r;
            auto x = v->find('x');
            // Both sides must be whole numbers of at least 64, so "540x960" passes and "540x"
            // fails on its empty height.
            if (x == std::string::npos || !parse_number(v->substr(0, x), o.width) ||
                !parse_number(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64) {
                r.error = "--size takes WIDTHxHEIGHT (at least 64x64), not '" + *v + "'";
                return r;
            }
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop so the order of flags doesn't matter: "--levels 5 --autoplay" is
    // fine. "--levels 0" passes without --autoplay, since 0 is also the default.
    if ((o.autoplay_levels > 0 || !o.autoplay_shots.empty()) && !o.autoplay) {
        r.error = "--levels and --autoplay-shots are for the automatic player; add --autoplay";
        return r;
    }
    return r;
}

// Written by hand apart from the program's name: a new flag must be added both here and in parse,
// and the defaults quoted here, such as 1/60 and 540x960, must follow those in Options.
std::string usage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "  --headless          run without a window or sound, as fast as the CPU allows\n"
           "  --frames N          quit after N frames (0: run until closed)\n"
           "  --frame-time S      fixed frame time of headless runs in seconds (default 1/60)\n"
           "  --data-dir DIR      keep the save and settings in DIR instead of the user's data folder\n"
           "  --assets-dir DIR    read the game's assets from DIR\n"
           "  --language XX       play in this language (EN, RU, CN, JP, DE, PT) instead of the system's\n"
           "  --ads-panel         show the advertisement test panel (development builds)\n"
           "  --drag X0,Y0,X1,Y1@A-B  hold the pointer from frame A to B, moving from X0,Y0 to X1,Y1\n"
           "  --level N           start at wash level N (development builds)\n"
           "  --clear-profile     start from the default profile, stored settings cleared (development builds)\n"
           "  --autoplay          the automatic player plays the game (with --levels N: N won levels, then quit)\n"
           "  --exit-at-menu      quit as soon as the menu takes a tap, telling how long the start took; it taps\n"
           "                      nothing itself, so a wait no --tap or --autoplay ends (a first start's privacy\n"
           "                      policy, a start advertisement, a new player's first level) ends the run with a failure\n"
           "  --autoplay-shots DIR  the automatic player's pictures of the game, shop, unlock and win screens\n"
           "  --levels N          levels the automatic player wins before the run ends\n"
           "  --tap X,Y@N         tap at window pixel X,Y (from the top-left) on frame N (repeatable)\n"
           "  --screenshot F@N    save frame N as the PNG file F (repeatable; needs a window)\n"
           "  --analytics-status S  make the analytics check answer S (default Available)\n"
           "  --ads-fill F        local advertisements fill always, never or fail:N (N failures, then fill)\n"
           "  --seed N            seed the game's random choices\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --help              show this text\n";
}

} // namespace Common::BaseLogic::App
