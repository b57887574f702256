#pragma once

#include "game/core/Engine.h"
#include "game/minigames/MiniGame.h"

namespace game {

class GarbageBox;

// The garbage fill (scene 4): hold to pump trash from the box into the truck, let go
// once it is half full to send it off for one bill a piece; an overfilled truck bursts
// and pays nothing. The first tap starts the box; the stop leaves it dead to the finger.
class GarbeFillMiniGame : public MiniGame {
 public:
  Ref<GarbageBox> _garbageBox;  // the first active one among its children, unless set

 protected:
  void OnStart() override;
  void StartMiniGame() override;
  void OnStopped() override;
};

}  // namespace game
