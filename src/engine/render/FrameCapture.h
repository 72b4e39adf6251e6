#pragma once
// FrameCapture: screenshots of what the window shows, UI included. Code asks for one with a file
// path; the frame loop reads the finished frame back after drawing it and writes the PNG, then
// tells the caller whether it worked. Without pixels to read (headless, the null renderer) the
// request is answered with a failure, never left waiting.

#include <functional>
#include <string>
#include <vector>

namespace engine::render {

class Renderer;

class FrameCapture {
public:
    using Done = std::function<void(bool ok, const std::string& path)>;

    static void request(std::string path, Done done = {});
    [[nodiscard]] static bool pending();
    // Called by the frame loop after end_frame(): serves every request with the frame just drawn.
    static void serve(Renderer& renderer);
    static void clear();
};

} // namespace engine::render
