#pragma once

#include "game/Engine.h"

namespace game {

// The map screen. The refresh dates are process-wide and saved: the moment each
// map's refresh lock ends (the earliest date: not locked).
class MapManager : public Behaviour {
 public:
  static inline DateTime map_00_refresh = DateTime::MinValue;
  static inline DateTime map_01_refresh = DateTime::MinValue;
  static inline DateTime map_02_refresh = DateTime::MinValue;
  static inline DateTime map_03_refresh = DateTime::MinValue;
  // Raised with the map number when the player travels to another map.
  static inline Event<int> OnChangeLevel;

  Ref<GameObject> mapPanel;  // the map screen, set in the scene
  void ShowUI(bool show) {
    if (GameObject* p = mapPanel.get()) p->SetActive(show);
  }
};

}  // namespace game
