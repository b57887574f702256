#pragma once

#include <cstdint>

namespace engine {

class Component;

namespace detail {

// What a component is, as far as the UI passes care. They ask it of every component
// of every UI object every frame, and a dynamic_cast that fails walks the type's bases
// comparing type names, so the answer is worked out once per component type.
enum ComponentKind : uint8_t {
  kCanvasGroupKind = 1,
  kRectMaskKind = 2,
  kGraphicKind = 4,
  kLayoutControllerKind = 8,
  kBehaviourKind = 16,
  kRectTransformKind = 32,
  kCanvasKind = 64,
};

// The ComponentKind bits of c's dynamic type; 0 for null. Kept on the component.
uint8_t KindOf(const Component* c);

}  // namespace detail
}  // namespace engine
