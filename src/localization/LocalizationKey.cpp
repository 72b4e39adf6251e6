/*
 * Builds lookup keys from a string or a ready list of parts, and gives the equality and hash that
 * let them index a hash table. Both read the same parts in order, so equal keys hash alike.
 */
#include "localization/LocalizationKey.h"

#include <functional>
#include <utility>

namespace ZephTools {

LocalizationKey::LocalizationKey(std::string key) { _allKeys.push_back(std::move(key)); }

LocalizationKey::LocalizationKey(std::string_view key) { _allKeys.emplace_back(key); }

// A null pointer becomes one empty part, which is not equal to a default-constructed key, as that
// has no parts.
LocalizationKey::LocalizationKey(const char* key) { _allKeys.emplace_back(key != nullptr ? key : ""); }

LocalizationKey::LocalizationKey(std::vector<std::string> allKeys) : _allKeys(std::move(allKeys)) {}

std::string LocalizationKey::ToString() const {
    if (_allKeys.empty()) {
        return "";
    }
    std::string out = "[" + _allKeys.front() + "]";
    for (std::size_t i = 1; i < _allKeys.size(); ++i) {
        out += ", ";
        out += _allKeys[i];
    }
    return out;
}

bool LocalizationKey::EqualityComparer::operator()(const LocalizationKey& a, const LocalizationKey& b) const {
    return a._allKeys == b._allKeys;
}

std::size_t LocalizationKey::EqualityComparer::operator()(const LocalizationKey& key) const {
    std::size_t hash = 19;
    std::hash<std::string> part_hash;
    for (const std::string& part : key._allKeys) {
        hash = hash * 31 + part_hash(part);
    }
    return hash;
}

} // namespace ZephTools
