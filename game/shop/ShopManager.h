#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/Singleton.h"
#include "game/shop/Product.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class PlayerShip;

// Keeps the products, sorts them into categories by type and buys or sells them for
// cash. Owned counts and the chosen skin are kept in the key-value store
// ("Shop_<id>_Owned", "Shop_Skin"), so a purchase survives a restart. The chosen skin
// colours the boat of every level built.
class ShopManager : public Singleton<ShopManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "ShopManager";
  static constexpr const char* kSkinKey = "Shop_Skin";

  bool isActive = false;  // Init does nothing unless set
  std::vector<std::shared_ptr<Product>> productList;
  std::string skinIcon = "diamond", currencyIcon = "coin";

  Event<Product*> ProductLocked, ProductUnlocked, ProductPurchased, ProductSold;
  Event<const Skin*> SkinChosen;  // null: the boat's own colours

  const std::map<ProductType, std::vector<std::shared_ptr<Product>>>& ProductsByCategory() const {
    return productsByCategory_;
  }
  const std::map<const Product*, int>& OwnedProducts() const { return owned_; }
  int Owned(const Product* p) const;

  void Init() override;
  void EndInit() override {}
  void OnDestroy() override;

  bool CanAfford(const Product* p) const;
  bool CannotAfford(const Product* p) const { return !CanAfford(p); }
  // Affordable, not locked, and not a skin already owned (a skin is bought once).
  bool CanPurchase(const Product* p) const;
  bool CanNotPurchase(const Product* p) const { return !CanPurchase(p); }
  bool IsLocked(const Product* p) const { return p->IsLocked(); }
  bool IsNotLocked(const Product* p) const { return !p->IsLocked(); }
  void LockProduct(Product* p);
  void UnlockProduct(Product* p);
  bool TryPurchase(Product* p);
  // Gives the price back for one owned unit; refused when none is owned or its effect
  // cannot be taken back.
  bool TrySell(Product* p);
  const std::string& GetCategoryIcon(ProductType t) const;

  // The skin the boat wears: an owned skin, or null for the boat's own colours.
  const Skin* ChosenSkin() const;
  // Wears an owned skin; false (nothing changes) for one not owned.
  bool ChooseSkin(const Skin* skin);
  // Colours the decks of `ship`'s hulls with the chosen skin (or their own colours).
  void ApplySkin(PlayerShip* ship);

 private:
  void Buy(Product* p);
  void Sell(Product* p);
  void UnlockByMap();
  void Store(const Product* p);
  void ApplyToCurrentBoat();

  std::map<ProductType, std::vector<std::shared_ptr<Product>>> productsByCategory_;
  std::map<const Product*, int> owned_;
  std::string chosenSkin_;
  // The decks' own colours, taken the first time a skin colours them.
  std::unordered_map<const engine::MeshRenderer*, engine::Color> ownColors_;
  bool initialised_ = false;
};

}  // namespace game
