/*
 * Keeps the map screen in step with MapData and with the refresh date of each map. A redraw runs
 * UnlockedAreas before YouAreHere, because the first shows the travel button of every open map and
 * the second then hides the current map's. Lock moves a date one day ahead and Unlock one day
 * back, while Init and Update compare the dates with the clock to show or hide the waiting panels.
 * Travel itself is passed on through events by ChangeLevel.
 */
#include "game/map/MapManager.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/FlowRequests.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {
constexpr float kScrollPerMap = 0.3f;  // the map list's scroll position per map number

bool IsMap(int i) {
  return i >= 0 && i < MapManager::kMaps;
}

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.get()) g->SetActive(active);
}
}  // namespace

// The reference lets Lock and Unlock write the stored date. A number outside 0 to 2 yields map 3's
// date, so callers test the range first.
DateTime& MapManager::RefreshDate(int map) {
  switch (map) {
    case 0:
      return map_00_refresh;
    case 1:
      return map_01_refresh;
    case 2:
      return map_02_refresh;
    default:
      return map_03_refresh;
  }
}

std::array<DateTime, MapManager::kMaps> MapManager::_dateTimes() {
  return {map_00_refresh, map_01_refresh, map_02_refresh, map_03_refresh};
}

bool MapManager::IsLocked(int map) {
  // Without the range test the tutorial's -1 would be judged by map 3's date.
  return IsMap(map) && RefreshDate(map) > DateTime::Now();
}

void MapManager::Init() {
  const auto dates = _dateTimes();
  const DateTime now = DateTime::Now();
  for (int i = 0; i < kMaps; ++i)
    SetActive(RemainingPanels[static_cast<std::size_t>(i)],
              dates[static_cast<std::size_t>(i)] > now);
}

void MapManager::Start() {
  if (transform()->childCount() > 0) parent = transform()->GetChild(0)->gameObject();
}

void MapManager::Refresh() {
  UnlockedAreas();
  YouAreHere();
  SetMapUIPosition();
}

void MapManager::OnEnable() {
  // Redrawing before connecting catches up with maps opened while the screen was off.
  Refresh();
  unlockMap_ = MapData::OnUnlockMap.Connect([this] { Refresh(); });
}

void MapManager::OnDisable() {
  unlockMap_.Disconnect();
  if (engine::ScrollRect* s = scrollRect.get()) s->set_verticalNormalizedPosition(0.0f);
}

// Works one way: it opens maps up to unlockedMapId and leaves those above as they are.
void MapManager::UnlockedAreas() {
  for (int i = 0; i <= MapData::unlockedMapId && i < kMaps; ++i) {
    SetActive(travelButtons[static_cast<std::size_t>(i)], true);
    SetActive(lockIcons[static_cast<std::size_t>(i)], false);
  }
}

// On the tutorial map (-1) no index matches, so the marks of the open maps go off and their travel
// buttons stay.
void MapManager::YouAreHere() {
  for (int i = 0; i <= MapData::unlockedMapId && i < kMaps; ++i) {
    const auto iu = static_cast<std::size_t>(i);
    if (i == MapData::mapId) {
      SetActive(youAreHereText[iu], true);
      SetActive(travelButtons[iu], false);
    } else {
      SetActive(youAreHereText[iu], false);
    }
  }
}

void MapManager::SetMapUIPosition() {
  if (MapData::mapId == -1) return;
  // Map 2 scrolls to 0.6, map 3 to 0.9.
  if (engine::ScrollRect* s = scrollRect.get())
    s->set_verticalNormalizedPosition(static_cast<float>(MapData::mapId) * kScrollPerMap);
}

void MapManager::ShowUI(bool show) {
  UnlockedAreas();
  YouAreHere();
  SetActive(mapUI, show);
  SetMapUIPosition();
  SetActive(mapTutorial, MapData::mapId == -1);
}

void MapManager::Update() {
  GameObject* p = parent.get();
  if (!p || !p->activeInHierarchy()) return;
  const DateTime now = DateTime::Now();
  const auto dates = _dateTimes();
  for (std::size_t i = 0; i < kMaps; ++i) {
    engine::Text* label = remainingTimeText[i].get();
    if (!label || !label->gameObject()->activeInHierarchy()) continue;
    label->text = "Refresh In: \n " + (dates[i] - now).ToString("hh\\:mm");
    // The panel goes once less than 59 seconds remain, when the label would read 00:00.
    if (dates[i] - TimeSpan::FromSeconds(59) < now) SetActive(RemainingPanels[i], false);
  }
}

void MapManager::ChangeLevel(int index) {
  // Judges the map being left: four cleared areas lock it, three do not. From the tutorial,
  // ClearProgress reads map 0's bits, but Lock rejects -1.
  if (MapData::ClearProgress(MapData::mapId) > kLockAfterCleared) Lock(MapData::mapId);
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  // Comes after the panel is closed, so picking the current map still closes it.
  if (index == MapData::mapId) return;
  FlowRequests::ChangeLevel.Invoke(index);
  OnChangeLevel.Invoke(index);
}

void MapManager::Lock(int id) {
  if (!IsMap(id)) return;
  RefreshDate(id) = DateTime::Now().AddDays(1);
  SetActive(RemainingPanels[static_cast<std::size_t>(id)], true);
  // Saved at once so that the wait outlasts a restart.
  SaveLoadManager::Save();
}

void MapManager::Unlock(int index) {
  if (!IsMap(index)) return;
  RefreshDate(index) = DateTime::Now().AddDays(-1);
  // Map 2 gives 0x00FF0000, so the other maps keep their cleared bits. Unsigned, since map 3's
  // byte reaches the sign bit.
  const uint32_t mapBits = 0xFFu << (8 * index);
  MapData::area_cleared_bitmask =
      static_cast<int32_t>(static_cast<uint32_t>(MapData::area_cleared_bitmask) & ~mapBits);
  SetActive(RemainingPanels[static_cast<std::size_t>(index)], false);
}

void MapManager::UnlockNowCurrency(int index) {
  CurrencyManager* money = CurrencyManager::Instance();
  if (!money->HasEnoughBalance(kRefreshCoins, CurrencyType::Coin)) return;
  money->Spend(kRefreshCoins, CurrencyType::Coin);
  Unlock(index);
}

void MapManager::UnlockNow(int index) {
  // The video may end after this screen is gone, so the callback looks the object up again.
  Ref<MapManager> self = this;
  AdManager::Instance()->PlayRewarded([self, index] {
    if (MapManager* m = self.get()) m->Unlock(index);
  });
  AnalyticsManager::SendCustomEvent("RW_UnlockMap", index, {});
}

}  // namespace game
