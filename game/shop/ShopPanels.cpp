/*
 * Shows products as buttons and turns presses into shop calls, either in one plain list or in a
 * page per category. MakeProductButtons clones a prefab for each product and hands the product to
 * ProductButton::Init; a press then goes to ShopManager, whose events reach the panels and make
 * buttons rebuild. In the tabbed form ShopTab joins a tab button to a ShopTabPanel, which needs
 * its productType before it is initialised. Ownership and the worn skin stay in ShopManager, so a
 * rebuild reads them afresh.
 */
#include "game/shop/ShopPanels.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/shop/ShopManager.h"

namespace game {

namespace {
// Cuts whitespace at both ends: " Boat\n" has b = 1 and e = 4, so 4 characters from index 1
// remain. Text of whitespace alone must return early, since substr throws for a start of npos.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
engine::SpritePtr Named(const std::string& name) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  return s;
}
}  // namespace

// Needs a non-null product, which is read at once. Call it once per button: each call adds another
// click listener, and a second one would make a press act twice.
void ProductButton::Init(std::shared_ptr<Product> p) {
  product = std::move(p);
  Product* raw = product.get();
  unlocked_ = raw->Unlocked.Connect([this] { Rebuild(); });
  // A new price can change what is affordable, so the press state is worked out again. An owned
  // skin stays pressable although CanPurchase refuses it, because a press wears it.
  priceUpdated_ = raw->PriceUpdated.Connect([this](int32_t price) {
    SetPrice(price);
    SetInteractable(ShopManager::Instance()->CanPurchase(product.get()) || OwnedSkin());
  });
  if (engine::Button* b = button.get()) b->onClick.AddListener([this] { OnClicked(); });
  SetTitle(raw->title);
  SetDescription(raw->description);
  SetIcon(raw->icon);
  // A skin's icon shows its colour.
  if (raw->Type() == ProductType::Skin)
    if (const auto* skin = static_cast<const Skin*>(raw); skin->hasColor)
      if (engine::Image* img = iconImage.get()) img->color = skin->color;
  SetCurrencyIcon(CurrencyManager::Instance()->GetCurrencyIcon(raw->currencyType).name);
  Rebuild();
}

// Both handlers capture this, and the shared product can outlive the button, so they must be cut
// before the button goes.
void ProductButton::OnDestroy() {
  unlocked_.Disconnect();
  priceUpdated_.Disconnect();
}

// Decides between buying and wearing. Products of other types give false however many are owned,
// so a press on them is still a purchase.
bool ProductButton::OwnedSkin() const {
  return product && product->Type() == ProductType::Skin &&
         ShopManager::Instance()->Owned(product.get()) > 0;
}

void ProductButton::OnClicked() {
  ShopManager* shop = ShopManager::Instance();
  if (OwnedSkin())
    shop->ChooseSkin(static_cast<const Skin*>(product.get()));
  else
    shop->TryPurchase(product.get());
  // Redraws whether or not the shop accepted the press, so the result of TryPurchase need not be
  // checked here.
  Rebuild();
}

// Unlocking enables the button without looking at the balance, so Rebuild calls SetInteractable
// after this.
void ProductButton::SetLocked(bool status) {
  if (GameObject* l = lockIndicator.get()) l->SetActive(status);
  if (engine::Image* img = lockedImage.get()) img->sprite = status ? lockedSprite : unlockedSprite;
  if (engine::Button* b = button.get()) b->set_interactable(!status);
}

void ProductButton::SetInteractable(bool status) {
  // A locked product keeps the disabled state set by SetLocked, even if it is affordable.
  if (product && product->IsLocked()) return;
  if (engine::Button* b = button.get()) b->set_interactable(status);
}

// The order matters: with a price of 50 and 30 in cash, SetLocked(false) enables an unlocked
// product's button and SetInteractable(false) then disables it. Swapped, the button would end up
// enabled.
void ProductButton::Rebuild() {
  if (!product) return;
  SetPrice(product->price);
  SetLocked(product->IsLocked());
  SetInteractable(ShopManager::Instance()->CanPurchase(product.get()) || OwnedSkin());
}

void ProductButton::SetTitle(const std::string& s) {
  if (engine::Text* t = titleText.get()) t->text = Trim(s);
}

void ProductButton::SetDescription(const std::string& s) {
  if (engine::Text* t = descriptionText.get()) t->text = Trim(s);
}

