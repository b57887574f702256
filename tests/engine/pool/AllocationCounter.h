#pragma once

#include <cstddef>

namespace engine::test {

// Counts calls of the global operator new (replaced in AllocationCounter.cpp for this
// test program only).
std::size_t AllocationCount();

}  // namespace engine::test
