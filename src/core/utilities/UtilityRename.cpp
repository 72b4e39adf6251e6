/*
 * Fills the pattern with each slot's position plus one, so a list whose second object is gone
 * yields 1 and 3.
 */
#include "core/utilities/UtilityRename.h"

#include "core/utilities/StringParser.h"
#include "engine/object/GameObject.h"

namespace Utilities {

void UtilityRename::Rename() {
    for (std::size_t i = 0; i < _objectsRename.size(); ++i) {
        if (auto* object = _objectsRename[i].get()) {
            object->set_name(StringParser::FillPlaceholder(_keyName, std::to_string(i + 1)));
        }
    }
}

} // namespace Utilities
