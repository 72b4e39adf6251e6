#pragma once
// Settings: the small key-value store of integers kept beside the save file (first-session mark,
// privacy-policy acceptance, ...). Changes live in memory until save() writes them, as a JSON
// object, to the file given at load time (crash-safe, never through a link; see Files); a
// missing or unreadable file starts empty.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // A settings file is a few dozen bytes; anything past this is not one.
    static constexpr std::size_t kMaxFileBytes = 1024u * 1024u;

    Settings() = default;
    // Reads the file if it exists; later save() calls write there.
    explicit Settings(std::filesystem::path file);

    [[nodiscard]] bool has_key(std::string_view key) const;
    [[nodiscard]] int get_int(std::string_view key, int fallback = 0) const;
    void set_int(std::string_view key, int value);
    void delete_key(std::string_view key);
    void delete_all();
    // Writes the store now. Returns false (and logs) when the file cannot be written.
    bool save();

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] std::size_t size() const { return values_.size(); }

private:
    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
};

} // namespace engine
