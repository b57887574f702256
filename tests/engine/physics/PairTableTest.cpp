#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "engine/physics/PairTable.h"

namespace engine::detail {
namespace {

// Random inserts and erases against std::unordered_map; keys crowd into few home
// slots so probe runs are long and backward-shift deletion has work to do.
TEST(PairTable, AgreesWithAReferenceMapUnderChurn) {
  PairTable<int> table;
  std::unordered_map<uint64_t, int> reference;
  std::mt19937 rng(7);
  std::uniform_int_distribution<uint64_t> keyOf(1, 300);
  for (int round = 0; round < 20000; ++round) {
    const uint64_t key = keyOf(rng) * 1024;
    if (rng() % 3 == 0) {
      int out = -1;
      const bool erased = table.Erase(key, &out);
      auto it = reference.find(key);
      ASSERT_EQ(erased, it != reference.end());
      if (erased) {
        EXPECT_EQ(out, it->second);
        reference.erase(it);
      }
    } else if (int* v = table.Find(key)) {
      ASSERT_EQ(reference.count(key), 1u);
      *v += 1;
      reference[key] += 1;
    } else {
      ASSERT_EQ(reference.count(key), 0u);
      table.Insert(key, round);
      reference[key] = round;
    }
    ASSERT_EQ(table.size(), reference.size());
  }
  std::size_t seen = 0;
  table.ForEach([&](uint64_t key, int& v) {
    ++seen;
    ASSERT_EQ(reference.at(key), v);
  });
  EXPECT_EQ(seen, reference.size());
  table.Clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.Find(1024), nullptr);
}

}  // namespace
}  // namespace engine::detail
