/*
 * Builds the shop's widget tree and hands its parts to the components that run it. BuildShop first
 * creates the manager and gives it the product catalogue, then lays out the panel, fills its
 * fields and hooks it to the main menu. Tabs, pages and product cards are not built here: the
 * panel receives prefabs, functions that build a fresh widget under the parent they are given. The
 * page prefab carries the card prefab in turn, so cards go into a page's grid. The panel is hidden
 * only once its fields are filled.
 */
#include "content/Shop.h"

#include "content/UiBuild.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/MainMenuUI.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {

const Color kCard(0.06f, 0.2f, 0.32f, 0.95f);
const Color kTabOn(0.95f, 0.7f, 0.2f, 1);
const Color kTabOff(0.06f, 0.2f, 0.32f, 1);

// A sprite with nothing but its name set, for fields that take a sprite rather than the name
// MakeImage accepts.
SpritePtr Named(const char* name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// One product's card. The function runs anew for each card, so the pointers it stores in
// ProductButton belong to that card alone. Title and description start empty and the price at 0,
// as no product is known yet.
Prefab ProductButtonPrefab() {
  return Prefab{
      "Product", [](Transform* parent) {
        Image* card = MakeImage("Product", parent, Rect::At({0, 1}, {0, 0}, {400, 300}), kCard);
        auto* pb = card->gameObject()->AddComponent<game::ProductButton>();
        Transform* t = card->transform();
        pb->backgroundImage = card;
        pb->iconImage = MakeImage("Icon", t, Rect::At({0.5f, 1}, {0, -75}, {110, 110}), kWhite);
        pb->iconImage->raycastTarget = false;
        pb->titleText = Label("Title", t, Rect::At({0.5f, 1}, {0, -160}, {380, 56}), "", 44);
        pb->descriptionText = Label("Description", t, Rect::At({0.5f, 1}, {0, -205}, {380, 40}), "",
                                    28, Color(1, 1, 1, 0.75f));
        Button* buy = MakeButton("BuyButton", t, Rect::At({0.5f, 0}, {0, 48}, {300, 72}), kGreen);
        pb->button = buy;
        pb->currencyIconImage = MakeImage("CurrencyIcon", buy->transform(),
                                          Rect::At({0, 0.5f}, {45, 0}, {52, 52}), kWhite, "cash");
        // Decoration on top of the button is kept out of pointer hits, so it does not stand
        // between the pointer and the button.
        pb->currencyIconImage->raycastTarget = false;
        pb->priceText =
            Label("Price", buy->transform(), Rect::At({0.5f, 0.5f}, {25, 0}, {200, 64}), "0", 42);
        // The shade stretches over the whole card, the buy button included, and is added after the
        // other widgets so that it lies on top of them.
        Image* lock = MakeImage("Locked", t, Rect::Stretch(), Color(0, 0, 0, 0.55f));
        lock->raycastTarget = false;
        Image* padlock = MakeImage("LockIcon", lock->transform(),
                                   Rect::At({0.5f, 1}, {0, -75}, {110, 110}), kWhite, "lock");
        padlock->raycastTarget = false;
        pb->lockedImage = padlock;
        pb->lockedSprite = Named("lock");
        pb->unlockedSprite = Named("lock");
        // The indicator is the shade, not the padlock: the padlock is its child, so switching this
        // one object shows or hides both. A new card starts with it off.
        pb->lockIndicator = lock->gameObject();
        lock->gameObject()->SetActive(false);
        return card->gameObject();
      }};
}

// A tab is built in kTabOff, the same colour as its inactiveColor, so it looks unselected until
// something recolours it.
Prefab TabButtonPrefab() {
  return Prefab{
      "Tab", [](Transform* parent) {
        Button* b = MakeButton("Tab", parent, Rect::At({0, 1}, {0, 0}, {300, 100}), kTabOff);
        auto* tab = b->gameObject()->AddComponent<game::TabButton>();
        tab->button = b;
        tab->backgroundImage = b->gameObject()->GetComponent<Image>();
        tab->activeColor = kTabOn;
        tab->inactiveColor = kTabOff;
        tab->iconImage =
            MakeImage("Icon", b->transform(), Rect::At({0, 0.5f}, {55, 0}, {64, 64}), kWhite);
        tab->iconImage->raycastTarget = false;
        tab->titleText =
            Label("Title", b->transform(), Rect::At({0.5f, 0.5f}, {30, 0}, {220, 80}), "", 40);
        return b->gameObject();
      }};
}

// A page holds its cards in a separate grid object, so the layout arranges products only. Two
// columns need 2 * 400 + 20 = 820 units, which fits the 880 that the pages area leaves inside the
// box.
Prefab TabPanelPrefab() {
  return Prefab{"TabPage", [](Transform* parent) {
                  GameObject* page = MakeWidget("TabPage", parent, Rect::Stretch());
                  auto* panel = page->AddComponent<game::ShopTabPanel>();
                  GameObject* grid = MakeWidget("Products", page->transform(), Rect::Stretch());
                  auto* layout = grid->AddComponent<GridLayoutGroup>();
                  layout->cellSize = {400, 300};
                  layout->spacing = {20, 20};
                  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                  layout->set_constraintCount(2);
                  layout->childAlignment = TextAnchor::UpperCenter;
                  panel->productContainer = grid->transform();
                  panel->productButtonPrefab = ProductButtonPrefab();
                  return page;
                }};
}

}  // namespace

