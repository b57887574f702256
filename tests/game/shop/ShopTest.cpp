/*
 * Runs the shop end to end: a product list goes into the manager, the built panel turns it into
 * tabs and buttons, and purchases move cash, coins, ownership and the boat's colour. Most tests
 * call Build, which wires currency, menu, panel and manager in the order they depend on each
 * other, and then act through the manager or by clicking a button. Balances, the unlocked map and
 * saved preferences are shared global state, so the tests check them along with the shop. The last
 * test covers the catalog parser on its own.
 */
#include <nlohmann/json.hpp>

#include "../GameFixture.h"
#include "content/Shop.h"
#include "content/UiBuild.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerShip.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/MainMenuUI.h"

namespace game::test {
namespace {

using content::Rect;

// A product is locked exactly when an unlock map from 0 up is given: the default -1 leaves it
// open, while abyss with 2 starts locked.
template <typename T>
std::shared_ptr<T> Make(const char* id, int32_t price, int32_t unlockMap = -1) {
  auto p = std::make_shared<T>();
  p->id = id;
  p->title = id;
  p->price = price;
  p->unlockMap = unlockMap;
  p->isLocked = unlockMap >= 0;
  return p;
}

// The main menu's tabbed shop as the game builds it, on the products of the test, with
// the manager initialised first as the start-up does.
struct ShopTest : GameTest {
  ShopManager* shop = nullptr;
  TabbedShopPanel* panel = nullptr;
  std::shared_ptr<Currency> pouch;
  std::shared_ptr<Skin> coral, locked;

