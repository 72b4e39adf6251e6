#include "engine/services/sound/SoundLibrary.h"

#include "engine/services/Log.h"
#include "engine/services/sound/SoundRecipeParser.h"
#include "engine/services/sound/SoundSynth.h"

#include <fstream>
#include <sstream>

namespace engine {

int SoundLibrary::load_file(const std::filesystem::path& recipes_file, SoundService& service) {
    std::ifstream in(recipes_file, std::ios::binary);
    if (!in) {
        Log::error(recipes_file.string() + ": cannot be read; the game runs without sound clips.");
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load_text(text.str(), recipes_file.string(), service);
}

int SoundLibrary::load_text(std::string_view json_text, std::string_view file_label, SoundService& service) {
    int loaded = 0;
    for (const SoundRecipe& recipe : SoundRecipeParser::parse(json_text, file_label)) {
        auto clip = std::make_shared<SoundClip>(SoundSynth::render(recipe));
        if (clip->samples.empty()) {
            Log::warning(std::string(file_label) + ": clip \"" + recipe.name + "\" is empty and is skipped.");
            continue;
        }
        if (service.add_clip(recipe.name, std::move(clip))) {
            ++loaded;
        }
    }
    return loaded;
}

} // namespace engine
