#pragma once

#include <array>

#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

// The map screen: one travel button per map, locks above the open-map count, the
// "you are here" mark, and for a map left with more than three cleared areas a
// one-day refresh lock that a rewarded video or 20 coins lifts at once. The refresh
// dates are process-wide and saved: the moment each map's lock ends (the earliest
// date: not locked).
class MapManager : public Behaviour {
 public:
  static constexpr int kMaps = 4;
  static constexpr int kRefreshCoins = 20;     // the coin price of an immediate refresh
  static constexpr int kLockAfterCleared = 3;  // more cleared areas than this lock the map
  static inline DateTime& map_00_refresh = gameData.map_00_refresh;
  static inline DateTime& map_01_refresh = gameData.map_01_refresh;
  static inline DateTime& map_02_refresh = gameData.map_02_refresh;
  static inline DateTime& map_03_refresh = gameData.map_03_refresh;
  // Raised with the map number after the level of the map travelled to is loaded.
  static inline Event<int> OnChangeLevel;

  // Set in the scene; index = map number.
  Ref<GameObject> mapUI;
  std::array<Ref<GameObject>, kMaps> travelButtons;
  std::array<Ref<GameObject>, kMaps> lockIcons;
  std::array<Ref<GameObject>, kMaps> youAreHereText;
  std::array<Ref<GameObject>, kMaps> RemainingPanels;
  std::array<Ref<engine::Text>, kMaps> remainingTimeText;
  Ref<GameObject> mapTutorial;
  Ref<engine::ScrollRect> scrollRect;

  // Once, from the game screen's initialisation: the refresh panels from the dates.
  void Init();
  void ShowUI(bool show);
  void ChangeLevel(int index);
  void UnlockNow(int index);
  void UnlockNowCurrency(int index);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static DateTime& RefreshDate(int map);  // map 0 to 3
  static bool IsLocked(int map);          // its refresh date lies in the future

 private:
  static std::array<DateTime, kMaps> _dateTimes();
  void Lock(int id);
  void Unlock(int index);
  void UnlockedAreas();
  void YouAreHere();
  void SetMapUIPosition();
  void Refresh();

  Ref<GameObject> parent;
  Connection unlockMap_;
};

}  // namespace game
