/*
 * Gives each Object a slot index and generation for its lifetime, so a holder of that pair can
 * learn through Lookup whether the object still exists. Construction acquires the slot and
 * destruction releases it for reuse, while both destroy calls ignore null and pass the work to the
 * World.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace detail {
namespace {
struct Slot {
  Object* obj = nullptr;
  uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
std::size_t g_live = 0;
}  // namespace

uint32_t ObjectSlots::Acquire(Object* obj, uint32_t& generation) {
  auto& slots = Slots();
  uint32_t index;
  if (!FreeList().empty()) {
    index = FreeList().back();
    FreeList().pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].obj = obj;
  generation = slots[index].generation;
  ++g_live;
  return index;
}

void ObjectSlots::Release(uint32_t index) {
  auto& slot = Slots()[index];
  slot.obj = nullptr;
  // The new generation makes old pairs miss: after slot 5 is released at generation 1, Lookup(5,
  // 1) returns null even once the slot is reused. Wrapping skips 0, so no slot ever carries
  // generation 0.
  if (++slot.generation == 0) slot.generation = 1;
  FreeList().push_back(index);
  --g_live;
}

Object* ObjectSlots::Lookup(uint32_t index, uint32_t generation) {
  auto& slots = Slots();
  if (index >= slots.size()) return nullptr;
  const Slot& s = slots[index];
  return s.generation == generation ? s.obj : nullptr;
}

std::size_t ObjectSlots::LiveCount() {
  return g_live;
}
}  // namespace detail

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++) {
  slot_ = detail::ObjectSlots::Acquire(this, generation_);
}

Object::~Object() {
  detail::ObjectSlots::Release(slot_);
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  World::Get().ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  World::Get().DestroyImmediate(obj);
}

}  // namespace engine
