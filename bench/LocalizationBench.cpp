// Cost of the game's dictionary: one full load of the real file, and one lookup by key.

#include "engine/services/Log.h"
#include "engine/services/SystemLanguage.h"
#include "localization/LocalizationSource.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The benchmark runs from the build folder, where the assets are copied.
std::string dictionary_text() {
    // Binary mode passes the bytes on as stored, with no newline translation. A file that cannot
    // be opened gives an empty string, not an error.
    std::ifstream file(std::filesystem::path("assets") / "localization" / "Localization.xml", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The reader lambda keeps a reference to `text`, so the caller's string must outlive the returned
// source. Each call of it hands back a fresh copy of the whole text, never going to the disk; the
// language is captured by value.
ZephTools::LocalizationSource make_source(const std::string& text, engine::Language language) {
    ZephTools::LocalizationSource source([&text](const std::string&) { return std::optional<std::string>(text); },
                                         [language] { return language; });
    source.resource = "Localization";
    return source;
}

void BM_LoadDictionary(benchmark::State& state) {
    engine::Log::set_console(false);
    std::string text = dictionary_text();
    auto source = make_source(text, engine::Language::Japanese);
    for (auto _ : state) {
        source.Init(true);
        benchmark::DoNotOptimize(source.KeysTotal());
    }
    // Lets the report show a rate in bytes: 100 iterations over a 50,000-byte text count as
    // 5,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadDictionary);

void BM_LookUpByKey(benchmark::State& state) {
    engine::Log::set_console(false);
    std::string text = dictionary_text();
    auto source = make_source(text, engine::Language::Russian);
    // Loaded once ahead of the loop, so the timing covers lookups alone.
    source.Init();
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.GetLocalText("message_not_enough_money"));
    }
}
BENCHMARK(BM_LookUpByKey);

} // namespace
