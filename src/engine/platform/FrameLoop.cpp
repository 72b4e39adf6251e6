#include "engine/platform/FrameLoop.h"

#include "engine/services/Files.h"

#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

namespace {

struct PageRun {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void page_frame(void* data) {
    auto* run = static_cast<PageRun*>(data);
    if (run->frame()) return;
    emscripten_cancel_main_loop();
    const int code = run->finish();
    delete run; // whatever the calls owned goes with them
    EM_ASM({ if (Module.onRunEnd) Module.onRunEnd($0); }, code);
}

void copy_files_to_storage() {
    EM_ASM({ if (Module.carwashKeepFiles) Module.carwashKeepFiles(); });
}

} // namespace

std::optional<int> FrameLoop::run(std::function<bool()> frame, std::function<int()> finish) {
    auto* run = new PageRun{std::move(frame), std::move(finish)};
    // 0 frames a second: the browser's animation callback sets the pace; no simulated endless
    // loop, so main() returns and the page goes on.
    emscripten_set_main_loop_arg(&page_frame, run, 0, 0);
    return std::nullopt;
}

bool FrameLoop::in_page() { return true; }

void FrameLoop::keep_files() { Files::set_change_hook(&copy_files_to_storage); }

#else

std::optional<int> FrameLoop::run(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

bool FrameLoop::in_page() { return false; }

void FrameLoop::keep_files() {}

#endif

} // namespace engine
