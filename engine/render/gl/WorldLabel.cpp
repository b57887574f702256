/*
 * Keeps the list of live labels, which constructors append to and destructors erase from, and
 * works out a label's anchor and the screen scale.
 */
#include "engine/render/gl/WorldLabel.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<WorldLabel*>& Registry() {
  static auto* labels = new std::vector<WorldLabel*>();  // never freed: see RenderWorld
  return *labels;
}
}  // namespace

WorldLabel::WorldLabel() {
  Registry().push_back(this);
}

WorldLabel::~WorldLabel() {
  std::erase(Registry(), this);
}

// This is the live list itself, so creating or destroying a label while iterating over it
// invalidates the iteration.
const std::vector<WorldLabel*>& WorldLabel::all() {
  return Registry();
}

Vector3 WorldLabel::anchorPosition() const {
  return transform()->position() + offset;
}

float WorldLabel::PixelScale(int width, int height) {
  const float sx = referenceResolution.x > 0.0f ? width / referenceResolution.x : 1.0f;
  const float sy = referenceResolution.y > 0.0f ? height / referenceResolution.y : 1.0f;
  return std::min(sx, sy);
}

}  // namespace engine
