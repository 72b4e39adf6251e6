#pragma once
// LocalizationKey: the key of one text in a localization dictionary (the text source's `Key`).
//
// A key has one or more parts: the entry's element name, then the values of the file's extra key
// attributes, in their order. Most keys have one part and are written as a plain string, which
// converts implicitly. Two keys are equal when they have the same number of parts and the parts
// are equal one by one (exact, case-sensitive); EqualityComparer gives both the equality and the
// hash for hash tables.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ZephTools {

class LocalizationKey {
public:
    LocalizationKey() = default;
    // One-part keys; implicit on purpose, so that GetLocalText("video_failed") reads naturally.
    LocalizationKey(std::string key);
    LocalizationKey(std::string_view key);
    LocalizationKey(const char* key);
    LocalizationKey(std::vector<std::string> allKeys);

    operator const std::vector<std::string>&() const { return _allKeys; }
    [[nodiscard]] const std::vector<std::string>& AllKeys() const { return _allKeys; }

    // "" for a key without parts; otherwise "[first]" and ", part" for each further part,
    // so the parts a, b and c print as "[a], b, c".
    [[nodiscard]] std::string ToString() const;

    struct EqualityComparer {
        [[nodiscard]] bool operator()(const LocalizationKey& a, const LocalizationKey& b) const;
        // 19, then hash * 31 + the part's hash for each part in order (unsigned, wraps).
        [[nodiscard]] std::size_t operator()(const LocalizationKey& key) const;
    };

    friend bool operator==(const LocalizationKey& a, const LocalizationKey& b) {
        return EqualityComparer{}(a, b);
    }

private:
    std::vector<std::string> _allKeys;
};

} // namespace ZephTools
