#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, Fixed, Until, Done };

// Scheduler record of one started routine (the whole chain of nested awaits).
struct RoutineState {
  Behaviour* owner = nullptr;
  std::coroutine_handle<> root;  // owns the chain; destroying it destroys every nested frame
  std::coroutine_handle<> leaf;  // the innermost suspended frame, resumed by the scheduler
  WaitKind wait = WaitKind::None;
  double resumeAt = 0.0;
  uint64_t frame = 0;
  bool realtime = false;
  std::function<bool()> until;
  bool done = false;
  bool running = false;  // inside a resume; stopping waits for it to suspend
  bool stopRequested = false;
  uint64_t id = 0;
};
}  // namespace detail

// A timed behaviour written as a C++20 coroutine. Created suspended; a behaviour's
// StartCoroutine runs it at once up to its first wait. Another routine may
// `co_await` it, which runs it inline and resumes the caller when it finishes.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->wait = detail::WaitKind::Done;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested step of the caller.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

 private:
  Handle handle_;
};

namespace detail {
// Registers the wait on the routine's scheduler record and suspends.
void SuspendOn(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
               bool realtime);
}  // namespace detail

// co_await NextFrame{}: resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendOn(h.promise().state, h, detail::WaitKind::NextFrame, 0.0, false);
  }
  void await_resume() const noexcept {}
};

// co_await WaitSeconds{t}: resumes in the first later frame at which t seconds of
// game time have passed.
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendOn(h.promise().state, h, detail::WaitKind::Seconds, seconds, false);
  }
  void await_resume() const noexcept {}
};

// Like WaitSeconds, in unscaled (real) time.
struct WaitSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendOn(h.promise().state, h, detail::WaitKind::Seconds, seconds, true);
  }
  void await_resume() const noexcept {}
};

// co_await WaitFixed{}: resumes right after the next physics step.
struct WaitFixed {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendOn(h.promise().state, h, detail::WaitKind::Fixed, 0.0, false);
  }
  void await_resume() const noexcept {}
};

// co_await WaitUntil{pred}: checked once per frame in the routine phase.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto* state = h.promise().state;
    state->until = std::move(predicate);
    detail::SuspendOn(state, h, detail::WaitKind::Until, 0.0, false);
  }
  void await_resume() const noexcept {}
};

// Handle to a started routine, for StopCoroutine. Safe to keep after it ends.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