// `canvas` becomes the panel's parent, while `menu` is dereferenced unchecked and so must not be
// null. The manager is created without a parent, so hiding the panel does not deactivate it.
game::TabbedShopPanel* BuildShop(Transform* canvas, game::MainMenuUI* menu) {
  auto* shop = GameObject::Create("ShopManager")->AddComponent<game::ShopManager>();
  shop->isActive = true;
  shop->productList = game::ProductCatalog::Load().products;

  GameObject* root = MakeWidget("Shop", canvas, Rect::Stretch());
  auto* group = root->AddComponent<CanvasGroup>();
  // Added before the box, so the dimming lies behind it and over whatever the canvas already
  // shows.
  MakeImage("Dim", root->transform(), Rect::Stretch(), Color(0, 0, 0, 0.55f));
  Image* box = MakeImage("Box", root->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {940, 1460}),
                         Color(0.1f, 0.3f, 0.45f, 1));
  Transform* b = box->transform();
  auto* panel = root->AddComponent<game::TabbedShopPanel>();
  panel->canvasGroup = group;
  Label("Title", b, Rect::At({0.5f, 1}, {0, -80}, {600, 100}), "SHOP", 72);
  Image* cash =
      MakeImage("Balance", b, Rect::At({0, 1}, {170, -80}, {260, 90}), Color(0, 0, 0, 0.35f));
  cash->raycastTarget = false;
  MakeImage("Icon", cash->transform(), Rect::At({0, 0.5f}, {45, 0}, {64, 64}), kWhite, "cash")
      ->raycastTarget = false;
  panel->balanceText =
      Label("BalanceText", cash->transform(), Rect::At({0.5f, 0.5f}, {30, 0}, {180, 80}), "0", 48);
  GameObject* tabs = MakeWidget("Tabs", b, Rect::At({0.5f, 1}, {0, -200}, {640, 100}));
  auto* tabRow = tabs->AddComponent<GridLayoutGroup>();
  // Two tabs fill the row exactly: 2 * 300 + 40 = 640, the width of the Tabs widget. A third needs
  // a wider row or smaller cells.
  tabRow->cellSize = {300, 100};
  tabRow->spacing = {40, 0};
  panel->tabButtonContainer = RectTransform::Of(tabs);
  // Stretched with the box, less 60 in width and 420 in height: 880 by 1040. Shifted down by 90,
  // it leaves 300 above for title and tabs and 120 below for the page dots.
  GameObject* pages =
      MakeWidget("Pages", b, Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -90}, {-60, -420}});
  panel->tabPanelContainer = RectTransform::Of(pages);
  panel->tabButtonPrefab = TabButtonPrefab();
  panel->tabPanelPrefab = TabPanelPrefab();
  panel->activeIndicatorSprite = Named("circle");
  panel->inactiveIndicatorSprite = Named("circle");
  panel->inactiveIndicatorColor = Color(1, 1, 1, 0.3f);
  for (int i = 0; i < 2; ++i) {
    Image* dot =
        MakeImage("Page" + std::to_string(i), b,
                  Rect::At({0.5f, 0}, {-25.0f + 50.0f * static_cast<float>(i), 50}, {26, 26}),
                  kWhite, "circle");
    dot->raycastTarget = false;
    panel->pageIndexIndicatorImages.push_back(dot);
  }
  Button* exit = MakeButton("ExitButton", b, Rect::At({1, 1}, {-60, -60}, {100, 100}), kRed);
  MakeImage("X", exit->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {60, 60}), kWhite, "close")
      ->raycastTarget = false;
  panel->exitButton = exit;

  // The opening button hangs under the menu's own parent widget rather than the shop's root, so it
  // stays visible while the shop is hidden.
  Button* open = MakeButton("ShopButton", menu->uiParent.get(),
                            Rect::At({0.5f, 0}, {0, 155}, {360, 130}), kViolet);
  MakeImage("Icon", open->transform(), Rect::At({0, 0.5f}, {70, 0}, {80, 80}), kWhite, "diamond")
      ->raycastTarget = false;
  Label("Text", open->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {240, 100}), "SHOP", 64);
  menu->ShopButton = open;
  menu->ShopPanel = panel;
  // Hidden last, with the menu already holding the panel and its button, so the shop starts
  // closed.
  root->SetActive(false);
  return panel;
}

}  // namespace content
