#pragma once

#include <string>

#include "game/core/Engine.h"

namespace game {

// A component with one live instance per concrete type T. T names itself with
//   static constexpr const char* kTypeName = "LevelManager";
// which is also the name of the object the lookup makes when none exists.
template <typename T>
class Singleton : public Behaviour {
 public:
  // The registered instance if it is alive; else any active T in the loaded scenes;
  // else a new empty object named after the type with a fresh T. The instance is
  // marked to survive scene loads.
  static T* Instance() {
    if (T* live = instance_.get()) return live;
    T* found = FindObjectOfType<T>();
    if (!found) found = GameObject::Create(T::kTypeName)->template AddComponent<T>();
    instance_ = found;
    KeepAcrossLoads(found);
    return found;
  }

  // The registered instance without any search (null when none).
  static T* Registered() { return instance_.get(); }

  // The creation step. The first instance wins: a later one destroys its object.
  void Awake() override { RegisterOnCreation(); }

 protected:
  virtual void RegisterOnCreation() {
    T* live = instance_.get();
    if (live && live != static_cast<T*>(this)) {
      Object::Destroy(gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    KeepAcrossLoads(static_cast<T*>(this));
  }

 private:
  static void KeepAcrossLoads(T* t) {
    if (!t->transform()->parent()) DontDestroyOnLoad(t->gameObject());
  }
  static inline Ref<T> instance_;
};

// A manager of the start-up sequence.
class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Init() = 0;     // wires subscriptions and builds state
  virtual void EndInit() = 0;  // after every manager has run Init
};

}  // namespace game
