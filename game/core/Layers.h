#pragma once

namespace game {

// Physics layers. The scene builders' collision matrix lets each reaction happen once
// per contact: the pairs noted below meet, every other pair is ignored.
enum Layer : int {
  kDefault = 0,
  kPushField = 6,      // the boat's push field (solid): trash
  kTrash = 8,          // floating pieces: push field, scoop, barriers, claws
  kScoop = 9,          // the boat's scoop (trigger): trash
  kCollector = 10,     // the boat's collector body (trigger): pick-ups, bins
  kPickup = 11,        // cash and coin pick-ups
  kBin = 12,           // garbage bins: the collector, claws
  kInteractable = 13,  // the boat's zone collider: spots, pads, chests, zones, boosters
  kSpot = 14,
  kPlayerBody = 15,  // the boat's hull (tag "Player"): pay zones, barriers
  kPayZone = 16,
  kBarrier = 17,  // rings around locked areas: the hull and trash
  kClaw = 18,     // a drone's claw: trash, bins
};

}  // namespace game
