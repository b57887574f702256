/*
 * Works out a component's kind bits with a run of dynamic_casts and remembers them twice: in a map
 * per type, shared by its instances, and in kindBits_ on the component itself.
 */
#include "engine/ui/ComponentKind.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

uint8_t KindOf(const Component* c) {
  if (!c) return 0;
  // Negative means not worked out yet, so a type that matches no kind caches 0 and still returns
  // here.
  if (c->kindBits_ >= 0) return static_cast<uint8_t>(c->kindBits_);
  // Keyed by the type_info object: a type met through two of them is only worked out
  // twice, never answered wrongly.
  static auto* kinds = new std::unordered_map<const std::type_info*, uint8_t>();
  const std::type_info* type = &typeid(*c);
  if (auto it = kinds->find(type); it != kinds->end()) {
    c->kindBits_ = it->second;
    return it->second;
  }
  // Bits add up: a plain Canvas is also a Behaviour, giving 16 + 64 = 80.
  uint8_t k = 0;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroupKind;
  if (dynamic_cast<const RectMask2D*>(c)) k |= kRectMaskKind;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphicKind;
  if (dynamic_cast<const ILayoutController*>(c)) k |= kLayoutControllerKind;
  if (dynamic_cast<const Behaviour*>(c)) k |= kBehaviourKind;
  if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransformKind;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvasKind;
  kinds->emplace(type, k);
  c->kindBits_ = k;
  return k;
}

}  // namespace engine::detail
