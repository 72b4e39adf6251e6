#pragma once
// CommandLine: the game's flags. parse() never exits; it reports an error text for the caller
// to print with usage().

#include "engine/backend/headless/ScriptedInput.h"
#include "engine/platform/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace Common::BaseLogic::App {

// Taps, drags and screenshots the run makes by itself (window pixels from the top-left corner,
// frame numbers from 0): see engine/backend/headless/ScriptedInput and engine/platform/Platform.
using ScriptedTap = engine::ScriptedTap;
using ScriptedDrag = engine::ScriptedDrag;
using ScriptedShot = engine::ScriptedShot;

struct Options {
    bool headless = false;
    bool help = false;
    // Frames to run before quitting; 0 runs until the window closes (headless: until quit).
    long long frames = 0;
    // Fixed frame time of headless runs, seconds.
    float frame_time = 1.0f / 60.0f;
    std::string data_dir;
    std::string assets_dir;
    std::string language;
    // What the local analytics service's dependency check answers.
    std::string analytics_status = "Available";
    std::optional<unsigned> seed;
    // Fill of the local ads service ("always", "never" or "fail:N"); empty keeps the settings file's.
    std::string ads_fill;
    // Development builds: a small panel of buttons that shows each kind of advertisement.
    bool ads_panel = false;
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedDrag> drags;
    // Development builds: play from this wash level (1 is the first); 0 keeps the save's.
    int level = 0;
    // Development builds: start from the default profile, the stored settings cleared.
    bool clear_profile = false;
    std::vector<ScriptedShot> shots;
    // The automatic player plays `autoplay_levels` levels (0: without end) and the run then quits.
    bool autoplay = false;
    // Quit on the first frame the menu takes a tap (for timing the start-up).
    bool exit_at_menu = false;
    int autoplay_levels = 0;
    // The automatic player's pictures of the screens it meets go here (a window is needed).
    std::string autoplay_shots;
    int width = 540;
    int height = 960;
};

struct ParseResult {
    Options options;
    std::string error; // empty on success
};

ParseResult parse(const std::vector<std::string>& args);
std::string usage(const std::string& program);

} // namespace Common::BaseLogic::App
