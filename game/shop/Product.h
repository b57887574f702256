#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/core/CurrencyManager.h"

namespace game {

// What the shop sells, in the order its categories are listed.
enum class ProductType { Currency = 0, Skin = 1 };
const char* ProductTypeName(ProductType t);

// A shop item: configuration data for the run (its lock state and price may change
// while the game runs; nothing of it is saved). Prices are paid in cash whatever
// currencyType says: that only picks the icon shown next to the price.
class Product {
 public:
  virtual ~Product() = default;
  virtual ProductType Type() const = 0;

  std::string id;  // the key its owned count is stored under; unique in a catalog
  bool isLocked = false;
  std::string icon;  // sprite name
  std::string title = "New Product";
  std::string description = "New Product";
  int32_t price = 100;
  CurrencyType currencyType = CurrencyType::Cash;
  // The product unlocks once this map is open (MapData::unlockedMapId); -1 never locks.
  int32_t unlockMap = -1;

  Event<> Locked, Unlocked;
  Event<int32_t> PriceUpdated;

  bool IsLocked() const { return isLocked; }
  int32_t Price() const { return price; }

  virtual void SetPrice(int32_t newPrice);
  virtual void SetLocked(bool status);
  // What owning one more (or one less) gives the player, beyond the cash paid.
  virtual void OnPurchased() = 0;
  virtual void OnSold() = 0;
  // False when the effect of one unit cannot be taken back (its coins were spent).
  virtual bool CanUndo() const { return true; }
};

// A pack of coins bought with cash.
class Currency : public Product {
 public:
  int32_t amount = 0;  // coins per pack
  ProductType Type() const override { return ProductType::Currency; }
  void OnPurchased() override;
  void OnSold() override;
  bool CanUndo() const override;
};

// A colour for the boat's deck; the chosen one is worn while it is owned.
class Skin : public Product {
 public:
  bool hasColor = false;  // false: the boat's own colours
  engine::Color color;
  ProductType Type() const override { return ProductType::Skin; }
  void OnPurchased() override {}
  void OnSold() override {}
};

// The shop's products as a data asset (assets/resources/Shop.json). Entries that do not
// parse are reported with their index and key and left out.
struct ProductCatalog {
  static constexpr const char* kResourceName = "Shop";
  std::vector<std::shared_ptr<Product>> products;

  static ProductCatalog FromJson(const nlohmann::json& j, const std::string& source,
                                 std::vector<std::string>* problems = nullptr);
  static ProductCatalog Load(const std::string& name = kResourceName);
};

}  // namespace game
