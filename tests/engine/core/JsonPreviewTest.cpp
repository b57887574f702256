/*
 * Checks that a JSON value becomes a short text: whole when it fits the limit, cut with dots when
 * it does not, and still answered when nested 200000 levels deep.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonPreview.h"

namespace engine {
namespace {

using nlohmann::json;

TEST(JsonPreview, ShowsShortValuesWholeAndCutsLongOnes) {
  struct Case {
    json value;
    std::size_t max;
    // A cut text keeps max characters and the dots come on top: for max 10, the opening quote and
    // nine x, then "...".
    std::string expect;
  } cases[] = {
      {json(7), 20, "7"},
      {json("seven"), 20, "\"seven\""},
      {json::parse(R"({"a": [1, 2], "b": null})"), 40, R"({"a":[1,2],"b":null})"},
      {json(std::string(500, 'x')), 10, "\"xxxxxxxxx..."},
      {json::parse("[1,2,3,4,5,6,7,8,9,10,11,12]"), 10, "[1,2,3,4,5..."},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonPreview(c.value, c.max), c.expect) << c.value.dump();
}

// A plain dump recurses once per level and runs out of stack long before this depth.
TEST(JsonPreview, ADeeplyNestedValueIsShownWithoutWalkingIt) {
  const int depth = 200000;
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  const json deep = json::parse(text);
  EXPECT_EQ(JsonPreview(deep, 80), "[[[[[[[[...]]]]]]]]");
}

}  // namespace
}  // namespace engine
