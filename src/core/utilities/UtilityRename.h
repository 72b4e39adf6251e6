#pragma once
// UtilityRename: a scene-building aid that names a row of objects after one pattern, numbering
// them from 1: with "Stage_{0}" the objects become Stage_1, Stage_2, ...

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace Utilities {

class UtilityRename : public engine::Component {
public:
    std::string _keyName;
    std::vector<engine::Ref<engine::GameObject>> _objectsRename;

    // Objects that are gone keep their place in the numbering and are skipped.
    void Rename();
};

} // namespace Utilities