  // A skin comes first in the list, so the Currency-then-Skin order of the categories cannot
  // simply be the list order. Each call makes new objects and repoints pouch, coral and locked at
  // them.
  std::vector<std::shared_ptr<Product>> Products() {
    pouch = Make<Currency>("pouch", 400);
    pouch->amount = 10;
    pouch->currencyType = CurrencyType::Coin;  // only the icon: it costs cash
    coral = Make<Skin>("coral", 300);
    coral->hasColor = true;
    coral->color = engine::Color(1, 0.4f, 0.3f, 1);
    locked = Make<Skin>("abyss", 100, 2);
    return {coral, pouch, locked};
  }
  // The order matters: the menu must exist before BuildShop takes it, the products must be in the
  // manager before its Init, and the panel's Init comes after the manager's because it builds
  // buttons from those products.
  void Build(std::vector<std::shared_ptr<Product>> products, int32_t cash) {
    CurrencyManager::Instance()->Gain(cash, CurrencyType::Cash);
    GameObject* canvas = content::MakeCanvas("GameCanvas");
    GameObject* menuRoot = content::MakeWidget("MainMenu", canvas->transform(), Rect::Stretch());
    auto* menu = menuRoot->AddComponent<MainMenuUI>();
    menu->uiParent = menuRoot->transform();
    panel = content::BuildShop(canvas->transform(), menu);
    shop = ShopManager::Instance();
    shop->productList = std::move(products);
    shop->Init();
    panel->Init();
    panel->Activate();
    RunFrames(1);
  }
  // The search includes inactive objects, because the skin buttons sit in a tab that is hidden
  // until selected. Returns null if no button carries the id.
  ProductButton* ButtonOf(const char* id) {
    for (ProductButton* b : engine::FindObjectsOfType<ProductButton>(true))
      if (b->product && b->product->id == id) return b;
    return nullptr;
  }
  // A boat whose hull decks a skin colours, in a built level.
  PlayerShip* BoatInLevel() {
    GameObject* level = GameObject::Create("Level");
    auto* l = level->AddComponent<BaseLevel>();
    GameObject* boat = GameObject::Create("Boat", level->transform());
    auto* ship = boat->AddComponent<PlayerShip>();
    // Each hull gets a white deck, the baseline a sold skin must return to. The hulls are added
    // before the level's Build, so the boat is complete when the level starts using it.
    for (int i = 0; i < 2; ++i) {
      GameObject* hull = GameObject::Create("Ship" + std::to_string(i), boat->transform());
      GameObject* deck = GameObject::Create("Deck", hull->transform());
      deck->AddComponent<engine::MeshRenderer>()->instanceColor = engine::Color::white;
      ship->ships.push_back(hull);
    }
    l->Build();
    return ship;
  }
  engine::Color Deck(PlayerShip* ship, int i) {
    return ship->ships[static_cast<std::size_t>(i)]
        ->transform()
        ->Find("Deck")
        ->gameObject()
        ->GetComponent<engine::MeshRenderer>()
        ->instanceColor;
  }
};

TEST_F(ShopTest, CategoriesAreCurrencyThenSkinWithTheirProductsAndATabEach) {
  Build(Products(), 0);
  const auto& byType = shop->ProductsByCategory();
  ASSERT_EQ(byType.size(), 2u);
  EXPECT_EQ(byType.begin()->first, ProductType::Currency);
  EXPECT_EQ(byType.at(ProductType::Currency), (std::vector<std::shared_ptr<Product>>{pouch}));
  // Within a category the products keep the order of the list.
  EXPECT_EQ(byType.at(ProductType::Skin), (std::vector<std::shared_ptr<Product>>{coral, locked}));
  ASSERT_EQ(panel->Tabs().size(), 2u);
  EXPECT_EQ(panel->Tabs()[0]->Button()->titleText->text, "Currency");
  EXPECT_EQ(panel->SelectedIndex(), 0);
  panel->Tabs()[1]->Button()->button->onClick.Invoke();
  EXPECT_EQ(panel->SelectedIndex(), 1);
  EXPECT_TRUE(panel->Tabs()[1]->Panel()->gameObject()->activeSelf());
  EXPECT_FALSE(panel->Tabs()[0]->Panel()->gameObject()->activeSelf());
}

TEST_F(ShopTest, APurchaseSpendsCashSavesAndCountsAndASaleGivesThePriceBack) {
  Build(Products(), 1000);
  int writes = 0;
  engine::Connection c =
      SaveLoadManager::OnSaveWritten.Connect([&](const Save&, bool) { ++writes; });
  CurrencyManager* money = CurrencyManager::Instance();
  ASSERT_TRUE(shop->TryPurchase(pouch.get()));
  ASSERT_TRUE(shop->TryPurchase(pouch.get()));
  // Two packs take 1000 - 2 * 400 = 200 cash and bring 2 * 10 = 20 coins.
  EXPECT_EQ(money->Balance(), 200) << "a pack priced with the coin icon costs cash";
  EXPECT_EQ(money->BalanceCoin(), 20);
  EXPECT_EQ(shop->Owned(pouch.get()), 2);
  // A lower bound of one write per purchase, so extra saves do not fail the test.
  EXPECT_GE(writes, 2);
  EXPECT_FALSE(shop->TryPurchase(pouch.get())) << "200 cash does not buy 400";
  EXPECT_FALSE(shop->TryPurchase(locked.get()));

  ASSERT_TRUE(shop->TrySell(pouch.get()));
  ASSERT_TRUE(shop->TrySell(pouch.get()));
  EXPECT_EQ(money->Balance(), 1000);
  EXPECT_EQ(money->BalanceCoin(), 0);
  // With the last unit sold the entry leaves the map instead of staying with a count of zero.
  EXPECT_EQ(shop->OwnedProducts().count(pouch.get()), 0u);
  EXPECT_FALSE(shop->TrySell(pouch.get()));

  // A pack whose coins were spent cannot be sold back.
  ASSERT_TRUE(shop->TryPurchase(pouch.get()));
  // The pack brought 10 coins and 5 are left, fewer than the sale would have to take back.
  money->Spend(5, CurrencyType::Coin);
  EXPECT_FALSE(shop->TrySell(pouch.get()));
  EXPECT_EQ(shop->Owned(pouch.get()), 1);
}

TEST_F(ShopTest, ALockedProductsButtonOpensWithItsMap) {
  Build(Products(), 5000);
  ProductButton* b = ButtonOf("abyss");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->button->interactable());
  EXPECT_TRUE(b->lockIndicator->activeSelf());
  MapData::unlockedMapId = 1;
  // The test writes the field directly, so it has to raise the event itself for the shop to react.
  // Map 1 is below the product's 2 and changes nothing; reaching 2 opens it.
  MapData::OnUnlockMap.Invoke();
  EXPECT_TRUE(locked->IsLocked());
  MapData::unlockedMapId = 2;
  MapData::OnUnlockMap.Invoke();
  EXPECT_FALSE(locked->IsLocked());
  EXPECT_TRUE(b->button->interactable());
  EXPECT_FALSE(b->lockIndicator->activeSelf());
  b->button->onClick.Invoke();
  EXPECT_EQ(shop->Owned(locked.get()), 1);
}

TEST_F(ShopTest, ABoughtSkinIsWornOnceOwnedAndSellingItRestoresTheBoat) {
  PlayerShip* ship = BoatInLevel();
  Build(Products(), 1000);
  EXPECT_FALSE(shop->ChooseSkin(coral.get())) << "not owned";
  ProductButton* b = ButtonOf("coral");
  // One click on an unowned skin both buys it, 1000 - 300 = 700, and puts it on.
  b->button->onClick.Invoke();
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 700);
  EXPECT_EQ(shop->ChosenSkin(), coral.get());
  EXPECT_EQ(Deck(ship, 0), coral->color);
  EXPECT_EQ(Deck(ship, 1), coral->color);
  EXPECT_EQ(b->priceText->text, "WORN");
  b->button->onClick.Invoke();
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 700) << "a skin is bought once";
  EXPECT_EQ(shop->Owned(coral.get()), 1);

  // The next boat built wears it too.
  PlayerShip* next = BoatInLevel();
  EXPECT_EQ(Deck(next, 1), coral->color);
  ASSERT_TRUE(shop->TrySell(coral.get()));
  EXPECT_EQ(shop->ChosenSkin(), nullptr);
  // Selling the worn skin also takes it off, and the deck goes back to the white it was built
  // with.
  EXPECT_EQ(Deck(next, 0), engine::Color::white);
}