void ProductButton::SetPrice(int32_t price) {
  engine::Text* t = priceText.get();
  if (!t) return;
  // An owned skin shows whether it is worn instead of a price it will not charge again.
  if (OwnedSkin()) {
    const Skin* worn = ShopManager::Instance()->ChosenSkin();
    t->text = worn == product.get() ? "WORN" : "WEAR";
  } else {
    t->text = price == 0 ? "FREE" : std::to_string(price);
  }
  // Hidden for an owned skin, since WORN or WEAR beside a currency icon would read as a price.
  if (engine::Image* img = currencyIconImage.get()) img->gameObject()->SetActive(!OwnedSkin());
}

void ProductButton::SetIcon(const std::string& sprite) {
  // An empty name clears the image instead of giving it a sprite with no name.
  if (engine::Image* img = iconImage.get()) img->sprite = sprite.empty() ? nullptr : Named(sprite);
}

void ProductButton::SetCurrencyIcon(const std::string& sprite) {
  if (engine::Image* img = currencyIconImage.get()) img->sprite = Named(sprite);
}

// The result follows the order of `products`. An empty list gives an empty result and never
// touches the prefab.
std::vector<Ref<ProductButton>> MakeProductButtons(
    const std::vector<std::shared_ptr<Product>>& products, Transform* container,
    const Prefab& prefab) {
  std::vector<Ref<ProductButton>> out;
  for (const auto& p : products) {
    GameObject* go = prefab ? Instantiate(prefab, container) : nullptr;
    ProductButton* b = go ? go->GetComponent<ProductButton>() : nullptr;
    if (!b) {
      Debug::LogError("Shop: the product button template has no ProductButton");
      // Every product uses the same prefab, so the next one would fail too; stopping logs the
      // error once and returns the buttons made so far.
      break;
    }
    // Named by the product, so a script or a test can find it by its path.
    go->set_name(p->id);
    b->Init(p);
    out.push_back(b);
  }
  return out;
}

void ShopPanel::OnInit() {
  if (engine::Button* b = exitButton.get()) b->onClick.AddListener([this] { FadeOut(); });
  ShopManager* shop = ShopManager::Instance();
  Listen(shop->ProductUnlocked, [this](Product*) { RebuildButtons(); });
  Listen(shop->ProductLocked, [this](Product*) { RebuildButtons(); });
  Listen(CurrencyManager::Instance()->BalanceChanged, [this](int32_t balance, CurrencyType) {
    RebuildButtons();
    if (engine::Text* t = balanceText.get()) t->text = std::to_string(balance);
  });
  if (shop->productList.empty()) return;
  productButtonList.clear();
  // A container set beforehand is kept; one is created only when there is none.
  if (!productContainer) {
    GameObject* box = GameObject::CreateWith<engine::RectTransform>("Products", transform());
    productContainer = box->transform();
  }
  productButtonList =
      MakeProductButtons(shop->productList, productContainer.get(), productButtonPrefab);
}

void ShopPanel::OnActivate() {
  if (engine::CanvasGroup* g = canvasGroup.get()) {
    g->set_alpha(0.0f);
    // Fades still running are stopped first, so that an earlier fade-out can neither pull the
    // alpha down again nor deactivate the panel just opened.
    canvasGroupFadeInTween.Kill();
    canvasGroupFadeOutTween.Kill();
    canvasGroupFadeInTween = engine::DOFade(g, 1.0f, kFadeTime);
  }
  if (engine::Text* t = balanceText.get())
    t->text = std::to_string(CurrencyManager::Instance()->Balance());
}

void ShopPanel::OnDeactivate() {
  canvasGroupFadeInTween.Kill();
  canvasGroupFadeOutTween.Kill();
}

// The panel stays active until the fade ends and its completion calls Deactivate. Without a canvas
// group it closes at once.
void ShopPanel::FadeOut() {
  engine::CanvasGroup* g = canvasGroup.get();
  if (!g) return Deactivate();
  canvasGroupFadeOutTween.Kill();
  canvasGroupFadeOutTween = engine::DOFade(g, 0.0f, kFadeTime).OnComplete([this] { Deactivate(); });
}

void ShopPanel::RebuildButtons() {
  for (auto& b : productButtonList)
    if (ProductButton* p = b.get()) p->Rebuild();
}

// Looks up the products by productType, so that field must be set first. A category with no entry
// leaves the page without buttons.
void ShopTabPanel::OnInit() {
  ShopManager* shop = ShopManager::Instance();
  auto it = shop->ProductsByCategory().find(productType);
  if (shop->productList.empty() || it == shop->ProductsByCategory().end()) return;
  if (!productContainer) {
    GameObject* box = GameObject::CreateWith<engine::RectTransform>("Products", transform());
    auto* grid = box->AddComponent<engine::GridLayoutGroup>();
    grid->spacing = {20.0f, 20.0f};
    productContainer = box->transform();
  }
  productButtonList = MakeProductButtons(it->second, productContainer.get(), productButtonPrefab);
}

