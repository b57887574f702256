#pragma once

namespace game::Tags {

// The tags the game's components and its scenes agree on; both sides spell them
// through these names only.
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* Enemy = "Enemy";                  // floating trash that can be taken
inline constexpr const char* Cash = "Cash";                    // cash and coin pick-ups alike
inline constexpr const char* TrashBin = "TrashBin";            // a garbage bin the hold unloads at
inline constexpr const char* GarbageZone = "GarbageZone";      // on each bin: where drones sell
inline constexpr const char* Player = "Player";                // the boat's hull
inline constexpr const char* Interactable = "Interactable";    // the boat's zone collider
inline constexpr const char* PayZone = "PayZone";              // a pay spot of a locked area
inline constexpr const char* PickerUpgrade = "PickerUpgrade";  // the capacity upgrade spot
inline constexpr const char* SpeedUpgrade = "SpeedUpgrade";    // the speed upgrade spot
inline constexpr const char* Map = "Map";                      // the map spot
inline constexpr const char* RemoveBounds = "RemoveBounds";    // sweeps boundary pieces away
inline constexpr const char* Booster = "Booster";              // a booster pick-up on the water
inline constexpr const char* Wheel = "Wheel";                  // the wheel-of-fortune spot
inline constexpr const char* Chest = "Chest";                  // a chest on the water
inline constexpr const char* DroneZone = "DroneZone";          // a drone pad
inline constexpr const char* MiniGame = "MiniGame";            // a mini-game entry zone

}  // namespace game::Tags
