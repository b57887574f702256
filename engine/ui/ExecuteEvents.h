#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Delivery of pointer events to handler components.
class ExecuteEvents {
 public:
  // A component handles I when it implements it and, being a Behaviour, is enabled
  // on an active object.
  template <typename I>
  static bool CanHandle(const GameObject* go) {
    return !Handlers<I>(go).empty();
  }

  // Calls fn on every handler of I on go; false when there was none.
  template <typename I>
  static bool Execute(GameObject* go, PointerEventData& data, void (I::*fn)(PointerEventData&)) {
    if (!go) return false;
    // Refs: a handler may destroy its siblings.
    std::vector<Ref<Component>> targets;
    for (I* h : Handlers<I>(go)) targets.emplace_back(dynamic_cast<Component*>(h));
    for (auto& t : targets)
      if (auto* h = dynamic_cast<I*>(t.get())) (h->*fn)(data);
    return !targets.empty();
  }

  // The nearest object at or above go with a handler of I; null when none.
  template <typename I>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<I>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  // Delivers to GetEventHandler<I>(go) and returns that object.
  template <typename I>
  static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data,
                                      void (I::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<I>(go);
    if (target) Execute<I>(target, data, fn);
    return target;
  }

 private:
  template <typename I>
  static std::vector<I*> Handlers(const GameObject* go) {
    std::vector<I*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
      auto* h = dynamic_cast<I*>(c.get());
      if (!h) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      out.push_back(h);
    }
    return out;
  }
};

}  // namespace engine
