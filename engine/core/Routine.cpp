#include "engine/core/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in a routine: ") + e.what());
  } catch (...) {
    Debug::LogError("Unknown exception in a routine");
  }
  // The whole chain ends: a failed nested step does not resume its caller.
  if (state) state->stopRequested = true;
  continuation = {};
}

namespace detail {
void SuspendOn(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
               bool realtime) {
  if (!state) {
    Debug::LogError(
        "A routine waited without being started; start it with StartCoroutine(...) or "
        "co_await it from a started routine.");
    return;
  }
  World::Get().SuspendOn(state, h, kind, seconds, realtime);
}
}  // namespace detail

}  // namespace engine
