/*
 * Keeps integer settings in a sorted map that is filled once, when the object is made, and edited
 * in memory afterwards. Loading never fails outward: a bad file or entry is logged and left out,
 * and the store starts with what remains. Saving writes the whole map over the file, so entries
 * ignored at load are gone after the next save.
 */
#include "engine/services/Settings.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace engine {

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        return;
    }
    const FileReadResult read = Files::read_file(file_.string(), kMaxFileBytes);
    if (!read.ok) {
        if (!read.not_found) {
            Log::warning("Settings file " + file_.string() + " cannot be read (" + read.error + "); starting with empty settings");
        }
        return;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested below.
    auto json = nlohmann::json::parse(read.contents, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::warning("Settings file " + file_.string() + " is not a JSON object; starting with empty settings");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_number_integer()) {
            auto v = value.get<long long>();
            // A value such as 3000000000 is an integer but does not fit an int, so it falls
            // through to the warning.
            if (v >= INT32_MIN && v <= INT32_MAX) {
                values_[key] = static_cast<int>(v);
                continue;
            }
        }
        Log::warning("Settings file " + file_.string() + ": key '" + key + "' is not a 32-bit integer; ignored");
    }
}

bool Settings::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

int Settings::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Settings::set_int(std::string_view key, int value) { values_[std::string(key)] = value; }

void Settings::delete_key(std::string_view key) {
    // Found first and erased by iterator, which takes a string_view key without building a string.
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

void Settings::delete_all() { values_.clear(); }

bool Settings::save() {
    if (file_.empty()) {
        return true; // an in-memory store (tests) has nothing to write
    }
    // Starting from an object makes an empty store come out as {} and not null, which loading
    // would refuse.
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        json[k] = v;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // The same crash-safe write as the save: a failed write leaves the old file and no temporary.
    const FileResult written = Files::write_file_atomic(file_.string(), json.dump());
    if (!written.ok) {
        Log::error("Couldn't write the settings: " + written.error + ". Check that the data folder is writable.");
        return false;
    }
    return true;
}

} // namespace engine
