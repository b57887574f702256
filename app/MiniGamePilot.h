#pragma once

#include "engine/core/Object.h"

namespace game {
class MiniGames;
class ShredderMiniGame;
class PlayerShip;
}  // namespace game

namespace app {

struct Stick;

// The autopilot's mini-game policy. On the sea, with at least kCoinsToPlay coins (or
// when videos finish), an empty hold and an entry zone within reach, it sails into the
// zone and presses the coin (or video) button. In the claw machine it taps to start,
// holds the finger down while the claw is over one of the two richest boxes and lets
// go once the duck falls; in the shredder it pushes each object in up to its last
// segment and lifts before the hand goes in; in the wreck crusher it holds the finger
// down while scrap is under the press; in the garbage fill it holds the finger while a
// truck loads and lets go well before the burst (PlayGarbageFill); at the end panel it
// claims the multiplier by video when videos finish and the arrow is over the middle,
// else waits for "No, thanks". Only through the input path (taps and holds), as a
// player would.
class MiniGamePilot {
 public:
  static constexpr int kCoinsToPlay = 40;  // coins it holds before paying for a game
  static constexpr float kReach = 35.0f;   // units to a zone worth the trip
  static constexpr double kRest = 180.0;   // seconds of sea between two games
  static constexpr double kGiveUp = 30.0;  // seconds after which a trip is abandoned

  explicit MiniGamePilot(bool videos) : videos_(videos) {}

  // One frame: true when the policy took it (a trip to a zone, or a mini-game), so the
  // rest of the autopilot leaves the stick alone.
  bool Step(Stick& stick, game::PlayerShip* ship);
  int played() const { return played_; }

 private:
  enum class State { Sea, Trip, Game };
  bool Trip(Stick& stick, game::PlayerShip* ship);
  void Play();
  // The shredder: the finger down while the hand holds an object with segments left to
  // go in, up once the last one is in, before the hand follows it (app/ShredderPilot.cpp).
  void PlayShredder(game::ShredderMiniGame& shredder);
  game::MiniGames* ZoneToVisit(game::PlayerShip* ship) const;

  bool videos_;
  State state_ = State::Sea;
  engine::Ref<game::MiniGames> zone_;
  double since_ = 0.0;
  double restUntil_ = 0.0;
  double popupSince_ = -1.0;
  int waitFrames_ = 0;
  bool fingerDown_ = false;
  bool pressed_ = false;  // the zone's button was pressed on this trip
  int played_ = 0;
};

}  // namespace app