TEST_F(ShopTest, OwnedProductsAndTheWornSkinSurviveARestart) {
  Build(Products(), 1000);
  ASSERT_TRUE(shop->TryPurchase(pouch.get()));
  ASSERT_TRUE(shop->TryPurchase(coral.get()));
  // Imitates a restart: the objects and static game data are dropped and the preferences are read
  // again from the same file.
  engine::World::Get().Reset(true);
  GameData::Reset();
  engine::Prefs().Open(dir_ / "prefs.json");
  PlayerShip* ship = BoatInLevel();
  // Products makes new objects here, so ownership can only be matched by id, not by pointer. The
  // boat already stands, so loading the shop has to colour an existing one.
  Build(Products(), 0);
  EXPECT_EQ(shop->Owned(pouch.get()), 1);
  EXPECT_EQ(shop->Owned(coral.get()), 1);
  EXPECT_EQ(shop->ChosenSkin(), coral.get());
  EXPECT_EQ(Deck(ship, 0), coral->color);
}

TEST_F(ShopTest, AnEmptyShopMakesNoButtonsAndNoContainer) {
  CurrencyManager::Instance();
  GameObject* root = GameObject::CreateWith<engine::RectTransform>("Plain");
  auto* plain = root->AddComponent<ShopPanel>();
  ShopManager* s = GameObject::Create("ShopManager")->AddComponent<ShopManager>();
  s->isActive = true;
  s->Init();
  plain->Init();
  EXPECT_TRUE(plain->productButtonList.empty());
  EXPECT_EQ(root->transform()->Find("Products"), nullptr);
}

TEST_F(ShopTest, TheCatalogReportsBadEntriesByIndexAndKey) {
  // Each bad entry gives one message and is dropped, which leaves just the first. Indices count
  // every entry in the array, accepted or not, so the repeated "a" is products[1].
  const nlohmann::json j = nlohmann::json::parse(R"({"products": [
    {"id": "a", "type": "Skin", "price": 5, "color": [1, 0, 0]},
    {"id": "a", "type": "Skin"},
    {"id": "b", "type": "Hat"},
    {"id": "c", "type": "Currency"},
    {"id": "d", "type": "Skin", "price": -1},
    {"id": "e", "type": "Skin", "color": [1, 0]},
    {"type": "Skin"}
  ]})");
  std::vector<std::string> problems;
  const ProductCatalog c = ProductCatalog::FromJson(j, "t", &problems);
  ASSERT_EQ(c.products.size(), 1u);
  EXPECT_TRUE(static_cast<const Skin&>(*c.products[0]).hasColor);
  const std::vector<std::string> expected{
      "t: products[1]: 'id' is used twice",
      "t: products[2]: 'type' must be \"Currency\" or \"Skin\"",
      "t: products[3]: 'amount' is missing",
      "t: products[4]: 'price' must be a whole number from 0",
      "t: products[5]: 'color' must be three numbers from 0 to 1",
      "t: products[6]: 'id' is missing"};
  EXPECT_EQ(problems, expected);

  nlohmann::json shipped;
  ASSERT_TRUE(engine::Resources::LoadJson(ProductCatalog::kResourceName, shipped));
  problems.clear();
  const ProductCatalog real = ProductCatalog::FromJson(shipped, "shop", &problems);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  int skins = 0, packs = 0;
  // The conditional yields one of the two counters itself, and the increment applies to that one.
  for (const auto& p : real.products) (p->Type() == ProductType::Skin ? skins : packs)++;
  EXPECT_GE(skins, 4);
  EXPECT_GE(packs, 2);
}

}  // namespace
}  // namespace game::test
