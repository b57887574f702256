/*
 * Checks who receives an Event and in what order, and how Format fills its placeholders. Connect
 * returns a Connection that holds the subscription, so a listener is called only while that object
 * lives and is connected. Some listeners join or leave from inside a running delivery.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Format.h"

namespace engine {
namespace {

TEST(Event, DeliversInJoiningOrderAndAConnectionLeavesWhenItDies) {
  Event<int> e;
  std::vector<std::string> got;
  Connection a = e.Connect([&](int v) { got.push_back("a" + std::to_string(v)); });
  {
    Connection b = e.Connect([&](int v) { got.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
  }
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, JoinsDuringADeliveryWaitAndLeavesDuringItAreSkipped) {
  Event<> e;
  std::vector<std::string> got;
  Connection late, second;
  Connection first = e.Connect([&] {
    got.push_back("first");
    // The guard lets this listener join just once, although the outer one runs on both deliveries.
    if (!late.Connected()) late = e.Connect([&] { got.push_back("late"); });
    second.Disconnect();
  });
  second = e.Connect([&] { got.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));
  got.clear();
  e.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, AListenerMayLeaveItselfMidDelivery) {
  Event<> e;
  int calls = 0;
  Connection self;
  self = e.Connect([&] {
    ++calls;
    self.Disconnect();
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasListeners());
}

TEST(Format, PositionalArgumentsBracesAndBadIndices) {
  EXPECT_EQ(Format("Audio Mode: {0}", 1), "Audio Mode: 1");
  EXPECT_EQ(Format("{1}/{0}", 3, 7), "7/3");
  EXPECT_EQ(Format("{{x}} {0}", "y"), "{x} y");
  EXPECT_EQ(Format("Level {0}", -1), "Level -1");
  // There is no argument 2 and "a" is not an index, so both stay as written.
  EXPECT_EQ(Format("{2} {a}", 1), "{2} {a}");
}

}  // namespace
}  // namespace engine
