/*
 * Turns a localization XML text into a lookup table for one language. Load parses the text, takes
 * the column names from the first entry, settles the language, and then stores one escaped text
 * per key. Find looks a text up by key, while TextAt and KeyAt walk the same entries in load
 * order. Problems are logged rather than thrown: a broken file gives a result without texts, and a
 * bad entry is skipped while the rest still load.
 */
#include "localization/LocalizationDictionary.h"

#include "engine/services/Log.h"

#include <pugixml.hpp>

#include <algorithm>

namespace ZephTools {
namespace {

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// "Localization resource "Localization"" and so on: the start of every message about the file.
std::string about(std::string_view resourceName) {
    std::string out = "Localization resource \"";
    out += resourceName;
    out += "\"";
    return out;
}

// 1-based line and column of a byte offset, for parse errors.
std::pair<int, int> line_and_column(std::string_view text, std::ptrdiff_t offset) {
    int line = 1;
    int column = 1;
    // The clamp keeps the loop inside the text for an offset that is negative or past the end.
    auto end = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size())));
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

} // namespace

// Works through the input one character at a time, so the ampersands it writes are not escaped
// again, as they would be by replacing over the whole string in turn.
std::string LocalizationDictionary::EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

LocalizationDictionary LocalizationDictionary::Load(std::string_view xmlText, std::string_view requestedLanguage,
                                                    const std::vector<std::string>& knownLanguageCodes,
                                                    std::string_view resourceName, std::string_view defaultLanguage) {
    LocalizationDictionary result;
    // Set before parsing, so the early returns below also carry a language.
    result._language = std::string(defaultLanguage);

    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        auto [line, column] = line_and_column(xmlText, parsed.offset);
        engine::Log::error(about(resourceName) + " is not well-formed XML: " + parsed.description() + " at line " +
                           std::to_string(line) + ", column " + std::to_string(column) +
                           ". No texts are loaded; fix the file.");
        return result;
    }
    pugi::xml_node root = document.document_element();
    // Comments and other non-element nodes may come before the first entry, so the search goes by
    // node type.
    pugi::xml_node first = root.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
    if (!first) {
        engine::Log::error(about(resourceName) + " has no entries: the root element needs one child element per "
                                                 "text key. No texts are loaded.");
        return result;
    }
    // Reached after both early returns, so the flag means that the XML parsed and has at least one
    // entry, not that any text was loaded.
    result._wellFormed = true;

    // The first entry's attributes are the columns of the whole file.
    for (pugi::xml_attribute attribute : first.attributes()) {
        std::string name = attribute.name();
        // A name among the known codes is a language; any other becomes part of the key. With RU
        // and EN known, a first entry with id, RU and EN gives one extra key, id, and two
        // languages.
        std::vector<std::string>& column = contains(knownLanguageCodes, name) ? result._languageCodes
                                                                               : result._extraKeys;
        if (!contains(column, name)) {
            column.push_back(std::move(name));
        }
    }
    // A requested language without a column in the first entry is ignored, and the default set
    // above stays.
    if (!requestedLanguage.empty() && contains(result._languageCodes, requestedLanguage)) {
        result._language = std::string(requestedLanguage);
    }

    std::size_t capacity = 0;
    for (pugi::xml_node entry : root.children()) {
        capacity += entry.type() == pugi::node_element ? 1 : 0;
    }
    result._texts.reserve(capacity);
    result._order.reserve(capacity);

    // Points into result._language, so that string must not change while the loop below runs.
    const char* language = result._language.c_str();
    // The attribute lookup needs a null-terminated string, which a string_view does not promise.
    std::string fallback(defaultLanguage);
    for (pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }
        // Only the entries that offer the current language are loaded (the XPath "*[@RU]").
        pugi::xml_attribute text = entry.attribute(language);
        // A missing attribute skips the entry, whereas one that is present but empty goes on to
        // the fallback below.
        if (!text) {
            continue;
        }
        // The key is the element name followed by the extra values in _extraKeys order: an entry
        // named title with id 2 gives title, 2. The order must match in keys built for Find.
        std::vector<std::string> parts{entry.name()};
        bool complete = true;
        for (const std::string& extra : result._extraKeys) {
            pugi::xml_attribute part = entry.attribute(extra.c_str());
            if (!part) {
                engine::Log::error(about(resourceName) + ", entry <" + entry.name() + ">: the key attribute \"" +
                                   extra + "\" is missing, so the entry is skipped. Every entry needs the "
                                           "attributes of the first entry.");
                complete = false;
                break;
            }
            parts.emplace_back(part.value());
        }
        // The break above leaves just the inner loop, so this flag carries the skip out to the
        // entry loop.
        if (!complete) {
            continue;
        }
        LocalizationKey key(std::move(parts));
        // The first entry with a key wins; a later one is dropped even if the first had an empty
        // text.
        if (result._texts.find(key) != result._texts.end()) {
            engine::Log::warning(std::string(DUPLICATES_MESSAGE) + " (" + about(resourceName) + ", key " +
                                 key.ToString() + ")");
            continue;
        }

        // pugixml has already decoded the entities in the value, so they are escaped again here.
        std::string value = EscapeMarkup(text.value());
        if (value.empty()) {
            pugi::xml_attribute english = entry.attribute(fallback.c_str());
            // A missing fallback attribute reads as an empty string in pugixml, so it needs no
            // test of its own. When the current language is the default, this reads the same empty
            // text again and the warning follows.
            value = EscapeMarkup(english.value());
            if (value.empty()) {
                engine::Log::warning(about(resourceName) + ", entry <" + entry.name() + ">: the \"" + result._language +
                                     "\" text is empty and there is no \"" + fallback +
                                     "\" text to fall back to; the text shows empty.");
            }
        }
        auto slot = result._texts.emplace(std::move(key), std::move(value)).first;
        // Holds the address of the map's own element, so stored entries must not be erased or
        // relocated while _order is in use.
        result._order.push_back(&*slot);
    }
    return result;
}

const std::string* LocalizationDictionary::Find(const LocalizationKey& key) const {
    // Null means the key is not there; a stored but empty text comes back as a pointer to an empty
    // string.
    auto found = _texts.find(key);
    return found == _texts.end() ? nullptr : &found->second;
}

const std::string* LocalizationDictionary::TextAt(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    // Indexes count loaded entries, so skipped ones leave no gap: if the second of three is
    // skipped, index 1 is the third.
    return &_order[static_cast<std::size_t>(index)]->second;
}

const LocalizationKey* LocalizationDictionary::KeyAt(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    // Reads the same element as TextAt, so one index gives a matching key and text.
    return &_order[static_cast<std::size_t>(index)]->first;
}

} // namespace ZephTools
