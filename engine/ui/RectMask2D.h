#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Clips everything below its object to its rect: outside it nothing is drawn and
// nothing is hit. Put it on a ScrollRect's viewport. Works on screen-aligned rects
// (the clip is the axis-aligned bounds of the rect on screen).
class RectMask2D : public Behaviour {};

}  // namespace engine
