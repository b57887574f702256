#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/BaseUI.h"
#include "game/core/CurrencyManager.h"
#include "game/shop/Product.h"
#include "game/shop/TabbedUIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

// One product's button: icon, title, description, price with its currency icon and the
// lock. A press buys the product; on an owned skin it wears it.
class ProductButton : public Behaviour {
 public:
  Ref<engine::Button> button;
  Ref<engine::Image> iconImage, lockedImage, currencyIconImage, backgroundImage;
  Ref<engine::Text> titleText, descriptionText, priceText;
  engine::SpritePtr lockedSprite, unlockedSprite;
  Ref<GameObject> lockIndicator;
  std::shared_ptr<Product> product;

  void Init(std::shared_ptr<Product> p);
  void OnDestroy() override;
  void SetLocked(bool status);
  void SetInteractable(bool status);
  void Rebuild();
  void SetTitle(const std::string& s);
  void SetDescription(const std::string& s);
  void SetPrice(int32_t price);
  void SetIcon(const std::string& sprite);
  void SetCurrencyIcon(const std::string& sprite);
  void OnClicked();

 private:
  bool OwnedSkin() const;
  engine::Connection unlocked_, priceUpdated_;
};

// Makes one product button per product in `container` from `prefab`.
std::vector<Ref<ProductButton>> MakeProductButtons(
    const std::vector<std::shared_ptr<Product>>& products, Transform* container,
    const Prefab& prefab);

// The plain shop: every product in one list, the cash balance, an exit.
class ShopPanel : public UIPanel {
 public:
  static constexpr float kFadeTime = 0.5f;
  Ref<engine::Button> exitButton;
  Ref<engine::Text> balanceText;
  Ref<engine::CanvasGroup> canvasGroup;
  Ref<Transform> productContainer;
  Prefab productButtonPrefab;
  std::vector<Ref<ProductButton>> productButtonList;
  Tween canvasGroupFadeInTween, canvasGroupFadeOutTween;

  void OnInit() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void RebuildButtons();

 private:
  void FadeOut();
};

// A tab's page of the shop: the products of one category in a grid.
class ShopTabPanel : public TabPanel {
 public:
  Ref<Transform> productContainer;
  Prefab productButtonPrefab;
  std::vector<Ref<ProductButton>> productButtonList;
  ProductType productType = ProductType::Currency;

  void OnInit() override;
  void OnActivate() override;
  void Rebuild() override;
};

// A tab of the shop: one product category.
class ShopTab : public UITab {
 public:
  ShopTab(TabbedUIPanel* owner, TabButton* button, TabPanel* panel, ProductType type)
      : UITab(owner, button, panel), productType(type) {}
  std::vector<std::shared_ptr<Product>> products;
  const ProductType productType;
  void Init() override;
};

// The shop the main menu opens: a tab per category, the cash balance, a page
// indicator per tab.
class TabbedShopPanel : public TabbedUIPanel {
 public:
  Ref<engine::Text> balanceText;
  std::vector<Ref<engine::Image>> pageIndexIndicatorImages;
  engine::SpritePtr activeIndicatorSprite, inactiveIndicatorSprite;
  engine::Color activeIndicatorColor = engine::Color::white,
                inactiveIndicatorColor = engine::Color::white;

  void OnInit() override;
  void OnActivate() override;
  void CreateTabs(int count) override;
  void SetSelectedTab(int index) override;

 private:
  void RebuildSelected();
};

}  // namespace game
