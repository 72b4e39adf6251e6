#pragma once
// RectMask: clips the drawing and the pointer hits of everything under its element to the
// element's rect (its bounding rect on the canvas when the element is rotated). Masks nest: each
// clips to the part of the one above that it covers. Clipping is done on the CPU by the quad
// batch, so a mask costs no extra draw call for unrotated content.

#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class RectMask : public UiBehaviour {
public:
    RectMask() : UiBehaviour(Kind::Mask) {}
};

} // namespace engine::ui
