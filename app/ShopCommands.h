#pragma once

namespace app {

class Session;

// The "shop" part of "dump": each product's kind, price, lock and owned count, whether
// it can be bought now, the worn skin and whether the shop shows.
void RegisterShopCommands(Session& session);

}  // namespace app
