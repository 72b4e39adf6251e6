/*
 * Turns a key press or a pending flag into a capture request. Both update phases end in Capture(),
 * which checks the build, makes the folder, reserves a file name and hands the path to
 * FrameCapture. The result arrives later in a callback, so true from Capture() means requested,
 * not written.
 */
#include "devtools/TakeScreenshot.h"

#include "engine/runtime/Engine.h"
#include "engine/render/FrameCapture.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"

#include <set>
#include <system_error>

namespace Common::BaseLogic::Tools {

std::filesystem::path TakeScreenshot::Folder() { return engine::Paths::data_dir() / "screenshots"; }

namespace {
// Names handed out for shots not yet written, so two shots in one frame never share a file.
std::set<std::string>& reserved() {
    static std::set<std::string> names;
    return names;
}
} // namespace

std::filesystem::path TakeScreenshot::NextFreePath() {
    std::error_code ec;
    for (int n = 1;; ++n) {
        auto path = Folder() / ("screenshot_" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(path, ec) && !reserved().contains(path.string())) {
            return path;
        }
    }
}

bool TakeScreenshot::Capture() {
    if (!engine::Application::is_development_build()) {
        engine::Log::warning("Screenshots are a development tool; this build doesn't write them");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    if (ec) {
        engine::Log::error("Screenshot failed: can't make the folder " + Folder().string() + ": " + ec.message());
        return false;
    }
    auto path = NextFreePath().string();
    // Reserved before the request, because the callback is what releases the name; until then
    // NextFreePath() skips it although no such file exists yet.
    reserved().insert(path);
    engine::render::FrameCapture::request(path, [](bool ok, const std::string& path) {
        // From here the disk check alone decides: a written file keeps its number taken, while a
        // failed shot leaves its number free again.
        reserved().erase(path);
        if (ok) {
            engine::Log::info("Took screenshot to: " + path);
        } else {
            engine::Log::error("Screenshot failed: couldn't write " + path);
        }
    });
    return true;
}

void TakeScreenshot::update() {
    if (engine::Engine::current().input().key_down(engine::Key::F)) {
        ++countScreenShot;
        Capture();
    }
}

void TakeScreenshot::late_update() {
    if (takeHiResShot) {
        // Cleared first, so several requests within one frame give a single shot.
        takeHiResShot = false;
        Capture();
    }
}

} // namespace Common::BaseLogic::Tools
