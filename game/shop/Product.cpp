/*
 * Implements the price and lock changes of a product and the coin effect of a pack, and builds the
 * catalog from JSON. Parsing goes entry by entry: a problem is noted with its position and drops
 * that entry, while the others still load. Load then writes the collected problems to the log.
 */
#include "game/shop/Product.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/util/JsonEntry.h"

namespace game {

const char* ProductTypeName(ProductType t) {
  return t == ProductType::Currency ? "Currency" : "Skin";
}

void Product::SetPrice(int32_t newPrice) {
  // The event follows every call, even one that sets the price it already had.
  price = newPrice;
  PriceUpdated.Invoke(newPrice);
}

void Product::SetLocked(bool status) {
  isLocked = status;
  if (status)
    Locked.Invoke();
  else
    Unlocked.Invoke();
}

void Currency::OnPurchased() {
  CurrencyManager::Instance()->Gain(amount, CurrencyType::Coin);
}

void Currency::OnSold() {
  // Relies on CanUndo having been asked first, as ShopManager::TrySell does.
  CurrencyManager::Instance()->Spend(amount, CurrencyType::Coin);
}

bool Currency::CanUndo() const {
  // A pack of 100 coins cannot be returned when 60 are left, even if the player owns several
  // packs.
  return CurrencyManager::Instance()->HasEnoughBalance(amount, CurrencyType::Coin);
}

ProductCatalog ProductCatalog::FromJson(const nlohmann::json& j, const std::string& source,
                                        std::vector<std::string>* problems) {
  ProductCatalog catalog;
  auto report = [&](const std::string& what) {
    // Without a problems list, faulty entries are dropped silently.
    if (problems) problems->push_back(source + ": " + what);
  };
  if (!j.is_object() || !j.contains("products") || !j["products"].is_array()) {
    report("expected an object with a list 'products'");
    return catalog;
  }
  std::set<std::string> ids;
  const nlohmann::json& list = j["products"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& e = list[i];
    const std::string at = Format("products[{0}]", i);
    if (!e.is_object()) {
      report(at + ": expected an object");
      continue;
    }
    // The entry carries the outcome of its field reads, so reading goes on after a fault and one
    // load can report several of them.
    JsonEntry entry(e, at, report);
    std::string kind;
    entry.Text("type", kind, true);
    std::shared_ptr<Product> p;
    if (kind == "Currency") {
      auto c = std::make_shared<Currency>();
      entry.Int("amount", c->amount, 1, true);
      p = c;
    } else if (kind == "Skin") {
      auto s = std::make_shared<Skin>();
      if (e.contains("color")) {
        const nlohmann::json& c = e["color"];
        if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() ||
            !c[2].is_number())
          entry.Fail("color", "must be three numbers from 0 to 1");
        else {
          s->color = engine::Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1);
          s->hasColor = true;
        }
      }
      p = s;
    } else if (entry.ok()) {
      // Reached when a type was read but is neither kind; a failed read has been reported already.
      entry.Fail("type", "must be \"Currency\" or \"Skin\"");
    }
    if (!p) continue;
    entry.Text("id", p->id, true);
    // The id is claimed before the remaining fields are read. An entry rejected later, say for its
    // currency, still holds its id, and a second entry using that id is reported as well.
    if (entry.ok() && !ids.insert(p->id).second) entry.Fail("id", "is used twice");
    entry.Text("title", p->title, false);
    entry.Text("description", p->description, false);
    entry.Text("icon", p->icon, false);
    entry.Int("price", p->price, 0, false);
    entry.Int("unlockMap", p->unlockMap, -1, false);
    // The default for an entry that names no currency.
    std::string currency = "Cash";
    entry.Text("currency", currency, false);
    if (currency == "Coin")
      p->currencyType = CurrencyType::Coin;
    else if (currency != "Cash")
      entry.Fail("currency", "must be \"Cash\" or \"Coin\"");
    // Derived, not read from the file: unlockMap 0 or 2 starts locked, -1 starts open.
    // ShopManager::UnlockByMap lifts the lock later.
    p->isLocked = p->unlockMap >= 0;
    if (entry.ok()) catalog.products.push_back(std::move(p));
  }
  return catalog;
}

ProductCatalog ProductCatalog::Load(const std::string& name) {
  nlohmann::json j;
  if (!engine::Resources::LoadJson(name, j)) {
    engine::Debug::LogError(Format("Shop: the resource '{0}' could not be read", name));
    return {};
  }
  std::vector<std::string> problems;
  ProductCatalog c = FromJson(j, name, &problems);
  for (const std::string& p : problems) engine::Debug::LogError("Shop: " + p);
  return c;
}

}  // namespace game
