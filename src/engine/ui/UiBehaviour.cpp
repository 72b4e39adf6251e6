#include "engine/ui/UiBehaviour.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UiBehaviour::rect_transform() const { return game_object().transform_as<RectTransform>(); }

} // namespace engine::ui
