#pragma once
// LocalizationDictionary: the texts of one language, read from the game's localization XML.
//
// The file is a root element of any name whose child elements are the entries; an element's name
// is the text key and each attribute named by a language code ("EN", "RU", ...) holds the text
// in that language:
//
//     <Localization>
//       <video_failed EN="No video right now." RU="Видео пока нет." />
//     </Localization>
//
// The first entry fixes the columns: its attributes that are language codes are the languages
// the file offers, its other attributes, in their order, are extra key attributes that every
// entry must carry and whose values are appended to the entry's key. Load() keeps, in document
// order, the entries that have an attribute for the language; a language the file does not
// offer falls back to the default ("EN"). A text is kept as XML markup, so "&", "<" and ">" come
// out as "&amp;", "&lt;" and "&gt;" and the rich-text renderer shows them as characters, never
// as tags. An empty text falls back to the entry's "EN" text. The first entry with a key wins;
// later ones are skipped with a warning. Every defect of the file is logged with the resource
// name and the entry; a file that cannot be parsed gives an empty dictionary.
//
// Lookups are one hash-table access; the dictionary does not change after Load().

#include "localization/LocalizationKey.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZephTools {

class LocalizationDictionary {
public:
    // Logged once for each entry skipped because its key is already loaded.
    static constexpr std::string_view DUPLICATES_MESSAGE =
        "В словаре локализации есть дубликаты! Они будут пропущены.";

    LocalizationDictionary() = default;
    // Moving keeps the table's nodes, so the load order stays valid; a copy would point into the
    // table it was copied from, so there is none.
    LocalizationDictionary(LocalizationDictionary&&) noexcept = default;
    LocalizationDictionary& operator=(LocalizationDictionary&&) noexcept = default;
    LocalizationDictionary(const LocalizationDictionary&) = delete;
    LocalizationDictionary& operator=(const LocalizationDictionary&) = delete;

    // Builds the dictionary of `requestedLanguage` from `xmlText`, the text of the resource
    // `resourceName` (used in log messages). `knownLanguageCodes` are the attribute names that
    // count as languages; `defaultLanguage` is the fallback language and the column used for
    // empty texts.
    [[nodiscard]] static LocalizationDictionary Load(std::string_view xmlText, std::string_view requestedLanguage,
                                                     const std::vector<std::string>& knownLanguageCodes,
                                                     std::string_view resourceName,
                                                     std::string_view defaultLanguage = "EN");

    // False when the text was not well-formed XML or had no entry; the dictionary is then empty.
    [[nodiscard]] bool IsWellFormed() const { return _wellFormed; }
    // The languages the file offers, in the first entry's attribute order.
    [[nodiscard]] const std::vector<std::string>& LanguageCodes() const { return _languageCodes; }
    // The extra key attributes, in the first entry's attribute order.
    [[nodiscard]] const std::vector<std::string>& ExtraKeys() const { return _extraKeys; }
    // The language the texts are in: the requested one, or the default when the file lacks it.
    [[nodiscard]] const std::string& Language() const { return _language; }

    // The text of `key`, or nullptr when no loaded entry has it. Valid while the dictionary lives.
    [[nodiscard]] const std::string* Find(const LocalizationKey& key) const;
    // The index-th loaded entry in document order, or nullptr outside 0 .. Count() - 1.
    [[nodiscard]] const std::string* TextAt(int index) const;
    [[nodiscard]] const LocalizationKey* KeyAt(int index) const;
    [[nodiscard]] int Count() const { return static_cast<int>(_order.size()); }

    // "a & b" becomes "a &amp; b"; "<" and ">" become "&lt;" and "&gt;". Nothing else changes.
    [[nodiscard]] static std::string EscapeMarkup(std::string_view text);

private:
    using Table = std::unordered_map<LocalizationKey, std::string, LocalizationKey::EqualityComparer,
                                     LocalizationKey::EqualityComparer>;

    bool _wellFormed = false;
    std::vector<std::string> _languageCodes;
    std::vector<std::string> _extraKeys;
    std::string _language;
    Table _texts;
    // The table's elements in load order; the table is node-based, so the pointers stay valid.
    std::vector<const Table::value_type*> _order;
};

} // namespace ZephTools
