#pragma once
// SoundLibrary: fills a sound service with the game's clips at start-up, by reading the recipes
// file, synthesising every clip in it and handing each to the service under its name.
//
// A missing or broken file, or a broken clip, is reported in the log and skipped; the game then
// runs without those sounds (playing a missing clip is a logged no-op).
//
// Call on the main thread; clips are rendered on worker threads meanwhile and handed to the
// service from the calling thread once all are done.
//
// With a cache folder, the rendered clips are kept there in one file named after a hash of the
// recipes text and the synthesiser's version, so a later start with the same recipes reads them
// back instead of rendering them again. A cache file that is missing, short, damaged or from other
// recipes is ignored (and written anew); a failed cache write is logged and changes nothing else.

#include "engine/services/sound/SoundService.h"

#include <filesystem>
#include <string_view>

namespace engine {

class SoundLibrary {
public:
    // Returns the number of clips handed to the service.
    static int load_file(const std::filesystem::path& recipes_file, SoundService& service,
                         const std::filesystem::path& cache_dir = {});
    // The same from text already in memory; file_label names it in log messages.
    static int load_text(std::string_view json_text, std::string_view file_label, SoundService& service,
                         const std::filesystem::path& cache_dir = {});
    // The cache file load_text would use for this text under cache_dir.
    [[nodiscard]] static std::filesystem::path cache_file(std::string_view json_text, const std::filesystem::path& cache_dir);
};

} // namespace engine
