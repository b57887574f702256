#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Generational slot table behind Ref<T>: a slot's generation moves on when its
// object is freed, so stale handles read as null instead of dangling.
struct ObjectSlots {
  static uint32_t Acquire(Object* obj, uint32_t& generation);
  static void Release(uint32_t slot);
  static Object* Lookup(uint32_t slot, uint32_t generation);
  static std::size_t LiveCount();
};
}  // namespace detail

// Base of everything that lives in the world: game objects and their components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  virtual void set_name(std::string n) { name_ = std::move(n); }

  // Marked for destruction; it still works until the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  // Destroy at the end of this frame, or `delay` seconds of game time from now.
  static void Destroy(Object* obj, float delay = 0.0f);
  static void DestroyImmediate(Object* obj);

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

 protected:
  friend class World;
  friend class GameObject;
  // Runs the object's own teardown (OnDisable/OnDestroy) before it is freed.
  virtual void DestroyNow() = 0;
  std::string name_;
  bool destroyPending_ = false;

 private:
  int instanceId_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Liveness-checked reference. Reads as null once the object is freed (at the end
// of the frame in which it was destroyed). Use it for anything held across frames.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) {  // NOLINT: implicit on purpose, `Ref<Foo> r = foo;`
    if (obj) {
      slot_ = static_cast<const Object*>(obj)->slot();
      generation_ = static_cast<const Object*>(obj)->generation();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(detail::ObjectSlots::Lookup(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = 0, generation_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 = empty
};

}  // namespace engine
