/*
 * Finds the rect transform through rect_of(), without caching it.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UiBehaviour::rect_transform() const { return rect_of(transform()); }

} // namespace engine::ui
