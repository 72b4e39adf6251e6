/*
 * Queues screenshot requests from anywhere and answers them together from one read of the finished
 * frame.
 */
#include "engine/render/FrameCapture.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"

namespace engine::render {

namespace {
struct Request {
    std::string path;
    FrameCapture::Done done;
};
std::vector<Request>& requests() {
    static std::vector<Request> list;
    return list;
}
} // namespace

void FrameCapture::request(std::string path, Done done) { requests().push_back(Request{std::move(path), std::move(done)}); }

bool FrameCapture::pending() { return !requests().empty(); }

void FrameCapture::clear() { requests().clear(); }

void FrameCapture::serve(Renderer& renderer) {
    if (requests().empty()) {
        return;
    }
    // Emptied before any callback runs, so a callback may request another capture: it waits for
    // the next serve() and does not disturb this loop.
    auto list = std::move(requests());
    requests().clear();
    Image frame;
    bool have = renderer.read_pixels(frame);
    if (!have) {
        Log::warning("Screenshot: this renderer (" + std::string(renderer.name()) + ") has no pixels to read");
    }
    for (auto& r : list) {
        // Without pixels no file is written, but the callback still hears of the failure.
        bool ok = have && save_png(r.path, frame.width, frame.height, frame.rgba);
        if (r.done) {
            r.done(ok, r.path);
        }
    }
}

} // namespace engine::render
