/*
 * Copies the given options into the window size and the fixed clock, and makes new silent or
 * recording services whose ownership passes to the caller, a fresh object per call.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/backend/headless/HeadlessSoundService.h"

namespace engine {

HeadlessBackend::HeadlessBackend(const Options& options)
    : size_(options.width, options.height), clock_(options.frame_time) {}

std::unique_ptr<SoundService> HeadlessBackend::make_sound() { return std::make_unique<HeadlessSoundService>(); }
std::unique_ptr<Haptics> HeadlessBackend::make_haptics() { return std::make_unique<RecordingHaptics>(); }
std::unique_ptr<Browser> HeadlessBackend::make_browser() { return std::make_unique<RecordingBrowser>(); }

} // namespace engine
