#pragma once

#include "engine/core/Prefab.h"

namespace content {

// The world pick-ups of a sale: a cash bundle (pooled) and a coin (instantiated), both
// tagged "Cash" on the pick-up layer, which only the boat's collector body meets.
const engine::Prefab& CashBundle();
const engine::Prefab& CoinPickup();

}  // namespace content
