/*
 * Adds a dump section whose callback looks up the shop manager and panel afresh on each call, so
 * it keeps no pointer into a scene that may have gone.
 */
#include "app/ShopCommands.h"

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/core/Find.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPanels.h"

namespace app {

using nlohmann::json;

void RegisterShopCommands(Session& session) {
  session.AddDumpSection("shop", [](json& d) {
    game::ShopManager* shop = game::ShopManager::Registered();
    if (!shop) return;
    json products = json::array();
    for (const auto& p : shop->productList) {
      if (!p) continue;
      products.push_back({{"id", p->id},
                          {"type", game::ProductTypeName(p->Type())},
                          {"title", p->title},
                          {"price", p->price},
                          {"locked", p->IsLocked()},
                          {"owned", shop->Owned(p.get())},
                          {"purchasable", shop->CanPurchase(p.get())}});
    }
    d["products"] = products;
    const game::Skin* skin = shop->ChosenSkin();
    // The key is written even when no skin is chosen, so a reader need not test for it.
    d["skin"] = skin ? skin->id : "";
    auto* panel = engine::FindObjectOfType<game::TabbedShopPanel>(true);
    d["shown"] = panel && panel->gameObject()->activeInHierarchy();
    // This test does not ask whether the panel shows: a hidden panel with a selected tab still
    // reports it.
    if (panel && panel->selectedTab && panel->selectedTab->Button())
      d["tab"] = panel->selectedTab->Button()->gameObject()->name();
  });
}

}  // namespace app
