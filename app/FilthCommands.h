#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"

namespace app {

class Session;

// The "filth" part of "dump" (each area's block, whether it is painted and the mask's
// mean over it, the water's "_Fade") and the "animals" part (each area's group, shown
// or not, with every animal's kind, position and whether it was seen).
void RegisterFilthCommands(Session& session);

// The soak's watch over the stain and the animals, after every frame: on a map, once no
// fade runs, an area's block is painted exactly when the area is open and its cleared
// bit is not set, and the water shows the stain whenever one is; every animal is
// spotted at most once, one spotting for each animal newly seen.
class FilthWatch {
 public:
  FilthWatch();
  void Check(std::vector<std::string>& out);

 private:
  std::unordered_set<int> seen_;  // instance ids of critters already counted
  int heard_ = 0;                 // spottings since the last check
  engine::Connection spotted_;
};

}  // namespace app
