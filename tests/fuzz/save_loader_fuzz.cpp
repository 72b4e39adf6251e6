// Fuzz target of the save loader. The input bytes are read three ways:
//   1. as a save file (Base64 of the JSON), through SaveSerializer::Decode;
//   2. as the JSON text itself (the default profile's form), through SaveSerializer::FromJson,
//      so the fuzzer reaches the record reader without having to find Base64 first;
//   3. wrapped in Base64 and read as a save file, which must give exactly what 2 gave: the
//      Base64 and UTF-8 layers add nothing and lose nothing.
// Every read passes the checks of SaveLoaderChecks.h: nothing crashes, leaks or throws, a
// failure names the file and hands back a new GameData, a success is fit for the game, logged
// issue by issue, settled after one read (it writes and reads back unchanged), and a level can
// be played on it: chosen from its records and won, with every counter counting on in range.
// The Base64 layer is also checked on its own: what it accepts is exactly the encoder's form.

#include "SaveLoaderChecks.h"

#include "engine/services/Log.h"
#include "persistence/Base64.h"
#include "persistence/SaveSerializer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace save_fuzz;

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Whatever the Base64 reader accepts, the writer gives back character for character (less the
// white space around it), and whatever the writer makes, the reader gives back byte for byte.
void CheckBase64(std::string_view bytes) {
    const std::optional<std::string> decoded = Base64::Decode(bytes);
    if (decoded) {
        std::string_view trimmed = bytes;
        while (!trimmed.empty() && IsAsciiSpace(trimmed.front())) {
            trimmed.remove_prefix(1);
        }
        while (!trimmed.empty() && IsAsciiSpace(trimmed.back())) {
            trimmed.remove_suffix(1);
        }
        if (Base64::Encode(*decoded) != trimmed) {
            Fail("Base64 accepted a text that is not the encoder's form of what it decoded to", bytes);
        }
    }
    const std::optional<std::string> back = Base64::Decode(Base64::Encode(bytes));
    if (!back || *back != bytes) {
        Fail("Base64 did not give back the bytes it encoded", bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::set_console(false); // the lines still reach the captures, just not the terminal
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CheckBase64(bytes);

    const Read asFile = Logged([&] { return SaveSerializer::Decode(bytes, "fuzz.sav"); });
    CheckRead(asFile, "fuzz.sav", bytes);

    const Read asJson = Logged([&] { return SaveSerializer::FromJson(bytes, "fuzz.json"); });
    CheckRead(asJson, "fuzz.json", bytes);

    const std::string wrapped = Base64::Encode(bytes);
    const Read asWrapped = Logged([&] { return SaveSerializer::Decode(wrapped, "fuzz.json"); });
    CheckSameRead(asJson.result, asWrapped.result, bytes);
    return 0;
}
