/*
 * Sells products and takes them back: a Try method checks the conditions, then Buy or Sell changes
 * the owned count, stores it, moves coins and cash, and raises an event. Counts are held in memory
 * by product pointer and in the preferences by product id; Init loads them and must run before
 * purchases. It also opens products whose map is already unlocked. The chosen skin is kept as an
 * id and painted on the current boat after each choice and each level build.
 */
#include "game/shop/ShopManager.h"

#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/PlayerShip.h"
#include "game/core/BaseLevel.h"
#include "game/core/MapData.h"

namespace game {

namespace {
// The id is part of the stored key, so renaming a product in the catalog separates it from the
// count players already have.
std::string OwnedKey(const Product* p) {
  return "Shop_" + p->id + "_Owned";
}
}  // namespace

int ShopManager::Owned(const Product* p) const {
  auto it = owned_.find(p);
  return it == owned_.end() ? 0 : it->second;
}

void ShopManager::Init() {
  // A second call would connect the listeners again; OnDestroy clears the flag so that Init can
  // run anew.
  if (!isActive || initialised_) return;
  initialised_ = true;
  owned_.clear();
  productsByCategory_.clear();
  // Indexing creates an empty list, so both categories exist even when no product belongs to them.
  productsByCategory_[ProductType::Currency];
  productsByCategory_[ProductType::Skin];
  for (const auto& p : productList) {
    if (!p) continue;
    productsByCategory_[p->Type()].push_back(p);
    const int n = engine::Prefs().GetInt(OwnedKey(p.get()), 0);
    // Zero is not entered, so owned_ holds positive counts only; Owned gives 0 for the rest.
    if (n > 0) owned_[p.get()] = n;
  }
  chosenSkin_ = engine::Prefs().GetString(kSkinKey);
  // Covers maps opened before this point; the listener below covers those opened later.
  UnlockByMap();
  Listen(MapData::OnUnlockMap, [this] { UnlockByMap(); });
  // ownColors_ is keyed by renderer address. It is emptied on each build because a new renderer
  // could get an old address and inherit the wrong original colour.
  Listen(BaseLevel::OnBuild, [this](BaseLevel*) {
    ownColors_.clear();
    ApplyToCurrentBoat();
  });
  ApplyToCurrentBoat();
}

void ShopManager::OnDestroy() {
  initialised_ = false;
}

// A product with unlockMap 2 opens once unlockedMapId is 2 or more. Testing the lock first avoids
// repeated unlock events, and a product locked by hand with unlockMap -1 stays locked.
void ShopManager::UnlockByMap() {
  for (const auto& p : productList)
    if (p && p->IsLocked() && p->unlockMap >= 0 && MapData::unlockedMapId >= p->unlockMap)
      UnlockProduct(p.get());
}

bool ShopManager::CanAfford(const Product* p) const {
  return CurrencyManager::Instance()->HasEnoughBalance(p->price, CurrencyType::Cash);
}

bool ShopManager::CanPurchase(const Product* p) const {
  // A skin can be owned once, while coin packs can be bought repeatedly.
  if (p->Type() == ProductType::Skin && Owned(p) > 0) return false;
  return CanAfford(p) && !p->IsLocked();
}

void ShopManager::LockProduct(Product* p) {
  p->SetLocked(true);
  ProductLocked.Invoke(p);
}

void ShopManager::UnlockProduct(Product* p) {
  p->SetLocked(false);
  ProductUnlocked.Invoke(p);
}

bool ShopManager::TryPurchase(Product* p) {
  if (!p || CanNotPurchase(p)) return false;
  Buy(p);
  return true;
}

bool ShopManager::TrySell(Product* p) {
  if (!p || Owned(p) <= 0 || !p->CanUndo()) return false;
  Sell(p);
  return true;
}

// A count of zero removes the key, which reads back as 0 through the default used in Init.
void ShopManager::Store(const Product* p) {
  const int n = Owned(p);
  if (n > 0)
    engine::Prefs().SetInt(OwnedKey(p), n);
  else
    engine::Prefs().DeleteKey(OwnedKey(p));
  engine::Prefs().Save();
}

// Checks nothing itself; TryPurchase has done so. A pack of 50 coins priced 100 adds 50 coins and
// then takes 100 cash.
void ShopManager::Buy(Product* p) {
  ++owned_[p];
  Debug::Log("Product '" + p->title + "' is purchased.");
  Store(p);
  // Spend saves the game, so the coins of a pack are credited first.
  p->OnPurchased();
  CurrencyManager::Instance()->Spend(p->price, CurrencyType::Cash);
  // Must follow the count increase, since ChooseSkin refuses a skin that is not owned.
  if (p->Type() == ProductType::Skin) ChooseSkin(static_cast<const Skin*>(p));
  ProductPurchased.Invoke(p);
}

void ShopManager::Sell(Product* p) {
  if (--owned_[p] <= 0) owned_.erase(p);
  Debug::Log("Product '" + p->title + "' is sold.");
  Store(p);
  p->OnSold();
  // The refund is the present price: after a purchase at 100 and SetPrice(150), selling returns
  // 150.
  CurrencyManager::Instance()->Gain(p->price, CurrencyType::Cash);
  // Selling the worn skin takes it off, which gives the boat its own colours back.
  if (p->Type() == ProductType::Skin && p->id == chosenSkin_) ChooseSkin(nullptr);
  ProductSold.Invoke(p);
}

const std::string& ShopManager::GetCategoryIcon(ProductType t) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  if (t == ProductType::Skin) return skinIcon;
  if (t == ProductType::Currency) return currencyIcon;
  return kNone;
}

// Ownership is checked on every lookup, so a stored id whose skin is no longer owned or listed
// counts as no choice.
const Skin* ShopManager::ChosenSkin() const {
  for (const auto& p : productList)
    if (p && p->Type() == ProductType::Skin && p->id == chosenSkin_ && Owned(p.get()) > 0)
      return static_cast<const Skin*>(p.get());
  return nullptr;
}

bool ShopManager::ChooseSkin(const Skin* skin) {
  if (skin && Owned(skin) <= 0) return false;
  chosenSkin_ = skin ? skin->id : "";
  engine::Prefs().SetString(kSkinKey, chosenSkin_);
  engine::Prefs().Save();
  ApplyToCurrentBoat();
  // Raised after the choice is saved and the boat painted, so listeners see the finished state;
  // null means no skin.
  SkinChosen.Invoke(skin);
  return true;
}

void ShopManager::ApplyToCurrentBoat() {
  if (BaseLevel* level = BaseLevel::Current())
    if (PlayerShip* ship = level->GetComponentInChildren<PlayerShip>(true)) ApplySkin(ship);
}

void ShopManager::ApplySkin(PlayerShip* ship) {
  const Skin* skin = ChosenSkin();
  for (const auto& hull : ship->ships) {
    GameObject* h = hull.get();
    Transform* deck = h ? h->transform()->Find("Deck") : nullptr;
    auto* r = deck ? deck->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) continue;
    // The colour is recorded on the first visit only. A grey deck painted blue and then red keeps
    // grey as its own colour, so removing the skin restores grey.
    auto own = ownColors_.try_emplace(r, r->instanceColor).first->second;
    r->instanceColor = skin && skin->hasColor ? skin->color : own;
  }
}

}  // namespace game
