#pragma once
// FrameLoop: what drives a run's frames, and the one place that knows whether the game runs in
// a web page.
//
// run(): `frame` runs once a frame until it answers false, then `finish` runs once; its answer
// is the run's exit code. A desktop loops right here and returns that code. A web page must never
// block: there the frames come from the browser's animation callback (requestAnimationFrame,
// paced by the display), run() returns nothing at once, main() returns and the page lives on;
// when the run ends, the page is told its exit code (Module.onRunEnd). So everything the two
// calls use must be owned by them, never by the caller's stack.
//
// In a web page the data folder lives in memory and the browser's lasting storage (IndexedDB)
// holds a copy: keep_files() copies it there after every change made through engine::Files, one
// copy at a time (the page's web/page.js does the copying). A desktop's files are lasting already.

#include <functional>
#include <optional>

namespace engine {

class FrameLoop {
public:
    [[nodiscard]] static std::optional<int> run(std::function<bool()> frame, std::function<int()> finish);

    // Whether the program runs in a web page. A page cannot close itself, so a run there that a
    // player plays goes on when the game asks to quit (a phone would put the game in the
    // background).
    [[nodiscard]] static bool in_page();

    // From now on every change of files is copied to lasting storage (a no-op on a desktop).
    static void keep_files();
};

} // namespace engine
