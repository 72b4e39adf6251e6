#pragma once
// ContentIssues: what was wrong with a content file, collected while it is read and built: the
// data files' one way of reporting (engine::DataIssues). Every message names the file and the
// field ("assets/vehicles/Taxi.json: parts[3].size[1]: ...") and says how to fix it; each one
// also goes to the log as it is added. Errors make the content unusable (the vehicle is left
// out), warnings do not (an unknown field is ignored, for example).

#include "engine/services/DataReader.h"

namespace Common::BaseLogic::Game::Content {

using ContentIssues = engine::DataIssues;

} // namespace Common::BaseLogic::Game::Content
