#include "game/shop/Product.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace game {

const char* ProductTypeName(ProductType t) {
  return t == ProductType::Currency ? "Currency" : "Skin";
}

void Product::SetPrice(int32_t newPrice) {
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
  CurrencyManager::Instance()->Spend(amount, CurrencyType::Coin);
}

bool Currency::CanUndo() const {
  return CurrencyManager::Instance()->HasEnoughBalance(amount, CurrencyType::Coin);
}

ProductCatalog ProductCatalog::FromJson(const nlohmann::json& j, const std::string& source,
                                        std::vector<std::string>* problems) {
  ProductCatalog catalog;
  auto report = [&](const std::string& what) {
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
    bool ok = true;
    auto bad = [&](const std::string& key, const std::string& what) {
      report(Format("{0}: '{1}' {2}", at, key, what));
      ok = false;
    };
    auto text = [&](const char* key, std::string& out, bool required) {
      if (!e.contains(key)) {
        if (required) bad(key, "is missing");
        return;
      }
      if (!e[key].is_string()) return bad(key, "must be a string");
      out = e[key].get<std::string>();
    };
    auto number = [&](const char* key, int32_t& out, int64_t min) {
      if (!e.contains(key)) return;
      const nlohmann::json& v = e[key];
      if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > INT32_MAX)
        return bad(key, Format("must be a whole number from {0}", min));
      out = static_cast<int32_t>(v.get<int64_t>());
    };
    std::string kind;
    text("type", kind, true);
    std::shared_ptr<Product> p;
    if (kind == "Currency") {
      auto c = std::make_shared<Currency>();
      number("amount", c->amount, 1);
      if (!e.contains("amount")) bad("amount", "is missing");
      p = c;
    } else if (kind == "Skin") {
      auto s = std::make_shared<Skin>();
      if (e.contains("color")) {
        const nlohmann::json& c = e["color"];
        if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() ||
            !c[2].is_number())
          bad("color", "must be three numbers from 0 to 1");
        else {
          s->color = engine::Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1);
          s->hasColor = true;
        }
      }
      p = s;
    } else if (ok) {
      bad("type", "must be \"Currency\" or \"Skin\"");
    }
    if (!p) continue;
    text("id", p->id, true);
    if (ok && !ids.insert(p->id).second) bad("id", "is used twice");
    text("title", p->title, false);
    text("description", p->description, false);
    text("icon", p->icon, false);
    number("price", p->price, 0);
    number("unlockMap", p->unlockMap, -1);
    std::string currency = "Cash";
    text("currency", currency, false);
    if (currency == "Coin")
      p->currencyType = CurrencyType::Coin;
    else if (currency != "Cash")
      bad("currency", "must be \"Cash\" or \"Coin\"");
    p->isLocked = p->unlockMap >= 0;
    if (ok) catalog.products.push_back(std::move(p));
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
