#pragma once
// LocalizationSource: one source of localized texts, the working part of the scene component
// ZephTextSource (and so of ZephLocalizationManager, the shared one). The component holds one
// and forwards to it; everything here is plain C++ so that it runs and is tested without scenes.
//
// A source names a text resource ("Localization" for the shared manager) and answers lookups by
// key in its current language. It is unloaded until the first lookup or Init(); loading reads the
// resource through the ResourceReader, picks the language and builds the dictionary. With
// `runtimeLanguageDefinition` set (the default) every load takes the language from the device,
// so a language set through ChangeLanguage() holds only for a source with the flag cleared.
// The device language comes from a provider, engine::SystemLanguage::current by default, which
// honours the `--language` flag.
//
// Failures never throw: a missing resource or a broken file is logged and gives an empty
// dictionary; a missing key is logged and gives "". Main thread only.

#include "engine/services/SystemLanguage.h"
#include "localization/LocalizationDictionary.h"
#include "localization/LocalizationKey.h"

#include <concepts>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZephTools {

class LocalizationSource {
public:
    static constexpr std::string_view DEFAULT_LANGUAGE_CODE = "EN";
    // Logged as an error, followed by the key as LocalizationKey::ToString() prints it.
    static constexpr std::string_view MISSING_KEY_MESSAGE = "Не найден ключ локализации: ";
    // Logged when ChangeLanguage() is given a language the file does not offer.
    static constexpr std::string_view UNKNOWN_LANGUAGE_MESSAGE =
        "Язык сменён на неизвестый, будет использован язык по умолчанию.";

    // Returns the text of a resource by name, or nothing when there is no such resource.
    using ResourceReader = std::function<std::optional<std::string>(const std::string& resource)>;
    using SystemLanguageProvider = std::function<engine::Language()>;

    explicit LocalizationSource(ResourceReader reader,
                                SystemLanguageProvider systemLanguage = &engine::SystemLanguage::current);

    // Resource `name` is the file `folder`/`name`.xml (the game passes its assets' localization
    // folder, so "Localization" is localization/Localization.xml).
    [[nodiscard]] static ResourceReader FolderReader(std::filesystem::path folder);

    // Name of the text resource holding the dictionary.
    std::string resource;
    // Take the language from the device at every load.
    bool runtimeLanguageDefinition = true;
    // The current language code. Before a load it is the starting language of a source with
    // `runtimeLanguageDefinition` cleared; after a load it is the language the texts are in.
    std::string language;

    // The device languages with texts and their codes, in this order: English EN, Russian RU,
    // Chinese (Simplified) CN, Japanese JP, German DE, Portuguese PT.
    [[nodiscard]] const std::vector<std::pair<engine::Language, std::string>>& SystemLanguagesToCodes() const {
        return _SystemLanguagesToCodes;
    }
    // The code of a device language, or "" for a language without texts (Chinese Traditional too).
    [[nodiscard]] std::string CodeOf(engine::Language systemLanguage) const;

    // Loads the dictionary; does nothing when it is loaded unless `forced`.
    void Init(bool forced = false);

    // The text of the key `key` followed by `moreKeys` (the values of the extra key attributes),
    // loading first when needed; "" with an error in the log when no loaded entry has the key.
    template <typename... More>
        requires(std::convertible_to<const More&, std::string_view> && ...)
    [[nodiscard]] std::string GetLocalText(std::string_view key, const More&... moreKeys) {
        return GetLocalTextForKey(LocalizationKey(std::vector<std::string>{std::string(key),
                                                                           std::string(std::string_view(moreKeys))...}));
    }
    [[nodiscard]] std::string GetLocalTextForKey(const LocalizationKey& key);
    // The text of the index-th loaded entry in load order (loading first when needed); "" when
    // the index is outside 0 .. KeysTotal() - 1.
    [[nodiscard]] std::string GetLocalText(int index);

    // Number of loaded entries; 0 before loading (this does not load).
    [[nodiscard]] int KeysTotal() const { return _inited ? _dictionary.Count() : 0; }

    // Switches to `other` and loads again. A language the file does not offer is logged and the
    // texts fall back to English. With `runtimeLanguageDefinition` set, the device language
    // still wins at the reload.
    void ChangeLanguage(std::string_view other);

    [[nodiscard]] bool inited() const { return _inited; }
    [[nodiscard]] const std::vector<std::string>& languageCodes() const { return _dictionary.LanguageCodes(); }
    [[nodiscard]] const std::vector<std::string>& extraKeys() const { return _dictionary.ExtraKeys(); }
    [[nodiscard]] const LocalizationDictionary& dictionary() const { return _dictionary; }

private:
    ResourceReader _reader;
    SystemLanguageProvider _systemLanguage;
    std::vector<std::pair<engine::Language, std::string>> _SystemLanguagesToCodes;
    LocalizationDictionary _dictionary;
    bool _inited = false;
};

} // namespace ZephTools
