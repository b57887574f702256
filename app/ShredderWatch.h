#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {
class ShredderMiniGame;
}

namespace app {

// The soak's watch over a running shredder, after every frame: every object it put in
// the hand is held or was let go once (one OnShred each); the held object's count of
// shredded segments is the number of its segments whose trigger is off; the hurt look
// shows exactly while the hand is hurt; the hand can be hurt only once the object in it
// has five segments in; and the money label never runs ahead of three bills a segment.
class ShredderWatch {
 public:
  ShredderWatch();
  void Check(std::vector<std::string>& out);

 private:
  engine::Ref<game::ShredderMiniGame> game_;
  long long sinceFind_ = 0;
  int heard_ = 0;  // OnShred events since this game was found
  engine::Connection shred_;
};

}  // namespace app