// Hidden pages miss the rebuilds that TabbedShopPanel sends to the selected one, so a page catches
// up when it is shown.
void ShopTabPanel::OnActivate() {
  Rebuild();
}

void ShopTabPanel::Rebuild() {
  for (auto& b : productButtonList)
    if (ProductButton* p = b.get()) p->Rebuild();
}

// Replaces UITab::Init without calling it, so the button gets the category's name and icon instead
// of the generic title.
void ShopTab::Init() {
  ShopManager* shop = ShopManager::Instance();
  auto it = shop->ProductsByCategory().find(productType);
  if (it != shop->ProductsByCategory().end()) products = it->second;
  TabButton* b = Button();
  if (b) {
    b->gameObject()->set_name(std::string(ProductTypeName(productType)) + "Tab");
    b->Init(ProductTypeName(productType), shop->GetCategoryIcon(productType));
  }
  if (auto* page = dynamic_cast<ShopTabPanel*>(Panel())) {
    page->gameObject()->set_name(std::string(ProductTypeName(productType)) + "Page");
    // Must come before Init: the page finds its products by this value and would otherwise use its
    // default, Currency.
    page->productType = productType;
    page->Init();
    if (b) clicked_ = b->Clicked.Connect([this] { OnButtonClicked(); });
  }
}

// Replaces the generic OnInit, so no "New Tab" tabs are made. If either manager is not registered,
// only the exit button is wired and no tabs are built.
void TabbedShopPanel::OnInit() {
  if (engine::Button* b = exitButton.get())
    b->onClick.AddListener([this] { OnExitButtonClicked(); });
  ShopManager* shop = ShopManager::Registered();
  CurrencyManager* money = CurrencyManager::Registered();
  if (!shop || !money) return;
  Listen(shop->ProductUnlocked, [this](Product*) { RebuildSelected(); });
  Listen(shop->ProductLocked, [this](Product*) { RebuildSelected(); });
  Listen(shop->ProductPurchased, [this](Product*) { RebuildSelected(); });
  Listen(shop->SkinChosen, [this](const Skin*) { RebuildSelected(); });
  Listen(money->BalanceChanged, [this](int32_t balance, CurrencyType type) {
    RebuildSelected();
    // The panel shows cash: what every product costs.
    if (type != CurrencyType::Cash) return;
    if (engine::Text* t = balanceText.get()) t->text = std::to_string(balance);
  });
  if (engine::Text* t = balanceText.get()) t->text = std::to_string(money->Balance());
  CreateTabs(static_cast<int>(shop->ProductsByCategory().size()));
  SetSelectedTab(0);
}

// Unlike the generic panel it does not go back to tab 0, so the tab chosen last stays selected.
// Its page is rebuilt because balance or ownership may have changed.
void TabbedShopPanel::OnActivate() {
  FadeIn();
  RebuildSelected();
}

// Tabs follow the map's key order, that is the order of ProductType, and at most `count` are made:
// with 3 categories and a count of 2, the third pass sees made == 2 and stops.
void TabbedShopPanel::CreateTabs(int count) {
  tabs_.clear();
  // Pointed into the tabs just destroyed, so it must not survive the clear.
  selectedTab = nullptr;
  ShopManager* shop = ShopManager::Instance();
  int made = 0;
  for (const auto& [type, products] : shop->ProductsByCategory()) {
    if (made++ >= count) break;
    auto [button, panel] = MakeTabParts();
    auto tab = std::make_unique<ShopTab>(this, button, panel, type);
    tab->Init();
    tabs_.push_back(std::move(tab));
  }
}

void TabbedShopPanel::SetSelectedTab(int index) {
  TabbedUIPanel::SetSelectedTab(index);
  // Indicators match tabs by position: index 1 of three images lights the middle one and gives the
  // other two the inactive look.
  for (std::size_t i = 0; i < pageIndexIndicatorImages.size(); ++i)
    if (engine::Image* img = pageIndexIndicatorImages[i].get()) {
      const bool on = static_cast<int>(i) == index;
      img->sprite = on ? activeIndicatorSprite : inactiveIndicatorSprite;
      img->color = on ? activeIndicatorColor : inactiveIndicatorColor;
    }
}

// Only the visible page is redrawn. Before the first selection there is nothing to do, which
// covers events that arrive while no tab exists.
void TabbedShopPanel::RebuildSelected() {
  if (selectedTab)
    if (TabPanel* p = selectedTab->Panel()) p->Rebuild();
}

}  // namespace game
