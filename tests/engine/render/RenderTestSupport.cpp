/*
 * Loads the default fonts on the first call and hands every caller the same library.
 */
#include "RenderTestSupport.h"

namespace render_test {

engine::render::FontLibrary& fonts() {
    static engine::render::FontLibrary library;
    static const bool loaded = library.load_default_fonts(CARWASH_BINARY_DIR "/assets");
    (void)loaded;
    return library;
}

} // namespace render_test
