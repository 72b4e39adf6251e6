/*
 * Loads the default profile in two steps, a size-limited file read and then the JSON decoding. A
 * failure in either step is logged and returned with the profile left unset.
 */
#include "persistence/DefaultProfile.h"

#include "engine/services/Files.h"
#include "engine/services/Log.h"

namespace Common::BaseLogic::Data {

DefaultProfile::LoadResult DefaultProfile::Load(const std::string& path) {
    LoadResult result;
    engine::FileReadResult file = engine::Files::read_file(path, SaveSerializer::MaxTextBytes);
    if (!file.ok) {
        result.error = "default profile: " + file.error;
        engine::Log::error(result.error);
        return result;
    }
    SaveDecodeResult decoded = SaveSerializer::FromJson(file.contents, path);
    if (!decoded.ok) {
        result.error = "default profile " + decoded.reason;
        engine::Log::error(result.error);
        return result;
    }
    result.ok = true;
    // Issues do not fail the load: a profile with wrong or repaired members still comes back ok,
    // with their count.
    result.issues = decoded.issues;
    result.profile = DefaultProfile{std::move(decoded.data)};
    return result;
}

} // namespace Common::BaseLogic::Data
