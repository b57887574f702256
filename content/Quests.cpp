/*
 * Lays out the daily-quest panel as plain widgets and hands the game components pointers to the
 * parts they drive. BuildQuestPanel makes the box and its DailyQuestPanel component, calls
 * BuildRow once per row, and stores each returned QuestInfo in the panel's list. The texts, fill
 * amounts and icons set here are placeholders for the state before a quest is assigned. Everything
 * is wired up first, and the box is switched off as the last step.
 */
#include "content/Quests.h"

#include "content/UiBuild.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/quests/DailyQuestPanel.h"
#include "game/quests/QuestInfo.h"
#include "game/util/Popup.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {

constexpr int kRows = 3;
constexpr float kRowHeight = 250.0f;  // reference pixels
const Color kRowBack(0.05f, 0.18f, 0.28f, 0.9f);
const Color kBarBack(0, 0, 0, 0.4f);
const Color kGold(0.95f, 0.7f, 0.2f, 1);

// The sprite carries nothing but its name; no picture is loaded here.
SpritePtr Icon(const char* name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// Rows hang from the panel's top edge at y = -300, -550 and -800 for rows 0, 1 and 2. The plate is
// 24 units shorter than the row step, which leaves the gap between neighbours. The row number
// doubles as the quest's id.
game::QuestInfo* BuildRow(Transform* panel, int row, game::UIMoneySpawner* spawner) {
  const float y = -300.0f - kRowHeight * static_cast<float>(row);
  Image* back = MakeImage(Format("Quest{0}", row), panel,
                          Rect::At({0.5f, 1}, {0, y}, {840, kRowHeight - 24}), kRowBack);
  back->raycastTarget = false;
  Transform* t = back->transform();
  auto* q = back->gameObject()->AddComponent<game::QuestInfo>();
  q->id = row;
  q->moneySpawner = spawner;
  q->CashSprite = Icon("cash");
  q->CoinSprite = Icon("coin");

  Text* description =
      MakeText("Description", t, Rect::At({0, 1}, {300, -50}, {560, 70}), "", 40, kWhite);
  description->alignment = TextAnchor::MiddleLeft;
  q->DescriptionText = description;

  Image* bar = MakeImage("ProgressBar", t, Rect::At({0, 0}, {300, 62}, {560, 52}), kBarBack);
  bar->raycastTarget = false;
  Image* fill = MakeImage("Fill", bar->transform(), Rect::Stretch(), kGreen);
  fill->type = Image::Type::Filled;
  fill->raycastTarget = false;
  // An empty bar to match the "0/1" text beneath.
  fill->set_fillAmount(0.0f);
  q->ProgressBar = fill;
  q->ProgressText = Label("ProgressText", bar->transform(), Rect::Stretch(), "0/1", 36);

  Image* icon = MakeImage("Currency", t, Rect::At({1, 1}, {-190, -52}, {60, 60}), kWhite, "cash");
  icon->raycastTarget = false;
  q->CurrencyTypeImage = icon;
  Text* reward = MakeText("Reward", t, Rect::At({1, 1}, {-95, -52}, {120, 60}), "0", 44, kWhite);
  reward->alignment = TextAnchor::MiddleLeft;
  q->RewardText = reward;

  Button* claim = MakeButton("ClaimButton", t, Rect::At({1, 0}, {-130, 62}, {220, 84}), kGreen);
  Label("Text", claim->transform(), Rect::Stretch(), "CLAIM", 44);
  claim->set_interactable(false);
  q->ClaimButton = claim;

  // Takes the same rectangle as the claim button and is created after it, so the badge covers the
  // button once it is switched on. Keep the two rectangles equal when moving either.
  Image* done = MakeImage("Claimed", t, Rect::At({1, 0}, {-130, 62}, {220, 84}), kGold);
  done->raycastTarget = false;
  MakeImage("Tick", done->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {70, 70}), kWhite, "check")
      ->raycastTarget = false;
  done->gameObject()->SetActive(false);
  q->Claimed = done->gameObject();

  // A child of the claim button, so it moves and hides with it. The CanvasGroup is added before
  // Popup, so it is already there when Popup arrives.
  Image* note = MakeImage("ClaimNotification", claim->transform(),
                          Rect::At({1, 1}, {-8, -8}, {44, 44}), kRed, "circle");
  note->raycastTarget = false;
  note->gameObject()->AddComponent<CanvasGroup>();
  note->gameObject()->AddComponent<game::Popup>();
  note->gameObject()->SetActive(false);
  q->ClaimNotification = note->gameObject();
  return q;
}

}  // namespace

// The opening button is a child of the HUD and not of the box, so hiding the box leaves it on
// screen.
game::DailyQuestPanel* BuildQuestPanel(Transform* hud, game::UIMoneySpawner* spawner) {
  Button* open = MakeButton("DailyQuestButton", hud, Rect::At({1, 1}, {-100, -570}, {130, 130}),
                            kWhite, "scroll");
  Image* box =
      MakeImage("DailyQuestPanel", hud, Rect::At({0.5f, 0.5f}, {0, 40}, {920, 1090}), kPanel);
  Transform* t = box->transform();
  auto* panel = box->gameObject()->AddComponent<game::DailyQuestPanel>();
  panel->DailyQuestButton = open;
  Label("Title", t, Rect::At({0.5f, 1}, {0, -80}, {700, 100}), "DAILY QUESTS", 72);
  Label("NextText", t, Rect::At({0.5f, 1}, {-70, -165}, {420, 60}), "NEW QUESTS IN", 36,
        Color(1, 1, 1, 0.8f));
  panel->RemainingTime =
      Label("RemainingTime", t, Rect::At({0.5f, 1}, {150, -165}, {140, 60}), "00:00", 44, kGold);
  Image* lock = MakeImage("Lock", t, Rect::At({0, 1}, {90, -80}, {90, 90}), kWhite, "lock");
  lock->raycastTarget = false;
  lock->gameObject()->SetActive(false);
  panel->Lock = lock;
  // Rows are pushed in order, so a row's index in questInfos equals its id.
  for (int i = 0; i < kRows; ++i) panel->questInfos.push_back(BuildRow(t, i, spawner));

  Button* close = MakeButton("CloseButton", t, Rect::At({1, 1}, {-70, -70}, {100, 100}), kRed);
  MakeImage("X", close->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {60, 60}), kWhite, "close")
      ->raycastTarget = false;
  // The close button lives inside the box it captures, so the two share one hierarchy.
  close->onClick.AddListener([box] { box->gameObject()->SetActive(false); });

  panel->quests = game::DailyQuestPanel::Playable(game::QuestPool::Load());
  box->gameObject()->SetActive(false);
  return panel;
}

}  // namespace content
