#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A widget's event (a button's onClick). Two kinds of listener: persistent ones,
// wired when the scene is built, and ones added in code. Invoke runs the persistent
// ones, then the code ones, each in the order added. RemoveAllListeners removes only
// the ones added in code. A call walks the listeners as they were when it began:
// listeners added meanwhile wait for the next call, removed ones are skipped.
template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  // Returns an id for RemoveListener. An empty function is ignored and gives 0.
  ListenerId AddListener(Listener fn) { return Add(runtime_, std::move(fn)); }
  // True when the id named a listener added in code.
  bool RemoveListener(ListenerId id) { return Remove(runtime_, id); }
  void RemoveAllListeners() { Clear(runtime_); }

  ListenerId AddPersistentListener(Listener fn) { return Add(persistent_, std::move(fn)); }
  bool RemovePersistentListener(ListenerId id) { return Remove(persistent_, id); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  // Persistent and code listeners together.
  int listenerCount() const { return static_cast<int>(persistent_.size() + runtime_.size()); }

  void Invoke(Args... args) {
    std::vector<std::shared_ptr<Entry>> snapshot = persistent_;
    snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
    for (auto& e : snapshot)
      if (e->alive) e->fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    bool alive = true;
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  ListenerId Add(List& list, Listener fn) {
    if (!fn) return 0;
    ListenerId id = nextId_++;
    list.push_back(std::make_shared<Entry>(Entry{id, std::move(fn)}));
    return id;
  }
  static bool Remove(List& list, ListenerId id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->id != id) continue;
      (*it)->alive = false;
      list.erase(it);
      return true;
    }
    return false;
  }
  static void Clear(List& list) {
    for (auto& e : list) e->alive = false;
    list.clear();
  }

  List persistent_;
  List runtime_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
