#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

// The behaviours on one game object, cached for message delivery. A component list
// only grows at its end (with ever newer instance ids) or loses members, so its size
// and last component's instance id tell whether it changed since the last look.
class BehaviourList {
 public:
  const std::vector<Ref<Behaviour>>& Of(const GameObject* go) {
    const auto& components = go->components();
    const int lastId = components.empty() ? 0 : components.back()->GetInstanceID();
    if (components.size() != size_ || lastId != lastId_) {
      size_ = components.size();
      lastId_ = lastId;
      list_.clear();
      for (const auto& c : components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) list_.emplace_back(b);
    }
    return list_;
  }

 private:
  std::size_t size_ = static_cast<std::size_t>(-1);
  int lastId_ = 0;
  std::vector<Ref<Behaviour>> list_;
};

}  // namespace engine::detail
