#pragma once

#include <cstdint>

namespace game {

// What the money-icon spawner needs of a mini-game's money label: each icon that lands
// raises it by one. The mini-game's balance component implements it.
class IMiniGameBalance {
 public:
  virtual ~IMiniGameBalance() = default;
  virtual void IncreaseBalance(int32_t amount) = 0;
};

}  // namespace game
