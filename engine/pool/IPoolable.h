#pragma once

namespace engine {

// Implemented by components that want to know when their pooled object is handed out
// or put back (add it next to the component base: `struct Coin : Behaviour, IPoolable`).
// Every component of the instance and of its children (active or not) is told.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // After the instance is placed and active, on every spawn (the first one too).
  virtual void OnSpawned() {}
  // Before the instance is deactivated and parked.
  virtual void OnDespawned() {}
};

}  // namespace engine
