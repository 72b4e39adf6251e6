/*
 * Turns a resource name and a language into a loaded dictionary and answers lookups from it. Each
 * lookup goes through Init(), which reads the resource once and then returns at once until it is
 * forced or ChangeLanguage() clears the loaded state. The language field goes into a load as the
 * request and comes out as the language really used.
 */
#include "localization/LocalizationSource.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ZephTools {

LocalizationSource::LocalizationSource(ResourceReader reader, SystemLanguageProvider systemLanguage)
    : _reader(std::move(reader)),
      _systemLanguage(std::move(systemLanguage)),
      _SystemLanguagesToCodes{
          {engine::Language::English, "EN"},
          {engine::Language::Russian, "RU"},
          {engine::Language::ChineseSimplified, "CN"},
          {engine::Language::Japanese, "JP"},
          {engine::Language::German, "DE"},
          {engine::Language::Portuguese, "PT"},
      } {}

LocalizationSource::ResourceReader LocalizationSource::FolderReader(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& name) -> std::optional<std::string> {
        // A resource is a plain name, never a path out of the folder.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
            return std::nullopt;
        }
        std::ifstream file(folder / (name + ".xml"), std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::ostringstream text;
        // An empty file sets the fail state of text, not the bad state of file, so it gives an
        // empty string and not nullopt.
        text << file.rdbuf();
        if (file.bad()) {
            return std::nullopt;
        }
        return std::move(text).str();
    };
}

std::string LocalizationSource::CodeOf(engine::Language systemLanguage) const {
    for (const auto& [device, code] : _SystemLanguagesToCodes) {
        if (device == systemLanguage) {
            return code;
        }
    }
    return "";
}

void LocalizationSource::Init(bool forced) {
    if (_inited && !forced) {
        return;
    }
    if (runtimeLanguageDefinition) {
        std::string code = _systemLanguage ? CodeOf(_systemLanguage()) : std::string();
        // Overwrites whatever language held: a German device gives "DE", and a device language
        // without a code, or no provider, gives "EN".
        language = code.empty() ? std::string(DEFAULT_LANGUAGE_CODE) : code;
    }

    std::vector<std::string> known;
    known.reserve(_SystemLanguagesToCodes.size());
    for (const auto& entry : _SystemLanguagesToCodes) {
        known.push_back(entry.second);
    }

    std::optional<std::string> text = _reader ? _reader(resource) : std::nullopt;
    if (!text) {
        engine::Log::error("Localization resource \"" + resource +
                           "\" could not be read, so every text is empty. Check that the file is among "
                           "the game's assets and that the source names it correctly.");
        _dictionary = LocalizationDictionary();
        language = std::string(DEFAULT_LANGUAGE_CODE);
        // A failed load counts as loaded too, so later lookups don't read the resource and log
        // this error again.
        _inited = true;
        return;
    }
    _dictionary = LocalizationDictionary::Load(*text, language, known, resource, DEFAULT_LANGUAGE_CODE);
    // Taken back from the dictionary: a request for "JP" in a file offering EN and RU leaves "EN"
    // here.
    language = _dictionary.Language();
    _inited = true;
}

std::string LocalizationSource::GetLocalTextForKey(const LocalizationKey& key) {
    Init();
    if (const std::string* text = _dictionary.Find(key)) {
        // Returned as a copy, because a reload replaces the dictionary that the pointer leads
        // into.
        return *text;
    }
    engine::Log::error(std::string(MISSING_KEY_MESSAGE) + key.ToString() + " (resource \"" + resource +
                       "\", language \"" + language + "\")");
    return "";
}

std::string LocalizationSource::GetLocalText(int index) {
    Init();
    const std::string* text = _dictionary.TextAt(index);
    return text != nullptr ? *text : std::string();
}

void LocalizationSource::ChangeLanguage(std::string_view other) {
    language = std::string(other);
    // Without this, Init() would return early and keep the old texts.
    _inited = false;
    Init();
    // Checked against the codes of the reloaded file, so a change before the first load is judged
    // by the file too, not by an empty list.
    const std::vector<std::string>& codes = _dictionary.LanguageCodes();
    // Compares the requested code, not language, which the load may already have replaced with the
    // fallback.
    if (std::find(codes.begin(), codes.end(), other) == codes.end()) {
        engine::Log::warning(std::string(UNKNOWN_LANGUAGE_MESSAGE) + " (\"" + std::string(other) +
                             "\" is not offered by resource \"" + resource + "\")");
    }
}

} // namespace ZephTools
