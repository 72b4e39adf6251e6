#include "engine/services/Settings.h"

#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) {
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::warning("Settings file " + file_.string() + " is not a JSON object; starting with empty settings");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_number_integer()) {
            auto v = value.get<long long>();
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
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        json[k] = v;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << json.dump();
        out.flush();
        if (!out) {
            Log::error("Couldn't write the settings to " + tmp.string() + ": check that the data folder is writable");
            return false;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        Log::error("Couldn't replace the settings file " + file_.string() + ": " + ec.message());
        return false;
    }
    return true;
}

} // namespace engine
