#pragma once

#include <string_view>

// TT_ASSERT(condition, message): a programmer error, a call that breaks a rule its
// caller can always keep (a tuning key read with another type's reader, a required
// callback left out). Debug builds stop at once with the message and the place, so the
// mistake shows in the test that makes it; release builds go on, and the code after
// the assert handles the case as well as it can. Bad input (files, scripts, remote
// values, level data) is never asserted: it is reported and handled.
#ifdef NDEBUG
#define TT_ASSERT(condition, message) ((void)0)
#else
#define TT_ASSERT(condition, message) \
  ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line);
}  // namespace engine::detail
