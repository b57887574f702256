#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SlotBase {
  bool alive = true;
};
}  // namespace detail

// A subscription to an Event. Move-only; leaving scope (or Disconnect) removes the
// listener, so a component that holds its connections unsubscribes when it dies.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)) { o.slot_.reset(); }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      slot_ = std::move(o.slot_);
      o.slot_.reset();
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto s = slot_.lock()) s->alive = false;
    slot_.reset();
  }
  // Keeps the listener joined for the life of the event, like a static handler.
  void Release() { slot_.reset(); }
  bool Connected() const {
    auto s = slot_.lock();
    return s && s->alive;
  }

 private:
  std::weak_ptr<detail::SlotBase> slot_;
};

// Typed synchronous event. Listeners run in joining order. A delivery walks the
// list as it was when the delivery began: listeners that join meanwhile wait for
// the next one, listeners that leave meanwhile are skipped from then on.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Connection Connect(Handler fn) {
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    Compact();
    slots_.push_back(slot);
    return Connection(slot);
  }

  // Joins for good: the listener stays until Clear(). For handlers whose owner
  // lives as long as the event.
  void ConnectForever(Handler fn) { Connect(std::move(fn)).Release(); }

  void Invoke(Args... args) {
    if (slots_.empty()) return;
    std::vector<std::shared_ptr<Slot>> snapshot = slots_;
    for (auto& s : snapshot) {
      if (s->alive) s->fn(args...);
    }
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  bool HasListeners() const {
    for (auto& s : slots_)
      if (s->alive) return true;
    return false;
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s->alive ? 1 : 0;
    return n;
  }
  void Clear() {
    for (auto& s : slots_) s->alive = false;
    slots_.clear();
  }

 private:
  struct Slot : detail::SlotBase {
    Handler fn;
  };
  void Compact() {
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
