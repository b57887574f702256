#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

// Open-addressing hash map from a non-zero 64-bit pair key to V, with linear
// probing and backward-shift deletion: no tombstones, no allocation once it has
// grown to the working size, and a walk over the slots is one flat scan.
template <typename V>
class PairTable {
 public:
  std::size_t size() const { return count_; }

  V* Find(uint64_t key) {
    if (count_ == 0) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == 0) return nullptr;
    }
  }

  // The key must not be present yet.
  V& Insert(uint64_t key, V value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(key);
    while (slots_[i].key != 0) i = (i + 1) & mask_;
    slots_[i].key = key;
    slots_[i].value = std::move(value);
    ++count_;
    return slots_[i].value;
  }

  // Moves the value out into `out` (when given); false when the key is absent.
  bool Erase(uint64_t key, V* out = nullptr) {
    if (count_ == 0) return false;
    std::size_t i = Home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return false;
      i = (i + 1) & mask_;
    }
    if (out) *out = std::move(slots_[i].value);
    // Pull later members of the probe run back over the hole.
    for (std::size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].key);
      const bool movable = ((j - home) & mask_) >= ((j - i) & mask_);
      if (movable) {
        slots_[i] = std::move(slots_[j]);
        i = j;
      }
    }
    slots_[i].key = 0;
    slots_[i].value = V{};
    --count_;
    return true;
  }

  // f(key, value) for every entry; f must not insert or erase.
  template <typename F>
  void ForEach(F&& f) {
    if (count_ == 0) return;
    for (Slot& s : slots_)
      if (s.key != 0) f(s.key, s.value);
  }

  void Clear() {
    for (Slot& s : slots_) s = Slot{};
    count_ = 0;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    V value{};
  };

  std::size_t Home(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & mask_;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (Slot& s : old)
      if (s.key != 0) Insert(s.key, std::move(s.value));
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine::detail
