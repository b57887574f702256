#pragma once

#include "game/core/Engine.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class GarbageBox;
class UIMoneySpawner;

// The truck under the pipe. Each piece pumped into it swells its body (blend shape 0)
// and turns it redder; from half full it may be sent away, and past kBurstAt it
// bursts: the body vanishes in a puff and the load is lost.
class GarbageTruck : public Behaviour {
 public:
  static constexpr float kSaturationStep = 0.02f;  // body colour saturation per piece
  static constexpr float kBlendStep = 3.6f;        // load (blend weight) per piece
  static constexpr float kPassLoad = 50.0f;        // from here a release sends it away (14 pieces)
  static constexpr float kBurstLoad = 91.0f;       // from here it bursts (26 pieces)
  static constexpr int kStartPosition = 0;         // truckPositions child: a new truck appears
  static constexpr int kLoadingPosition = 1;       // under the pipe
  static constexpr int kEndPosition = 2;           // where a full truck drives to

  // Raised by a truck object the first time its load reaches kPassLoad; never again by
  // the same object, whatever loads it takes later.
  static inline Event<> OnTruckFill;

  bool eventSent = false;
  Ref<engine::MeshRenderer> truckRenderer;  // the body; blend shape 0 is its load
  Ref<GameObject> boomPartical;             // the burst effect, off until it bursts
  Ref<Transform> truckPositions;            // its three places, set in the scene
  Ref<UIMoneySpawner> uIMoneySpawner;       // the mini-game's money spawner
  float _sValue = 0.0f;
  float _blendValue = 0.0f;
  bool _fillLock = false;  // burst: Fill does nothing more
  Ref<GarbageBox> _garageBox;

  void Start() override;

  // One piece in.
  void Fill();
  // Empty, whole and white again, for the next load.
  void RefreshTruck();
  // The world position of one of truckPositions' children (its own position when the
  // scene has no such child).
  Vector3 PlaceOf(int child) const;

 private:
  void Paint();
  void Burst();
};

}  // namespace game
